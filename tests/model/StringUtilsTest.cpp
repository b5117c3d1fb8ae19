/*
 * Pins down the text, e-mail, date and time helpers through tables of inputs and expected results,
 * each run by one loop that names the failing row. The helpers are static calls without shared
 * state, and the relative-time cases pass the current time in, so those results do not depend on
 * when the test runs. The last test is the exception: it drives the process-wide platform clock
 * and has to put it back into its normal mode.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <functional>

#include "model/util/StringUtils.h"
#include "platform/Clock.h"

using model::StringUtils;

namespace {

// The call is stored as a function so that it runs inside the checking loop, next to the label
// that identifies its row.
struct Case {
  const char* what;
  std::function<std::string()> run;
  std::string expected;
};

}  // namespace

TEST(StringUtils, TextRoutines) {
  // The two replacing routines differ in where they go on. replace makes one pass: "aaa" with "aa"
  // to "b" gives "ba", the last a having no partner. replaceAll looks again from the start: "aaab"
  // with "ab" to "b" goes through "aab" and "ab" to "b".
  const Case cases[] = {
      // trim removes only the given character, every time it occurs at an end.
      {"trim leading brackets", [] { return StringUtils::ltrim("((label))", "("); }, "label))"},
      {"trim trailing brackets", [] { return StringUtils::rtrim("label))", ")"); }, "label"},
      {"trim both ends", [] { return StringUtils::trim("  a b  "); }, "a b"},
      {"default blank keeps tabs", [] { return StringUtils::trim("\t a \n"); }, "\t a \n"},
      {"only the character", [] { return StringUtils::trim("@@@@", "@"); }, ""},
      {"empty text", [] { return StringUtils::rtrim("", "@"); }, ""},
      {"user name loses trailing @", [] { return StringUtils::rtrim("jane@example.com@@", "@"); },
       "jane@example.com"},
      {"two-character trim matches nothing", [] { return StringUtils::trim("abab", "ab"); }, "abab"},
      // replace: left to right, without overlaps; an empty search changes nothing.
      {"replace two of three", [] { return StringUtils::replace("aaa", "aa", "b"); }, "ba"},
      {"replace every comma", [] { return StringUtils::replace("a,b,,c", ",", ";"); }, "a;b;;c"},
      {"replace empty search", [] { return StringUtils::replace("abc", "", "x"); }, "abc"},
      {"remove", [] { return StringUtils::remove("a-b-c", "-"); }, "abc"},
      // replaceAll: restart from the beginning after every replacement.
      {"replaceAll leading comma", [] { return StringUtils::replaceAll(",a,b", ",", ";"); }, ";a;b"},
      {"replaceAll picture types",
       [] { return StringUtils::replaceAll("*.jpg,*.png,*.gif,*.jpeg", ",", ";"); },
       "*.jpg;*.png;*.gif;*.jpeg"},
      {"replaceAll seams form new matches", [] { return StringUtils::replaceAll("aaab", "ab", "b"); }, "b"},
      // A replacement that holds the search text would never end; it is one pass then.
      {"replaceAll replacement holds search", [] { return StringUtils::replaceAll("a,b,c", ",", ",,"); },
       "a,,b,,c"},
      {"replaceAll replacement equals search", [] { return StringUtils::replaceAll("x.y", ".", "."); },
       "x.y"},
      {"replaceAll empty search", [] { return StringUtils::replaceAll("abc", "", "-"); }, "abc"},
      {"shrink runs", [] { return StringUtils::shrinkSequencesOf("a  b   c", ' '); }, "a b c"},
      {"file name", [] { return StringUtils::getFileName("./assets/./lang/en.xml"); }, "en.xml"},
      {"folder name", [] { return StringUtils::getFolderName("./assets/lang/en.xml"); }, "assets"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST(StringUtils, EmailPattern) {
  struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"jane.doe@example.com", true}, {"write to jane_doe@mail.example.org today", true},
      {"a?b@c-d.info", true},         {"jane@example", false},  // no dot after the domain
      {"jane@example.c", false},                                // one-letter ending
      {"@example.com", false},        {"", false},
  };
  // The pattern is searched for within the text: the sentence with an address in its middle is
  // accepted, so true does not mean that the whole text is an address.
  for (const auto& c : cases) EXPECT_EQ(StringUtils::validateEmailReg(c.text), c.valid) << c.text;
}

TEST(StringUtils, MonthsAndTwelveHourClock) {
  // Months count from 0, so May is 4 and December 11. An unknown name gives 12, one past the last
  // valid month, which a caller has to check for.
  EXPECT_EQ(StringUtils::calculateMonth("May"), 4);
  EXPECT_EQ(StringUtils::calculateMonth("Dec"), 11);
  EXPECT_EQ(StringUtils::calculateMonth("Smarch"), 12);
  struct {
    const char* marker;
    int hour, expected;
  } hours[] = {{"AM", 12, 0}, {"AM", 1, 1},   {"AM", 11, 11}, {"PM", 12, 12},
               {"PM", 1, 13}, {"PM", 11, 23}, {"", 7, 7}};
  // Hour 12 is the special case: AM turns it into 0 and PM leaves it at 12, while 1 PM becomes 13.
  // With an empty marker the hour passes through unchanged.
  for (const auto& h : hours)
    EXPECT_EQ(StringUtils::calculateTime(h.marker, h.hour), h.expected) << h.hour << " " << h.marker;
}

TEST(StringUtils, RelativeTime) {
  // Milliseconds, which is why the seconds of each row are multiplied by 1000 below.
  const double now = 1.7e12;
  struct {
    double secondsAgo;
    const char* text;
  } cases[] = {{5, "Now"},
               {-30, "Now"},
               {59.6, "60 seconds ago"},
               {1.2, "Now"},
               {12, "12 seconds ago"},
               {90, "2 mins ago"},
               {60, "1 min ago"},
               {7200, "2 hrs ago"},
               {86400, "1 day ago"},
               {3 * 86400, "3 days ago"}};
  // The unit follows the unrounded difference and the number is rounded afterwards: 59.6 s is
  // still below a minute and reads "60 seconds ago", while 90 s is 1.5 minutes and reads "2 mins
  // ago". A time in the future, such as -30, reads "Now".
  for (const auto& c : cases)
    EXPECT_EQ(StringUtils::formatDate(now - c.secondsAgo * 1000, now, 0), c.text) << c.secondsAgo;
  // The time-zone offset (UTC minus local, in minutes) is added to the difference.
  EXPECT_EQ(StringUtils::formatDate(now - 1000, now, 60), "1 hr ago");
}

TEST(StringUtils, ReadsDateTexts) {
  EXPECT_EQ(StringUtils::formatGMTTime("Mar 5, 2024 3:07 PM", true), "2024-03-05 15:07");
  EXPECT_EQ(StringUtils::formatGMTTime("Mar 5, 2024 12:30 AM", true), "2024-03-05 00:30");
  // Dashes separate the date parts as well as blanks do, and without AM or PM the hour is taken as
  // it stands, so 12:30 is not turned into 00:30.
  EXPECT_EQ(StringUtils::formatGMTTime("Mar-5-2024 12:30", true), "2024-03-05 12:30");
  // Text without a complete date and time gives an empty result instead of an error; "5-2024" has
  // two date parts where three are needed.
  EXPECT_EQ(StringUtils::formatGMTTime(""), "");
  EXPECT_EQ(StringUtils::formatGMTTime("yesterday"), "");
  EXPECT_EQ(StringUtils::formatGMTTime("5-2024 10:00"), "");
}

TEST(TimeStamp, FollowsTheApplicationClock) {
  platform::Clock& clock = platform::Clock::instance();
  // In manual mode time stands still between calls, so the two stamps below must be equal.
  clock.setManual(true, 1.7e12);
  long long a = model::TimeStamp::getTimeStamp();
  long long b = model::TimeStamp::getTimeStamp();
  EXPECT_EQ(a, b);
  clock.advance(250);
  // The stamp grows by exactly the 250 advanced, so it counts in the clock's own milliseconds.
  EXPECT_EQ(model::TimeStamp::getTimeStamp(), a + 250);
  // The clock is shared by the whole process; left in manual mode it would stand still for the
  // tests that run afterwards.
  clock.setManual(false);
}
