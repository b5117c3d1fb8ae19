/*
 * Checks the trimming, replacing and text cleaning helpers on short strings.
 */
#include "svg/SVGParser.h"
#include "svg/StringUtil.h"

#include <gtest/gtest.h>

using svg::StringUtil;

TEST(StringUtil, TrimsOnlyTheGivenCharacter) {
  EXPECT_EQ(StringUtil::trim("  a b  "), "a b");
  EXPECT_EQ(StringUtil::trim("\t a \t"), "\t a \t");
  EXPECT_EQ(StringUtil::ltrim("##x#", '#'), "x#");
  EXPECT_EQ(StringUtil::rtrim("x)))", ')'), "x");
  EXPECT_EQ(StringUtil::trim("    "), "");
}

TEST(StringUtil, ReplacesWithoutOverlap) {
  EXPECT_EQ(StringUtil::replace("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(StringUtil::replace("abc", "", "x"), "abc");
  EXPECT_EQ(StringUtil::remove("a-b-c", "-"), "abc");
  EXPECT_EQ(StringUtil::shrinkSequencesOf("a,,,b,,c", ','), "a,b,c");
  // Line ends and the tab vanish without a blank. Of "&#xA4" only "&#xA" is removed, so the 4
  // stays, and "&nbsp;" becomes a blank.
  EXPECT_EQ(svg::SVGParser::cleanText("M1\r\n2\t3&#xA4&nbsp;5"), "M1234 5");
  EXPECT_EQ(svg::SVGParser::cleanText("a&nbsp;b"), "a b");
}
