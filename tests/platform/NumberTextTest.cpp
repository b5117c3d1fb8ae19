#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

TEST(NumberText, FormatsShortestPlainDecimal) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0, "0"},          {-0.0, "0"},        {1, "1"},           {-2.5, "-2.5"},        {0.1, "0.1"},
      {1e21, "1000000000000000000000"},      {1.5e-7, "0.00000015"}, {123456.789, "123456.789"},
      {1.0 / 3, "0.3333333333333333"},       {std::nan(""), "NaN"},  {INFINITY, "Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.v), c.text) << c.v;
}

TEST(NumberText, FormattedTextReadsBack) {
  for (double v : {1e-300, 3.14159e250, -7.25e-12, 0.30000000000000004}) {
    EXPECT_EQ(parseNumber(formatNumber(v)), v) << formatNumber(v);
  }
}

TEST(NumberText, ParsesLikeTheRuntime) {
  EXPECT_EQ(parseNumber(" 12 "), 12);
  EXPECT_EQ(parseNumber(""), 0);
  EXPECT_EQ(parseNumber("0xFF"), 255);
  EXPECT_EQ(parseNumber("-1.5e2"), -150);
  EXPECT_TRUE(std::isnan(parseNumber("12px")));
  EXPECT_TRUE(std::isnan(parseNumber("abc")));
  EXPECT_EQ(parseFloatPrefix("12px"), 12);
  EXPECT_EQ(parseFloatPrefix("-.5e1x"), -5);
  EXPECT_TRUE(std::isnan(parseFloatPrefix("px")));
  EXPECT_EQ(parseIntPrefix("0x1f"), 31);
  EXPECT_EQ(parseIntPrefix("42.9"), 42);
  EXPECT_EQ(roundHalfUp(-2.5), -2);
  EXPECT_EQ(toFixed(-0.0001, 2), "0.00");
  EXPECT_EQ(toRadix(255, 16), "ff");
}
