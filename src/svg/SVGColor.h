#pragma once

// Colour texts of SVG paint and gradient stops to colour numbers (0xRRGGBB), and back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace svg {

class SVGColor {
 public:
  // A keyword, "#" with three or six hexadecimal digits, or the function form with three
  // numbers; anything else gives 0. Results are not masked to 24 bits.
  static std::uint32_t parseToInt(std::optional<std::string_view> text);
  static std::uint32_t parseToInt(std::string_view text) { return parseToInt(std::optional<std::string_view>(text)); }
  static std::uint32_t parseToInt(const std::string& text) { return parseToInt(std::string_view(text)); }
  static std::uint32_t parseToInt(const char* text) {
    return text ? parseToInt(std::string_view(text)) : parseToInt(std::optional<std::string_view>());
  }
  // The keyword table's "#RRGGBB" text for the name (any case), or nothing.
  static std::optional<std::string> getColorByName(std::string_view name);
  // "#" and lower-case hexadecimal digits, at least six.
  static std::string lumexToSVG(std::uint32_t colour);
  // "0x" and lower-case hexadecimal digits, at least six.
  static std::string lumexToUint(std::uint32_t colour);
  // For a text beginning with "#": "0x" and its digits (short forms expanded); else nothing.
  static std::optional<std::string> parseToString(std::string_view text);
};

}  // namespace svg
