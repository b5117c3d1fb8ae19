#pragma once

// Character trimming and replacing as the SVG reader needs them: only the given character
// is trimmed (the blank by default), never other white space.

#include <string>
#include <string_view>
#include <vector>

namespace svg {

struct StringUtil {
  static std::string ltrim(std::string_view text, char c = ' ');
  static std::string rtrim(std::string_view text, char c = ' ');
  static std::string trim(std::string_view text, char c = ' ');
  // Replaces every occurrence of a non-empty `what`, scanning from the left.
  static std::string replace(std::string_view text, std::string_view what, std::string_view with);
  static std::string remove(std::string_view text, std::string_view what) { return replace(text, what, ""); }
  // Turns every run of the character into one.
  static std::string shrinkSequencesOf(std::string_view text, char c);
  // Splits at every occurrence of the character (empty pieces kept).
  static std::vector<std::string> split(std::string_view text, char c);
  static std::string toLower(std::string_view text);
};

}  // namespace svg
