// Arrowheads: directions, transforms for each direction, polygons and sprites for each
// stroke width, and the groups written into the connector element.

#include "connectors/Arrowheads.h"
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using connectors::ArrowheadInput;
using connectors::ArrowheadPlan;
using connectors::Point;

namespace {

// Builds a planning input whose ends are free and carry simple heads unless told otherwise. The
// angles 33 and 213 lie half a turn apart and equal none of the quarter turns that the glue sides
// give, so a transform holding one of them shows that the line angle was used. Tests that need the
// real line angles overwrite both.
ArrowheadInput input(const std::string& kind, double w, double h, const std::string& gs = "",
                     const std::string& ge = "", const std::string& as = "simple", const std::string& ae = "simple") {
  ArrowheadInput in;
  in.kind = kind;
  in.w = w;
  in.h = h;
  in.gluePositionStart = gs;
  in.gluePositionEnd = ge;
  in.arrowStart = as;
  in.arrowEnd = ae;
  in.startAngle = 33;
  in.endAngle = 213;
  return in;
}

}  // namespace

// With the width raised to at least 0, the polygon is 7 + width long and reaches 2.5 + width / 2
// to each side, and the outline is width - 1 but not below 0. Width 3 gives 10, 4 and 2; width -3
// counts as 0 and gives 7, 2.5 and 0.
TEST(ArrowheadPolygon, TableRowsByStrokeWidth) {
  struct {
    int width;
    const char* points;
    int outline;
    // The screen triangle is one unit shorter than the stored polygon and equally wide: at width 5
    // the polygon reaches 12 and the triangle 11.
    double length, halfWidth;  // the screen triangle
  } rows[] = {
      {1, "0,0 8,-3 8,3", 0, 7, 3},          {2, "0,0 9,-3.5 9,3.5", 1, 8, 3.5},
      {3, "0,0 10,-4 10,4", 2, 9, 4},        {4, "0,0 11,-4.5 11,4.5", 3, 10, 4.5},
      {5, "0,0 12,-5 12,5", 4, 11, 5},
      // Widths that only stored documents bring follow the same rule.
      {0, "0,0 7,-2.5 7,2.5", 0, 6, 2.5},    {6, "0,0 13,-5.5 13,5.5", 5, 12, 5.5},
      {10, "0,0 17,-7.5 17,7.5", 9, 16, 7.5}, {-3, "0,0 7,-2.5 7,2.5", 0, 6, 2.5},
  };
  for (auto r : rows) {
    EXPECT_EQ(connectors::arrowPolygonPoints(r.width), r.points) << r.width;
    EXPECT_EQ(connectors::arrowOutlineWidth(r.width), r.outline) << r.width;
    auto tri = connectors::arrowSpriteTriangle(r.width);
    // A wrong corner count must stop the test before the indexing below. The order of the corners
    // counts too: the tip, then the corner with negative y, then the one with positive y.
    ASSERT_EQ(tri.size(), 3u);
    EXPECT_EQ(tri[0], (Point{0, 0}));
    EXPECT_EQ(tri[1], (Point{r.length, -r.halfWidth})) << r.width;
    EXPECT_EQ(tri[2], (Point{r.length, r.halfWidth})) << r.width;
  }
}

// Bits above the low 24 are dropped, so 0x1FF0000 gives the same text as 0xFF0000. Small values
// are padded, so 0 becomes six zeros and not one.
TEST(ArrowheadColor, SixLowerCaseDigitsOfTheLow24Bits) {
  EXPECT_EQ(connectors::colorText(0x0000FF), "#0000ff");
  EXPECT_EQ(connectors::colorText(0), "#000000");
  EXPECT_EQ(connectors::colorText(0xABCDEF), "#abcdef");
  EXPECT_EQ(connectors::colorText(0x1FF0000), "#ff0000");
  EXPECT_EQ(connectors::colorText(0xFFFFFFFF), "#ffffff");
}

