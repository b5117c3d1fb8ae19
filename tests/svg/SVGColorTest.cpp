/*
 * Checks colour conversion in both directions: text to a number with parseToInt, and numbers or
 * names back to text. Text that parseToInt cannot read gives 0, the same as black, so a caller
 * cannot tell the two apart, while getColorByName and parseToString return nullopt instead.
 */
#include "svg/SVGColor.h"

#include <gtest/gtest.h>

#include <optional>

using svg::SVGColor;

// Components are packed without clamping: 300 in rgb() gives 300 * 65536 and runs past 0xFFFFFF.
// hsl() numbers are packed the same way, with no conversion to RGB.
TEST(SVGColor, ReadsEveryTextForm) {
  struct Case {
    const char* text;
    std::uint32_t colour;
  } cases[] = {
      {"#fff", 0xFFFFFF},
      {"#FFFFFF", 0xFFFFFF},
      {"white", 0xFFFFFF},
      {"RED", 0xFF0000},
      {"red", 0xFF0000},
      {" #00ff00 ", 0x00FF00},
      {"indianred", 0xCD5C5C},
      {"mediumpurple", 0x9370D8},
      {"palevioletred", 0xD87093},
      {"grey", 0x808080},
      {"gray", 0x808080},
      {"#abcd", 0xAABBCC},          // four digits: the first three, doubled
      {"#abcde", 0xAABBCC},
      {"#ab", 0xAABB},              // the missing third digit counts as empty
      {"#1234567", 0x1234567},      // more than six digits are all read
      {"rgb(255,0,0)", 0xFF0000},
      {"rgb( 255 , 0 , 0 )", 0xFF0000},
      {"rgb(300,0,0)", 300u * 256 * 256},
      {"hsl(120,50,50)", 120u * 65536 + 50 * 256 + 50},
      {"rgb(100%,0%,0%)", 0},
      {"rgb(1,2)", 0},
      {"none", 0},
      {"", 0},
      {"url(#g0)", 0},
      {"notacolour", 0},
      {"16777215", 0},
      {"0xFF0000", 0},
      {"#xyz", 0},
      {"\t#fff", 0},  // only blanks are trimmed
  };
  for (const Case& c : cases) EXPECT_EQ(SVGColor::parseToInt(c.text), c.colour) << '"' << c.text << '"';
  EXPECT_EQ(SVGColor::parseToInt(std::optional<std::string_view>()), 0u);
}

TEST(SVGColor, WritesLowerCaseHexAtLeastSixDigits) {
  EXPECT_EQ(SVGColor::lumexToSVG(0), "#000000");
  EXPECT_EQ(SVGColor::lumexToSVG(0xFF0000), "#ff0000");
  EXPECT_EQ(SVGColor::lumexToSVG(255), "#0000ff");
  // Six digits is a minimum, so a seventh is kept.
  EXPECT_EQ(SVGColor::lumexToSVG(0x1234567), "#1234567");
  EXPECT_EQ(SVGColor::lumexToUint(0xFF0000), "0xff0000");
}

TEST(SVGColor, NamesAndHashTexts) {
  // The lookup ignores case and returns the hex text with its capitals.
  EXPECT_EQ(SVGColor::getColorByName("MediumPurple"), "#9370D8");
  EXPECT_EQ(SVGColor::getColorByName("nope"), std::nullopt);
  // Short digits are doubled with their case kept: f, A, 0 become ff, AA, 00. Unlike parseToInt,
  // this takes neither names nor a leading blank.
  EXPECT_EQ(SVGColor::parseToString("#fA0"), "0xffAA00");
  EXPECT_EQ(SVGColor::parseToString("#123456"), "0x123456");
  EXPECT_EQ(SVGColor::parseToString("red"), std::nullopt);
  EXPECT_EQ(SVGColor::parseToString(" #123"), std::nullopt);
}
