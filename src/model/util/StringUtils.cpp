/*
 * Holds stateless text helpers and the date routines built on them. The date path runs from
 * formatGMTTime(), which rewrites the text until it splits into a date and a time, through
 * calculateMonth() and calculateHour() to a local QDateTime, and from there to formatDate() for
 * the relative wording. The short formatDate() only adds the present time and the zone offset, so
 * the long one depends on nothing but its arguments.
 */
#include "model/util/StringUtils.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

#include "platform/Clock.h"
#include "platform/NumberText.h"

namespace model {

std::string StringUtils::ltrim(std::string_view text, std::string_view character) {
  if (character.size() != 1) return std::string(text);
  size_t i = text.find_first_not_of(character[0]);
  // A text made up only of the character has no other position to start from and becomes empty.
  return i == std::string_view::npos ? std::string() : std::string(text.substr(i));
}

std::string StringUtils::rtrim(std::string_view text, std::string_view character) {
  if (character.size() != 1) return std::string(text);
  size_t i = text.find_last_not_of(character[0]);
  return i == std::string_view::npos ? std::string() : std::string(text.substr(0, i + 1));
}

std::string StringUtils::trim(std::string_view text, std::string_view character) {
  return ltrim(rtrim(text, character), character);
}

std::string StringUtils::replace(std::string_view text, std::string_view search,
                                 std::string_view replacement) {
  // An empty search would be found at every position without moving pos forward, and the loop
  // would not end.
  if (search.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (size_t hit = text.find(search); hit != std::string_view::npos; hit = text.find(search, pos)) {
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
    // The search goes on behind the match, so "aaa" with "aa" replaced by "b" gives "ba".
    pos = hit + search.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string StringUtils::replaceAll(std::string_view text, std::string_view search,
                                    std::string_view replacement) {
  if (search.empty()) return std::string(text);
  if (replacement.find(search) != std::string_view::npos) return replace(text, search, replacement);
  // Unlike replace(), this also catches matches formed by a removal: taking "ab" out of "aabb"
  // leaves "ab", which the next round removes as well.
  std::string out(text);
  // Each round removes one occurrence for good, because the replacement brings none in;
  // new occurrences can only form across the seams. Searching again from the beginning
  // finds nothing that ends before the replaced stretch (it held no occurrence before), so
  // the search resumes just far enough in front of it to catch a match across the seam.
  const size_t back = search.size() - 1;
  for (size_t hit = out.find(search); hit != std::string::npos;
       hit = out.find(search, hit > back ? hit - back : 0))
    out.replace(hit, search.size(), replacement);
  return out;
}

std::string StringUtils::remove(std::string_view text, std::string_view search) {
  return replace(text, search, "");
}

bool StringUtils::validateEmailReg(std::string_view text) {
  // Without the Unicode-properties option \w is an ASCII letter, digit or underscore.
  static const QRegularExpression pattern(
      QStringLiteral(R"((\w|[?*_.\-])+@(\w|[?\-*])+\.(([a-z]|[A-Z]|[?]){2,4}|[*]))"));
  return pattern.match(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).hasMatch();
}

std::string StringUtils::shrinkSequencesOf(std::string_view text, char character) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (!(c == character && !out.empty() && out.back() == character)) out.push_back(c);
  return out;
}

namespace {

// With dropEmpty off, n separators give n + 1 parts, so "a//b" yields "a", "" and "b", and even an
// empty text yields one empty part. With it on, the list can be empty.
std::vector<std::string> splitAny(std::string_view text, std::string_view separators, bool dropEmpty) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!dropEmpty || !cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!dropEmpty || !cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

std::string StringUtils::getFileName(std::string_view path) {
  std::vector<std::string> parts = splitAny(replace(path, "./", ""), "/", false);
  // The list holds at least one part, so back() is valid; a path ending in "/" gives an empty
  // name.
  return parts.back();
}

std::string StringUtils::getFolderName(std::string_view path) {
  std::vector<std::string> parts = splitAny(replace(path, "./", ""), "/", false);
  // A path without "/" is returned whole, and one that starts with "/" gives an empty text.
  return parts.front();
}

const std::vector<std::string>& StringUtils::monthArray() {
  static const std::vector<std::string> months{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
  return months;
}

int StringUtils::calculateMonth(std::string_view month) {
  const std::vector<std::string>& months = monthArray();
  // The first hit in calendar order wins and case counts: "Ma" gives 2 for March, not 4 for May.
  // An empty text is found in "January" and gives 0.
  for (size_t i = 0; i < months.size(); ++i)
    if (months[i].find(month) != std::string::npos) return static_cast<int>(i);
  return 12;
}

int StringUtils::calculateHour(std::string_view marker, int hour) {
  if (marker == "PM") return hour == 12 ? 12 : hour + 12;
  if (marker == "AM") return hour == 12 ? 0 : hour;
  return hour;
}

namespace {

// Replaces the first occurrence only.
std::string replaceFirst(std::string text, std::string_view search, std::string_view replacement) {
  size_t hit = text.find(search);
  if (hit != std::string::npos) text.replace(hit, search.size(), replacement);
  return text;
}

int toInt(const std::string& s) {
  double v = platform::parseNumber(s);
  return std::isfinite(v) ? static_cast<int>(v) : 0;
}

}  // namespace

std::string StringUtils::formatGMTTime(std::string_view input, bool asDate) {
  std::string text(input);
  if (text.empty()) return {};
  if (text.find("AM") != std::string::npos || text.find("PM") != std::string::npos) {
    // Joins the date with dashes and ties the marker to the time, so that one blank is left
    // between them: "Mar 5, 2024 3:07 PM" becomes "Mar-5-2024 3:07:PM" and ends as hour 15, minute
    // 7.
    text = replace(text, ", ", "-");
    text = replaceFirst(text, " ", "-");
    if (text.find(" AM") != std::string::npos)
      text = replaceFirst(text, " AM", ":AM");
    else
      text = replaceFirst(text, " PM", ":PM");
  }
  std::vector<std::string> parts = splitAny(text, " \t\r\n", true);
  if (parts.size() < 2) return {};
  std::vector<std::string> date = splitAny(parts[0], "- ,/", false);
  if (date.size() < 3) return {};
  std::vector<std::string> time = splitAny(parts[1], ": /", false);
  int month = calculateMonth(date[0]);
  int day = toInt(date[1]);
  int year = toInt(date[2]);
  int hour = time.size() > 0 ? toInt(time[0]) : 0;
  int minutes = time.size() > 1 ? toInt(time[1]) : 0;
  // Without a marker the third part is the seconds, which calculateHour() ignores.
  if (time.size() > 2) hour = calculateHour(time[2], hour);
  // Month 12 (no name matched) rolls over into January of the next year, as the runtime's
  // date constructor does.
  QDate d(year, 1, 1);
  // Counting days from the first of the month lets a day past its end roll over: February 30, 2024
  // becomes March 1.
  d = d.addMonths(month).addDays(day - 1);
  QDateTime dt(d, QTime(0, 0), QTimeZone::systemTimeZone());
  // Added as seconds, an hour above 23 moves into the next day, where a QTime built from it would
  // be invalid.
  dt = dt.addSecs(static_cast<qint64>(hour) * 3600 + static_cast<qint64>(minutes) * 60);
  if (!dt.isValid()) return {};
  if (asDate) return dt.toString("yyyy-MM-dd HH:mm").toStdString();
  return formatDate(static_cast<double>(dt.toMSecsSinceEpoch()));
}

std::string StringUtils::formatDate(double dateMs) {
  double now = static_cast<double>(TimeStamp::getTimeStamp());
  QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(dateMs));
  // offsetFromUtc() counts seconds east of UTC and the parameter minutes the other way: UTC+2
  // gives 7200 and so -120.
  int offsetMinutes = -at.offsetFromUtc() / 60;
  return formatDate(dateMs, now, offsetMinutes);
}

std::string StringUtils::formatDate(double dateMs, double nowMs, int timezoneOffsetMinutes) {
  double d = (nowMs - dateMs) / 1000.0 + timezoneOffsetMinutes * 60.0;
  // The suffix compares the raw times, while the distance includes the offset. With equal times
  // and an offset of 180 the result is "3 hrs" without "ago".
  std::string ago = dateMs < nowMs ? " ago" : "";
  auto count = [&](double n, const char* plural, const char* single) {
    // Rounding comes after the unit is chosen: 90 seconds are 1.5 minutes and read "2 mins", and
    // 59.7 seconds read "60 seconds".
    double r = platform::roundHalfUp(n);
    return platform::formatNumber(r) + (r > 1 ? plural : single) + ago;
  };
  // A negative distance, from a date still ahead, also ends here.
  if (d < 10) return "Now";
  if (d < 60) return count(d, " seconds", " second");
  if (d < 3600) return count(d / 60, " mins", " min");
  if (d < 86400) return count(d / 3600, " hrs", " hr");
  return count(d / 86400, " days", " day");
}

long long TimeStamp::getTimeStamp() {
  return static_cast<long long>(std::floor(platform::Clock::instance().epochMs()));
}

}  // namespace model