// The glue side fixes the rotation: right 0, bottom 90, left 180, top 270. The end's translation
// is its point turned back by that rotation. For bottomcenter, (100, -60) becomes (-60, -100);
// turning by 90 maps (x, y) to (-y, x) and so gives (100, -60) again.
TEST(ArrowheadTransform, EachDirectionAtBothEnds) {
  // w = 100, h = -60; each end's own glue side gives its direction.
  struct {
    const char* side;
    const char* start;
    double startAngle;
    const char* end;
    double endAngle;
  } rows[] = {
      {"right", "translate(0,0) rotate(0)", 0, "translate(100,-60) rotate(0)", 0},
      {"bottomcenter", "translate(0,0) rotate(90)", 90, "translate(-60,-100) rotate(90)", 90},
      {"left", "translate(0,0) rotate(180)", 180, "translate(-100,60) rotate(180)", 180},
      {"topcenter", "translate(0,0) rotate(270)", 270, "translate(60,100) rotate(270)", 270},
  };
  for (auto r : rows) {
    std::string sd, ed;
    ArrowheadPlan p = connectors::planArrowheads(input("Step", 100, -60, r.side, r.side), sd, ed);
    ASSERT_TRUE(p.active);
    EXPECT_TRUE(p.start.shown);
    EXPECT_EQ(p.start.transform, r.start);
    EXPECT_EQ(p.start.angle, r.startAngle);
    EXPECT_EQ(p.start.tip, (Point{0, 0}));
    EXPECT_TRUE(p.end.shown);
    EXPECT_EQ(p.end.transform, r.end);
    EXPECT_EQ(p.end.angle, r.endAngle);
    // The tip is the end point in plain connector coordinates, so it stays the same in all four
    // rows while the transform text changes with the direction.
    EXPECT_EQ(p.end.tip, (Point{100, -60}));
  }
}

