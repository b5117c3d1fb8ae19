/*
 * Checks the conversions between doubles and text in both directions: exact strings for
 * formatting, a round trip through both functions, and bit-for-bit agreement with strtod() for
 * parsing. The last test covers the looser inputs and the helpers that read only a leading number,
 * round or change radix.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace platform;

// Exponents are never written out here, however large or small the value: 1e21 becomes 22 digits
// and 1.5e-7 gets leading zeros. Negative zero loses its sign.
TEST(NumberText, FormatsShortestPlainDecimal) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0, "0"},          {-0.0, "0"},        {1, "1"},           {-2.5, "-2.5"},        {0.1, "0.1"},
      {1e21, "1000000000000000000000"},      {1.5e-7, "0.00000015"}, {123456.789, "123456.789"},
      {1.0 / 3, "0.3333333333333333"},       {std::nan(""), "NaN"},  {INFINITY, "Infinity"},
      {1e6, "1000000"},  {-120, "-120"},     {9007199254740991, "9007199254740991"},
      {9007199254740992, "9007199254740992"}, {-1e15, "-1000000000000000"}, {4095.5, "4095.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.v), c.text) << c.v;
}

TEST(NumberText, FormattedTextReadsBack) {
  // Exact equality is intended. 0.30000000000000004 is the double next to 0.3, so one digit too
  // few in the text would read back as its neighbour.
  for (double v : {1e-300, 3.14159e250, -7.25e-12, 0.30000000000000004}) {
    EXPECT_EQ(parseNumber(formatNumber(v)), v) << formatNumber(v);
  }
}

// Document numbers read to the double nearest their text, bit for bit what the C library's
// reader gives in the C locale: halfway and long mantissas, the ends of the range beyond
// which a number becomes infinite or zero, negative zero, forms without leading or
// trailing digits.
TEST(NumberText, ParsesToTheNearestDouble) {
  // For example, 9007199254740993 lies halfway between two doubles and goes to the even one,
  // ending in 992. 2e-324 is less than half the smallest double and becomes zero, while
  // 1.7976931348623159e308 rounds past the largest and becomes infinite.
  const char* cases[] = {"0.1",
                         "-0",
                         "-0.0",
                         ".5",
                         "5.",
                         "+7.25",
                         "9007199254740993",
                         "2.2250738585072011e-308",
                         "4.9406564584124654e-324",
                         "2e-324",
                         "1.7976931348623157e308",
                         "1.7976931348623159e308",
                         "1e400",
                         "-1e400",
                         "123456789012345678901234567890.123456789",
                         "0.30000000000000004",
                         "264.8521151758637",
                         // whole numbers, short and long, with leading zeros and signs
                         "0",
                         "+0",
                         "4095",
                         "-25000",
                         "000123",
                         "999999999999999",
                         "-999999999999999",
                         "9999999999999999",
                         "18446744073709551617"};
  for (const char* text : cases) {
    const double want = std::strtod(text, nullptr), got = parseNumber(text);
    // Compares bytes because == takes -0 and 0 as equal, which would hide a lost sign.
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << text << ": " << got << " for " << want;
  }
}

TEST(NumberText, ParsesLikeTheRuntime) {
  EXPECT_EQ(parseNumber(" 12 "), 12);
  EXPECT_EQ(parseNumber(""), 0);
  EXPECT_EQ(parseNumber("0xFF"), 255);
  EXPECT_EQ(parseNumber("-1.5e2"), -150);
  // parseNumber() wants the whole text to be a number apart from surrounding spaces, while the
  // prefix readers below stop at the first character that does not fit and give 12 for the same
  // text.
  EXPECT_TRUE(std::isnan(parseNumber("12px")));
  EXPECT_TRUE(std::isnan(parseNumber("abc")));
  EXPECT_EQ(parseFloatPrefix("12px"), 12);
  EXPECT_EQ(parseFloatPrefix("-.5e1x"), -5);
  EXPECT_TRUE(std::isnan(parseFloatPrefix("px")));
  EXPECT_EQ(parseIntPrefix("0x1f"), 31);
  EXPECT_EQ(parseIntPrefix("42.9"), 42);
  // A tie goes towards positive infinity, so -2.5 gives -2 and not -3.
  EXPECT_EQ(roundHalfUp(-2.5), -2);
  // The sign is dropped when the digits kept are all zero.
  EXPECT_EQ(toFixed(-0.0001, 2), "0.00");
  EXPECT_EQ(toRadix(255, 16), "ff");
}
