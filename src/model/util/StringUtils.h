#pragma once

// Small text routines without state: trimming one given character, replacing text, the
// e-mail pattern test, a few file-name and date routines.

#include <string>
#include <string_view>
#include <vector>

namespace model {

struct StringUtils {
  // Removes the character at both ends, every time it occurs there. Only that one
  // character is removed (the default blank leaves tabs and line breaks alone); a
  // "character" of two or more characters matches no position.
  static std::string trim(std::string_view text, std::string_view character = " ");
  static std::string ltrim(std::string_view text, std::string_view character = " ");
  static std::string rtrim(std::string_view text, std::string_view character = " ");

  // Every occurrence of `search`, found left to right without overlaps; an empty search
  // changes nothing.
  static std::string replace(std::string_view text, std::string_view search, std::string_view replacement);
  // While the text contains `search`, its first occurrence is replaced and the search starts
  // again at the beginning. A replacement that itself contains the search text would never
  // end that way; it is then replaced in one left-to-right pass, as `replace` does.
  static std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement);
  static std::string remove(std::string_view text, std::string_view search);

  // True when the e-mail pattern occurs anywhere in the text (the test is not anchored).
  static bool validateEmailReg(std::string_view text);

  // Every run of the character cut down to one.
  static std::string shrinkSequencesOf(std::string_view text, char character);

  // The path with every "./" removed, split at "/": the last part, or the first part.
  static std::string getFileName(std::string_view path);
  static std::string getFolderName(std::string_view path);

  // The English month names, "January" to "December".
  static const std::vector<std::string>& monthArray();
  // Index 0-11 of the first month name that contains the text; 12 when none does.
  static int calculateMonth(std::string_view month);
  // The hour on a 24-hour clock for a 12-hour clock hour and its marker: "PM" adds 12
  // except to 12 (noon), "AM" turns 12 (midnight) into 0; any other marker keeps the hour.
  static int calculateHour(std::string_view marker, int hour);
  static int calculateTime(std::string_view marker, int hour) { return calculateHour(marker, hour); }

  // A date text ("Mar 5, 2024 3:07 PM", "03-05-2024 15:07") read in local time; the
  // relative-time text of that date, or with `asDate` the date itself as
  // "yyyy-MM-dd HH:mm"; the empty text when the text does not split into a date and a time.
  static std::string formatGMTTime(std::string_view text, bool asDate = false);
  // The relative-time text of a date given in milliseconds since the epoch: "Now",
  // "12 seconds ago", "2 mins ago", "3 hrs", "1 day ago".
  static std::string formatDate(double dateMs);
  // The same, with the present time and the time-zone offset (UTC minus local time, in
  // minutes) given.
  static std::string formatDate(double dateMs, double nowMs, int timezoneOffsetMinutes);
};

// The current time.
struct TimeStamp {
  // Milliseconds since the Unix epoch (UTC), a whole number, from the application clock.
  static long long getTimeStamp();
};

}  // namespace model