TEST(ArrowheadTransform, EndTransformsPutTheTipOnTheEndPoint) {
  // Applied in the order written, each end transform takes (0, 0) to (w, h).
  const double w = 37.5, h = -12;
  // Runs a transform text over a point from left to right, each operation working on the result of
  // the one before. Whatever is not named translate is taken as a rotation in degrees about the
  // origin, which covers the texts expected below.
  auto apply = [](const std::string& t, Point p) {
    std::string s = t;
    size_t pos = 0;
    while (pos < s.size()) {
      size_t open = s.find('(', pos), close = s.find(')', pos);
      if (open == std::string::npos) break;
      // From the second operation on, the name begins with the blank that separates the
      // operations. Left in place, it would keep a later translate from being recognised, and its
      // arguments would be read as an angle.
      std::string name = s.substr(pos, open - pos);
      while (!name.empty() && name.front() == ' ') name.erase(0, 1);
      std::string args = s.substr(open + 1, close - open - 1);
      if (name == "translate") {
        size_t comma = args.find(',');
        p = {p.x + std::stod(args.substr(0, comma)), p.y + std::stod(args.substr(comma + 1))};
      } else {
        double a = std::stod(args) * M_PI / 180;
        // Both coordinates come from the old point, because the braced Point is complete before it
        // is assigned. Assigning x first and then computing y would mix old and new values.
        p = {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
      }
      pos = close + 1;
    }
    return p;
  };
  struct {
    const char* side;
    const char* transform;
  } rows[] = {{"right", "translate(37.5,-12) rotate(0)"},
              {"bottomcenter", "translate(-12,-37.5) rotate(90)"},
              {"left", "translate(-37.5,12) rotate(180)"},
              {"topcenter", "translate(12,37.5) rotate(270)"}};
  for (auto [side, text] : rows) {
    std::string sd, ed;
    ArrowheadPlan p = connectors::planArrowheads(input("Curve", w, h, side, side), sd, ed);
    EXPECT_EQ(p.end.transform, text);
    // For bottomcenter the origin moves to (-12, -37.5), and the quarter turn then takes it to
    // (37.5, -12), the end point.
    Point tip = apply(p.end.transform, {0, 0});
    // The comparison needs a tolerance because the cosine of a quarter turn is not exactly 0 in
    // floating point.
    EXPECT_NEAR(tip.x, w, 1e-9) << side;
    EXPECT_NEAR(tip.y, h, 1e-9) << side;
  }
}

// Each row is used twice with the same extents: once with the named side at the end and a free
// start, once with it at the start and a free end. A middle, empty or unknown position shares one
// rule: the start follows the sign of w, the end that of h, and 0 counts as positive. So (0, 0)
// gives toRight and toTop.
TEST(ArrowheadDirection, FreeStepEnds) {
  struct {
    const char* other;  // glue position of the glued end
    double w, h;
    const char* freeStart;  // direction of a free start with this end
    const char* freeEnd;    // direction of a free end with this start
  } rows[] = {
      {"left", 10, 10, "toBottom", "toLeft"},     {"left", 10, -10, "toTop", "toLeft"},
      {"left", -10, -10, "toLeft", "toBottom"},   {"left", -10, 10, "toLeft", "toTop"},
      {"right", -10, 10, "toBottom", "toRight"},    {"right", -10, -10, "toTop", "toRight"},
      {"right", 10, -10, "toRight", "toBottom"},  {"right", 10, 10, "toRight", "toTop"},
      {"topcenter", 10, 10, "toRight", "toTop"},  {"topcenter", -10, 10, "toLeft", "toTop"},
      {"topcenter", -10, -10, "toTop", "toRight"}, {"topcenter", 10, -10, "toTop", "toLeft"},
      {"bottomcenter", 10, -10, "toRight", "toBottom"}, {"bottomcenter", -10, -10, "toLeft", "toBottom"},
      {"bottomcenter", 10, 10, "toBottom", "toLeft"},   {"bottomcenter", -10, 10, "toBottom", "toRight"},
      {"middlecenter", -10, 10, "toLeft", "toTop"},     {"middlecenter", 10, -10, "toRight", "toBottom"},
      {"", 0, 0, "toRight", "toTop"},                   {"other", -10, -10, "toLeft", "toBottom"},
      // Zero extents decide as the tables are written.
      {"left", 0, 10, "toLeft", "toLeft"},              {"topcenter", 10, 0, "toTop", "toTop"},
  };
  for (auto r : rows) {
    // The planner reads and writes these strings through references, so each call gets a fresh
    // pair; a direction left from the row before could otherwise pass for a new result.
    std::string sd, ed;
    connectors::planArrowheads(input("Step", r.w, r.h, "", r.other), sd, ed);
    EXPECT_EQ(sd, r.freeStart) << r.other << " " << r.w << "," << r.h;
    std::string sd2, ed2;
    connectors::planArrowheads(input("Step", r.w, r.h, r.other, ""), sd2, ed2);
    EXPECT_EQ(ed2, r.freeEnd) << r.other << " " << r.w << "," << r.h;
  }
}

// The direction strings are input as well as output. A step end glued in the middle has no side to
// derive a direction from, so it takes the one passed in, and the transforms below follow from
// toBottom and toLeft.
TEST(ArrowheadDirection, StepMiddleKeepsChosenDirectionAndCurveUsesMiddle) {
  std::string sd = "toBottom", ed = "toLeft";
  ArrowheadPlan p = connectors::planArrowheads(input("Step", 100, 50, "middlecenter", "middlecenter"), sd, ed);
  EXPECT_EQ(sd, "toBottom");
  EXPECT_EQ(ed, "toLeft");
  EXPECT_EQ(p.start.transform, "translate(0,0) rotate(90)");
  EXPECT_EQ(p.end.transform, "translate(-100,-50) rotate(180)");

  // A step end in the middle before the route choice set a direction gets no head.
  std::string s0, e0;
  p = connectors::planArrowheads(input("Step", 100, 50, "middlecenter", "middlecenter"), s0, e0);
  EXPECT_FALSE(p.start.shown);
  EXPECT_FALSE(p.end.shown);

  // Curve ends that are free or in the middle point along the line between the ends.
  std::string cs, ce;
  p = connectors::planArrowheads(input("Curve", 100, 50, "middlecenter", ""), cs, ce);
  EXPECT_EQ(cs, "toMiddle");
  EXPECT_EQ(ce, "toMiddle");
  EXPECT_EQ(p.start.transform, "translate(0,0) rotate(33)");
  EXPECT_EQ(p.start.angle, 33);
  // For an end that follows the line, the rotation is written first. It leaves the origin where it
  // is, and the translation then moves it to (100, 50) unchanged, so the end point needs no
  // turning back as it does with the glue sides.
  EXPECT_EQ(p.end.transform, "rotate(213) translate(100,50)");
  EXPECT_EQ(p.end.angle, 213);
}

// The glue sides topcenter and left would give 270 for the start and 180 for the end. The start's
// 360 shows that a straight connector takes the line angle instead.
TEST(ArrowheadTransform, StraightFollowsTheLineWhateverTheGlue) {
  ArrowheadInput in = input("Straight", 100, 0, "topcenter", "left", "simple", "hollow");
  in.startAngle = 360;
  in.endAngle = 180;
  std::string sd, ed;
  ArrowheadPlan p = connectors::planArrowheads(in, sd, ed);
  EXPECT_EQ(p.start.transform, "translate(0,0) rotate(360)");
  EXPECT_EQ(p.start.angle, 360);
  EXPECT_EQ(p.end.transform, "rotate(180) translate(100,0)");
  EXPECT_EQ(p.end.angle, 180);
}

// An angle that is not a number is replaced by one computed from the extents, so that no such text
// reaches a transform. Coinciding ends are treated like a level line to the right, 360 and 180; a
// line straight down gives 90 and 270.
TEST(ArrowheadTransform, AnglesNotYetComputedAndCoincidingEndsGiveNumbers) {
  ArrowheadInput in = input("Straight", 0, 0);
  in.startAngle = std::nan("");
  in.endAngle = std::nan("");
  std::string sd, ed;
  ArrowheadPlan p = connectors::planArrowheads(in, sd, ed);
  EXPECT_EQ(p.start.transform, "translate(0,0) rotate(360)");
  EXPECT_EQ(p.end.transform, "rotate(180) translate(0,0)");
  in = input("Curve", 0, 100);
  in.startAngle = std::nan("");
  in.endAngle = std::nan("");
  p = connectors::planArrowheads(in, sd, ed);
  EXPECT_EQ(p.start.transform, "translate(0,0) rotate(90)");
  EXPECT_EQ(p.end.transform, "rotate(270) translate(0,100)");
}

// An empty style at one end switches off the whole plan, even though the other end asks for a
// head, and leaves both directions untouched. The style none hides its own end only.
TEST(ArrowheadPlanning, EmptyStyleDoesNothingAndNoneHidesThatEnd) {
  std::string sd = "toTop", ed = "toTop";
  ArrowheadPlan p = connectors::planArrowheads(input("Step", 10, 10, "left", "left", "", "simple"), sd, ed);
  EXPECT_FALSE(p.active);
  EXPECT_EQ(sd, "toTop");
  p = connectors::planArrowheads(input("Step", 10, 10, "left", "left", "none", "simple"), sd, ed);
  EXPECT_TRUE(p.active);
  EXPECT_FALSE(p.start.shown);
  EXPECT_EQ(sd, "toTop");  // no direction is decided for an end without a head
  EXPECT_TRUE(p.end.shown);
  EXPECT_EQ(ed, "toLeft");
}

// ---------------------------------------------------------------------------------------
// Groups in the document

namespace {

// node is a handle into the tree that doc holds, so the two must stay together. The route group
// comes first and the given content follows it, the order that the group functions rely on to tell
// arrowheads from the route.
struct Element {
  platform::xml::ParseResult doc;
  pugi::xml_node node;
  explicit Element(const std::string& inner) {
    doc = platform::xml::parse("<svg type=\"connector\"><g transform=\"translate(0,0)\"><path d=\"\"/></g>" + inner +
                               "</svg>");
    node = doc.root();
  }
  std::string text() const { return platform::xml::serialize(node); }
};

// Replaces the fixed angles of input() with those of the router, as for a real connector: (100, 0)
// gives 360 and 180, (0, 50) gives 90 and 270. The directions are discarded, since only the plan
// is needed.
ArrowheadPlan straightPlan(double w, double h, const std::string& as, const std::string& ae) {
  ArrowheadInput in = input("Straight", w, h, "", "", as, ae);
  connectors::ConnectorRouter r;
  r.calculateAngle(w, h);
  in.startAngle = r.startAngle;
  in.endAngle = r.endAngle;
  std::string sd, ed;
  return connectors::planArrowheads(in, sd, ed);
}

}  // namespace

TEST(ArrowheadGroups, RebuiltFromStylesWithExactAttributes) {
  Element e("");
  connectors::writeArrowheadGroups(e.node, straightPlan(100, 0, "simple", "hollow"), "simple", "hollow", 0x0000FF, 3,
                                   true);
  // The whole text is compared, so attribute order and number format count as well. A hollow head
  // has the fixed fill #FFFFFF in capitals, while the stroke goes through the lower-case colour
  // text.
  EXPECT_EQ(e.text(),
            "<svg type=\"connector\"><g transform=\"translate(0,0)\"><path d=\"\"/></g>"
            "<g transform=\"translate(0,0) rotate(360)\"><polygon points=\"0,0 10,-4 10,4\" fill=\"#0000ff\" "
            "stroke=\"#0000ff\" stroke-width=\"2\"/></g>"
            "<g transform=\"rotate(180) translate(100,0)\"><polygon points=\"0,0 10,-4 10,4\" fill=\"#FFFFFF\" "
            "stroke=\"#0000ff\" stroke-width=\"2\"/></g></svg>");
}

// The label may stand between the route group and the arrowheads or behind them. Both heads must
// be found either way, and restyling must leave the label where it is.
TEST(ArrowheadGroups, RestyledInPlaceAroundTheLabel) {
  for (bool labelSecond : {true, false}) {
    Element e("");
    connectors::writeArrowheadGroups(e.node, straightPlan(100, 0, "simple", "simple"), "simple", "simple", 0, 2, true);
    if (labelSecond)
      e.node.insert_child_after("labeltext", e.node.first_child()).text().set("Yes");
    else
      e.node.append_child("labeltext").text().set("Yes");
    // The width goes from 2 to 5, so the old points 9,-3.5 become 12,-5 and the outline goes from
    // 1 to 4. A group that was skipped would still show the old values.
    connectors::writeArrowheadGroups(e.node, straightPlan(100, 0, "simple", "simple"), "simple", "simple", 0xFF0000,
                                     5, false);
    auto groups = connectors::arrowheadGroups(e.node);
    ASSERT_EQ(groups.size(), 2u);
    for (auto g : groups) {
      EXPECT_STREQ(g.child("polygon").attribute("points").value(), "0,0 12,-5 12,5");
      EXPECT_STREQ(g.child("polygon").attribute("stroke-width").value(), "4");
      EXPECT_STREQ(g.child("polygon").attribute("fill").value(), "#ff0000");
    }
    EXPECT_STREQ(e.node.child("labeltext").text().get(), "Yes");
    EXPECT_EQ(labelSecond, e.node.child("labeltext").previous_sibling() == e.node.first_child());
  }
}

TEST(ArrowheadGroups, NoneRemovesItsGroup) {
  Element e("<labeltext>L</labeltext>");
  connectors::writeArrowheadGroups(e.node, straightPlan(0, 50, "simple", "simple"), "simple", "simple", 0, 2, true);
  ASSERT_EQ(connectors::arrowheadGroups(e.node).size(), 2u);
  connectors::writeArrowheadGroups(e.node, straightPlan(0, 50, "simple", "none"), "simple", "none", 0, 2, true);
  // The groups are fetched again after each write, since handles from an earlier list may point to
  // removed nodes.
  auto groups = connectors::arrowheadGroups(e.node);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_STREQ(groups[0].attribute("transform").value(), "translate(0,0) rotate(90)");
  connectors::writeArrowheadGroups(e.node, straightPlan(0, 50, "none", "none"), "none", "none", 0, 2, true);
  EXPECT_TRUE(connectors::arrowheadGroups(e.node).empty());
  EXPECT_STREQ(e.node.child("labeltext").text().get(), "L");
  // The route group is a g element too, yet it must survive when the last arrowhead is removed.
  EXPECT_TRUE(e.node.first_child().child("path"));
}

TEST(ArrowheadGroups, MissingGroupsAreRebuiltToMatchTheHeadsShown) {
  // A stored connector with one group while two heads are shown.
  Element e("<g transform=\"x\"><polygon points=\"0,0 8,-3 8,3\" fill=\"#FFFFFF\" stroke=\"#000000\" "
            "stroke-width=\"2.0\"/></g>");
  // The last argument is false, as for restyling, but one stored group cannot serve two heads.
  // Both are therefore written from the styles: hollow first, then simple.
  connectors::writeArrowheadGroups(e.node, straightPlan(10, 0, "hollow", "simple"), "hollow", "simple", 0x00FF00, 1,
                                   false);
  auto groups = connectors::arrowheadGroups(e.node);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_STREQ(groups[0].child("polygon").attribute("fill").value(), "#FFFFFF");
  EXPECT_STREQ(groups[1].child("polygon").attribute("fill").value(), "#00ff00");
  EXPECT_STREQ(groups[0].child("polygon").attribute("stroke-width").value(), "0");
  EXPECT_STREQ(groups[1].attribute("transform").value(), "rotate(180) translate(10,0)");
}

TEST(ArrowheadGroups, InactivePlanLeavesGroupsAlone) {
  Element e("<g transform=\"keep\"/>");
  // The transform text is one that the planner would not produce, so any rewriting of the group
  // would show.
  ArrowheadPlan inactive;
  connectors::writeArrowheadGroups(e.node, inactive, "", "simple", 0, 2, true);
  EXPECT_EQ(connectors::arrowheadGroups(e.node).size(), 1u);
  EXPECT_STREQ(connectors::arrowheadGroups(e.node)[0].attribute("transform").value(), "keep");
}
