/*
 * Checks how SVG text is rescaled when a shape goes from an old size to a new one. The string
 * calls are tested directly, while whole elements go through rescale(), which parses a document,
 * lets the editor change it in place and writes it back. Expected values are exact text, so number
 * formatting and separators are pinned together with the arithmetic.
 */
#include "platform/Xml.h"
#include "svg/SVGEdit.h"

#include <gtest/gtest.h>

#include <cmath>

using svg::SVGEdit;

namespace {

// The arguments run old width, old height, new width, new height; the scale factor of an axis is
// new over old, so 100 to 200 doubles it.
SVGEdit edit(double ow, double oh, double nw, double nh) {
  SVGEdit e;
  e.oldWidth = ow;
  e.oldHeight = oh;
  e.newWidth = nw;
  e.newHeight = nh;
  return e;
}

std::string rescale(const std::string& xml, SVGEdit e) {
  auto doc = platform::xml::parse(xml);
  EXPECT_TRUE(doc) << doc.error;
  e.visitChange(doc.root());
  return platform::xml::serialize(doc.root());
}

}  // namespace

// H and h scale by x, V and v by y: with factors 2 and 3, "H 5 V 5" becomes H10V15. For an arc the
// radii and the end point scale, but rotation and flags do not. Pairs left over after M turn into
// L, and those after m into l.
TEST(SVGEdit, PathData) {
  struct Case {
    double fx, fy;
    const char* in;
    const char* out;
  } cases[] = {
      {1, 1, "M 0 0 100 0 100 100 z", "M0,0L100,0L100,100z"},
      {2, 2, "M0,0 L 100.0,0 L 100.0,75.0 Q 75.0,56.25 50.0,75.0 Q 25.0,93.75 0,75.0 L 0,0 Z",
       "M0,0L200,0L200,150Q150 112.5 100 150Q50 187.5 0 150L0,0Z"},
      {2, 1, "a 25 25 0 1 1 50 0", "a50 25 0 1 1 100 0"},
      {2, 3, "M1,1 H 5 V 5 h1 v1 T 1 1 t 2 2", "M2,3H10V15h2v3T2 3t4 6"},
      {2, 3, "C 1 1 2 2 3 3 S 1 1 2 2", "C2 3 4 6 6 9S2 3 4 6"},
      {1, 1, "m 1 1 2 2 3 3", "m1,1l2,2l3,3"},
      {1, 1, "5 5 M 1 1 Z 3 3", "M1,1Z"},            // numbers before the first command and after Z are dropped
      {1, 1, "M 1 L 2 2", "M1,NaNL2,2"},                // a letter taken as a number is lost
      {1, 1, "M 1e-5 2", "M1,-5L2,NaN"},                // the exponent letter is skipped
      {1, 1, "", ""},
      {1, 1, "M 1.5.5 2", "MNaN,2"},
  };
  // The old size is 100 on both axes, so a factor of 3 asks for a new size of 300.
  for (const Case& c : cases) {
    SVGEdit e = edit(100, 100, 100 * c.fx, 100 * c.fy);
    EXPECT_EQ(e.changePathData(c.in), c.out) << c.in;
  }
}

TEST(SVGEdit, PointsAndTransforms) {
  SVGEdit e = edit(100, 100, 200, 100);
  EXPECT_EQ(e.changePoints("50.0,0 100.0,50.0 50.0,100.0 0,50.0"), "100,0 200,50 100,100 0,50");
  // The pair of zeros comes back as written, and a third number in a group passes through
  // unscaled.
  EXPECT_EQ(e.changePoints("0.0,0.0 1,2,3"), "0.0,0.0 2,2,3");
  EXPECT_EQ(e.changePoints("10 20 30 40"), "20 40 60 80");  // pairs of one number: all by x
  EXPECT_EQ(e.changePoints("1,\n2"), "2,2");

  // Even with both factors at 1 the translation is written anew, so 0.0 shortens to 0.
  SVGEdit same = edit(100, 100, 100, 100);
  EXPECT_EQ(same.changeTransformList("translate(0.0,0.0) rotate(0)"), "translate(0,0) rotate(0)");
  EXPECT_EQ(e.changeTransformList("translate(10,5) scale(2)  matrix(1,0,0,1,5,5)"),
            "translate(20,5) scale(2)  matrix(1,0,0,1,5,5)");
  // A missing second number counts as 0.
  EXPECT_EQ(e.changeTransformList("translate(10)"), "translate(20,0)");
  // With a blank after the comma the call stays untouched; x is not doubled to 20.
  EXPECT_EQ(e.changeTransformList("translate(10, 5)"), "translate(10, 5)");
  EXPECT_EQ(e.parseTransform("rotate(45)"), "rotate(45)");
}

// Missing coordinates and sizes are added as 0, an empty radius stays empty, and a percentage
// turns into NaN. A circle keeps its radius when only the height changes. The attributes of the
// outer svg, a use and the content of a clipPath are left alone, while shapes inside defs are
// scaled.
TEST(SVGEdit, ElementsByKind) {
  struct Case {
    double ow, oh, nw, nh;
    const char* in;
    const char* out;
  } cases[] = {
      {100, 100, 100, 100, R"(<svg><rect x="10" width="108.0" height="86"/></svg>)",
       R"(<svg><rect x="10" width="108" height="86"/></svg>)"},
      {100, 100, 200, 50, R"(<svg><rect rx="4" ry="" /></svg>)", R"(<svg><rect rx="8" ry="" width="0" height="0"/></svg>)"},
      {100, 100, 100, 200, R"(<svg><circle cx="10" cy="10" r="5"/></svg>)",
       R"(<svg><circle cx="10" cy="20" r="5"/></svg>)"},
      {100, 100, 200, 300, R"(<svg><ellipse cx="1" cy="1" rx="1" ry="1"/><line x1="1" y2="1"/></svg>)",
       R"(<svg><ellipse cx="2" cy="3" rx="2" ry="3"/><line x1="2" y2="3" x2="0" y1="0"/></svg>)"},
      {100, 100, 200, 300, R"(<svg><text y="1"><tspan x="1">a</tspan></text></svg>)",
       R"(<svg><text y="3" x="0"><tspan x="2" y="0">a</tspan></text></svg>)"},
      {100, 100, 50, 50, R"(<svg><rect width="50%"/></svg>)", R"(<svg><rect width="NaN" height="0"/></svg>)"},
      {100, 100, 200, 200, R"(<svg><path/><use x="5" width="5"/><clipPath><rect width="5"/></clipPath><defs><linearGradient x1="50%"/><rect width="1"/></defs></svg>)",
       R"(<svg><path d=""/><use x="5" width="5"/><clipPath><rect width="5"/></clipPath><defs><linearGradient x1="50%"/><rect width="2" height="0"/></defs></svg>)"},
      {100, 100, 300, 300, R"~(<svg width="100" x="3" gluepoints="1,1"><g transform="translate(1,1)"><g><polygon points="1,1"/></g></g></svg>)~",
       R"~(<svg width="100" x="3" gluepoints="1,1"><g transform="translate(3,3)"><g><polygon points="3,3"/></g></g></svg>)~"},
  };
  for (const Case& c : cases) EXPECT_EQ(rescale(c.in, edit(c.ow, c.oh, c.nw, c.nh)), c.out) << c.in;
}

TEST(SVGEdit, TinyAndHugeNumbersStayReadable) {
  // Written as plain decimals, so the reader (which splits at "-" and takes letters as
  // commands) reads them back.
  SVGEdit e = edit(1e10, 1, 1, 1);
  EXPECT_EQ(e.changePathData("M 5 1"), "M0.0000000005,1");
  SVGEdit big = edit(1, 1, 1e22, 1);
  EXPECT_EQ(big.changePathData("M 1 1"), "M10000000000000000000000,1");
}

TEST(SVGEdit, AnAxisWithoutAUsableOldSizeIsLeftAlone) {
  // A zero old width gives no factor, so x keeps its value and y still doubles.
  SVGEdit zero = edit(0, 100, 200, 200);
  EXPECT_EQ(zero.changePathData("M 10.0 10"), "M10,20");
  SVGEdit nan = edit(100, std::nan(""), 200, 200);
  EXPECT_EQ(nan.changePoints("10,10"), "20,10");
  // A new width of 0 does not collapse x to 0 either; only y is halved.
  SVGEdit toZero = edit(100, 100, 0, 50);
  EXPECT_EQ(toZero.changePoints("10,10"), "10,5");
  SVGEdit badNew = edit(100, 100, std::nan(""), 50);
  EXPECT_EQ(rescale(R"(<svg><rect width="10" height="10"/></svg>)", badNew), R"(<svg><rect width="10" height="5"/></svg>)");
}
