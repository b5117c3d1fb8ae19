// Curve routes (every template that a glue pair chooses), the straight route, the angles
// and the drawing geometry (sampled curve, label centre, drawn box excess).

#include "connectors/ConnectorRouter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using connectors::BoxOffsets;
using connectors::ConnectorRouter;
using connectors::Point;
using connectors::RouteInput;

namespace {

// Short names keep the case tables readable. The case names use the same letters, start before
// end, followed by the template number: TL_1 is a top start with a left end and template 1.
const char* const L = "left";
const char* const R = "right";
const char* const T = "topcenter";
const char* const B = "bottomcenter";
const char* const M = "middlecenter";

struct CurveCase {
  const char* name;
  const char* start;
  const char* end;
  // Whether an end is glued is independent of its position text. The case named free has left and
  // right set but neither end glued, and is drawn straight.
  bool startGlued, endGlued;
  double w, h;
  int templ;  // 0: the straight fallback
  const char* path;
};

const CurveCase kCases[] = {
    {"TL_1", T, L, true, true, 100, 50, 1, "M 0 0 C 0 -40 60 50 100 50"},
    {"LT_1", L, T, true, true, 100, 50, 1, "M 100 50 C 100 10 -40 0 0 0"},
    {"BB_3_down", B, B, true, true, 100, 50, 3, "M 0 0 C 0 40 100 90 100 50"},
    {"BB_3_up", B, B, true, true, 100, -50, 3, "M 100 -50 C 100 -10 0 40 0 0"},
    {"RR_4_right", R, R, true, true, 100, 50, 4, "M 0 0 C 40 0 140 50 100 50"},
    {"RR_4_left", R, R, true, true, -100, 50, 4, "M -100 50 C -60 50 40 0 0 0"},
    {"TT_5_down", T, T, true, true, 100, 50, 5, "M 0 0 C 0 -40 100 10 100 50"},
    {"TT_5_up", T, T, true, true, 100, -50, 5, "M 100 -50 C 100 -90 0 -40 0 0"},
    {"TT_5_level", T, T, true, true, 100, 0, 5, "M 0 0 C 0 -40 100 -40 100 0"},
    {"LL_6_right", L, L, true, true, 100, 50, 6, "M 0 0 C -40 0 60 50 100 50"},
    {"LL_6_left", L, L, true, true, -100, 50, 6, "M -100 50 C -140 50 -40 0 0 0"},
    {"LR_7", L, R, true, true, 100, 50, 7, "M 0 0 C -40 0 140 50 100 50"},
    {"RL_7", R, L, true, true, 100, 50, 7, "M 100 50 C 60 50 40 0 0 0"},
    {"TB_8", T, B, true, true, 100, 50, 8, "M 0 0 C 0 -40 100 90 100 50"},
    {"BT_8", B, T, true, true, 100, 50, 8, "M 100 50 C 100 10 0 40 0 0"},
    {"TR_9", T, R, true, true, 100, 50, 9, "M 0 0 C 0 -40 140 50 100 50"},
    {"BL_10", B, L, true, true, 100, 50, 10, "M 0 0 C 0 40 60 50 100 50"},
    {"BR_11", B, R, true, true, 100, 50, 11, "M 0 0 C 0 40 140 50 100 50"},
    {"MT_12", M, T, true, true, 120, 90, 12, "M 120 90 C 120 42 82 61 0 0"},
    {"TM_12", T, M, true, true, 120, 90, 12, "M 0 0 C 0 -48 82 61 120 90"},
    {"ML_13", M, L, true, true, 100, 50, 13, "M 100 50 C 60 50 64 32 0 0"},
    {"MR_14", M, R, true, true, 100, 50, 14, "M 100 50 C 140 50 64 32 0 0"},
    {"RM_14", R, M, true, true, 100, 50, 14, "M 0 0 C 40 0 64 32 100 50"},
    {"MB_15", M, B, true, true, 100, 50, 15, "M 100 50 C 100 90 64 32 0 0"},
    {"MM_none", M, M, true, true, 80, -30, 0, "M 0 0 L 80 -30"},
    {"pair_empty", "", L, true, true, 80, -30, 0, "M 0 0 L 80 -30"},
    {"pair_unknown", "topleft", L, true, true, 80, -30, 0, "M 0 0 L 80 -30"},
    {"one_T_start", T, "", true, false, 120, 90, 12, "M 0 0 C 0 -48 82 61 120 90"},
    {"one_T_level_left", T, "", true, false, -100, 0, 12, "M 0 0 C 0 -40 -100 -40 -100 0"},
    {"one_T_level_right", T, "", true, false, 100, 0, 12, "M 0 0 C 0 -40 60 0 100 0"},
    {"one_L_end", "", L, false, true, 100, 50, 13, "M 100 50 C 60 50 64 32 0 0"},
    {"one_R_start", R, "", true, false, 100, 50, 14, "M 0 0 C 40 0 64 32 100 50"},
    {"one_B_end", "", B, false, true, 100, 50, 15, "M 100 50 C 100 90 64 32 0 0"},
    {"one_M", M, "", true, false, 100, 50, 0, "M 0 0 L 100 50"},
    {"free", L, R, false, false, 100, 50, 0, "M 0 0 L 100 50"},
    {"zero_with_template", L, R, true, true, 0, 0, 7, "M 0 0 C 0 0 0 0 0 0"},
    {"control_distance_fraction", L, R, true, true, 7, 3, 7, "M 0 0 C -2.8 0 9.8 3 7 3"},
};

// The empty fixture only ties the test body to the case type; the rows are supplied by the
// instantiation below.
class CurveRoute : public ::testing::TestWithParam<CurveCase> {};

}  // namespace

TEST_P(CurveRoute, PathText) {
  const CurveCase& c = GetParam();
  ConnectorRouter r;
  std::string d = r.route(RouteInput{"Curve", c.w, c.h, c.startGlued, c.endGlued, c.start, c.end});
  EXPECT_EQ(d, c.path);
  EXPECT_EQ(r.curveTemplate, c.templ);
  // The first anchor is set only when a template was chosen, which is how the rest of the class
  // tells a curve from the straight fallback.
  EXPECT_EQ(r.anchor1.has_value(), c.templ != 0);
  // drawing() works from what route() left in the router, so it has to come second and with the
  // same kind and extents.
  connectors::RouteDrawing dr = r.drawing("Curve", c.w, c.h);
  ASSERT_TRUE(dr.drawn);
  if (c.templ == 0) {
    EXPECT_EQ(dr.points.size(), 2u);
  } else {
    // The curve is sampled in 100 steps, which makes 101 points with both ends included. They run
    // from the first anchor to the second.
    EXPECT_EQ(dr.points.size(), 101u);
    EXPECT_EQ(dr.points.front(), *r.anchor1);
    EXPECT_EQ(dr.points.back(), r.anchor2);
  }
  // Without a template the line angles must be present. With sides at both ends they may be left
  // as they were, so such cases are let through.
  EXPECT_TRUE(std::isfinite(r.startAngle) || c.templ != 0);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, which binds the name column of the table.
INSTANTIATE_TEST_SUITE_P(Choice, CurveRoute, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

// Goes through 7 × 7 positions, 4 combinations of glued ends and 9 sign combinations of the
// extents, 1764 routes in all. Bit 0 of glued stands for the start, bit 1 for the end.
TEST(CurveRoute, NoGluePairChoosesTemplateTwo) {
  const char* sides[] = {"", L, R, T, B, M, "other"};
  for (const char* s : sides)
    for (const char* e : sides)
      for (int glued = 0; glued < 4; ++glued)
        for (double w : {-50.0, 0.0, 50.0})
          for (double h : {-50.0, 0.0, 50.0}) {
            // A new router for each combination keeps an anchor or angle of an earlier route from
            // satisfying the checks.
            ConnectorRouter r;
            r.route(RouteInput{"Curve", w, h, (glued & 1) != 0, (glued & 2) != 0, s, e});
            EXPECT_NE(r.curveTemplate, 2);
            EXPECT_TRUE(std::isfinite(r.startAngle) || r.anchor1) << s << "/" << e;
          }
}

// Since no glue pair leads to this identifier, the path function is called directly. It must give
// a plain line and leave the anchor unset.
TEST(CurveRoute, TemplateTwoIdentifierFallsBackToStraight) {
  ConnectorRouter r;
  EXPECT_EQ(r.curvePath(100, 50, Point{0, 0}, Point{100, 50}, "curveConnectorType2"), "M 0 0 L 100 50");
  EXPECT_FALSE(r.anchor1.has_value());
}

TEST(CurveRoute, AnglesRecomputedOnlyWhereCurveEndsUseThem) {
  // Sides at both ends keep the previous angles ...
  ConnectorRouter r;
  // 12 and 192 are values that none of the extents below would produce, so it can be seen whether
  // a route replaced them.
  r.startAngle = 12;
  r.endAngle = 192;
  r.route(RouteInput{"Curve", 100, 50, true, true, L, R});
  EXPECT_EQ(r.startAngle, 12);
  // ... a pair with a middle end recomputes them, even without a template.
  r.route(RouteInput{"Curve", 0, 100, true, true, M, M});
  EXPECT_DOUBLE_EQ(r.startAngle, 90);
  EXPECT_DOUBLE_EQ(r.endAngle, 270);
  r.startAngle = 12;
  r.route(RouteInput{"Curve", 100, 0, true, true, M, L});
  EXPECT_EQ(r.startAngle, 360);
  EXPECT_EQ(r.endAngle, 180);
}

TEST(CurveRoute, BlankPointRules) {
  ConnectorRouter r;
  EXPECT_EQ(r.calculateBlankXY(0, 0, 0), (Point{0, 0}));
  EXPECT_EQ(r.calculateBlankXY(-100, 0, 40), (Point{-100, -40}));
  EXPECT_EQ(r.calculateBlankXY(120, 90, 48), (Point{82, 61}));
  // Halves round upward: -2.5 gives -2.
  EXPECT_EQ(r.calculateBlankXY(0, -5, 2.5), (Point{0, -2}));
  EXPECT_EQ(r.calculateBlankXY(0, 5, 2.5), (Point{0, 3}));
}

TEST(CurveDrawing, LabelAtHalfParameterAndExcess) {
  ConnectorRouter r;
  r.route(RouteInput{"Curve", 100, 50, true, true, L, R});
  auto dr = r.drawing("Curve", 100, 50);
  // At half parameter the two control points weigh three times as much as the ends: x is (0 - 120
  // + 420 + 100) / 8 = 50 and y is (0 + 0 + 150 + 50) / 8 = 25.
  EXPECT_EQ(dr.labelCenter, (Point{50, 25}));

  // Two bottom ends: the curve dips 30 below them at its middle sample.
  r.route(RouteInput{"Curve", 100, 0, true, true, B, B});
  dr = r.drawing("Curve", 100, 0);
  // The start values of -1 show that both results are written, including the 0 for the x
  // direction.
  double ex = -1, ey = -1;
  connectors::routeExcess(dr.points, 100, 0, ex, ey);
  EXPECT_EQ(ex, 0);
  // Both control points lie 40 below the ends, and the middle of the curve reaches three quarters
  // of that.
  EXPECT_EQ(ey, 30);
  EXPECT_EQ(connectors::drawnBoxOffsets(RouteInput{"Curve", 100, 0, true, true, B, B}, ex, ey),
            (BoxOffsets{0, 0, 0, 30}));
}

TEST(CurveDrawing, FallbackAndStraightDrawOneSegment) {
  ConnectorRouter r;
  r.route(RouteInput{"Curve", 120, -45, false, false, "", ""});
  auto dr = r.drawing("Curve", 120, -45);
  EXPECT_EQ(dr.points, (std::vector<Point>{{0, 0}, {120, -45}}));
  // The middle of the segment is not rounded, so half units remain.
  EXPECT_EQ(dr.labelCenter, (Point{60, -22.5}));
  EXPECT_EQ(r.route(RouteInput{"Straight", 120, -45, false, false, "", ""}), "M 0 0 L 120 -45");
  EXPECT_EQ(r.drawing("Straight", 120, -45).labelCenter, (Point{60, -22.5}));
}

TEST(RouteDrawing, StepBeforeAnyRouteAndUnknownKindDrawNothing) {
  ConnectorRouter r;
  // A step's drawing needs corner points, and there are none until route() has run.
  EXPECT_FALSE(r.drawing("Step", 10, 10).drawn);
  EXPECT_FALSE(r.drawing("Zigzag", 10, 10).drawn);
  // An unknown kind is routed straight.
  EXPECT_EQ(r.route(RouteInput{"Zigzag", 10, 20, false, false, "", ""}), "M 0 0 L 10 20");
}

// The angle is that of the direction from (w, h) back to the origin, in degrees from 0 up to 360
// with y pointing down. Equal points have no direction and give NaN, which callers must expect.
TEST(Angles, GetAngle) {
  EXPECT_DOUBLE_EQ(connectors::getAngle(100, 0), 180);
  EXPECT_DOUBLE_EQ(connectors::getAngle(0, 100), 270);
  EXPECT_DOUBLE_EQ(connectors::getAngle(0, -100), 90);
  EXPECT_DOUBLE_EQ(connectors::getAngle(-100, 0), 0);
  EXPECT_TRUE(std::isnan(connectors::getAngle(0, 0)));
}

// The end angle is that of getAngle, and the start angle is half a turn further, brought back by
// 360 only when it goes beyond 360. So (100, 0) gives 180 and 360, not 0, while (100, 100) gives
// 225 and 405 - 360 = 45.
TEST(Angles, CalculateAngle) {
  struct {
    double w, h, start, end;
  } cases[] = {{100, 0, 360, 180}, {-100, 0, 180, 0}, {0, 100, 90, 270}, {0, -100, 270, 90},
               {100, 100, 45, 225}, {-100, -100, 225, 45}};
  for (auto c : cases) {
    ConnectorRouter r;
    r.calculateAngle(c.w, c.h);
    EXPECT_DOUBLE_EQ(r.startAngle, c.start) << c.w << "," << c.h;
    EXPECT_DOUBLE_EQ(r.endAngle, c.end) << c.w << "," << c.h;
  }
  // Exact texts of the level and vertical cases, as the arrowhead transforms write them.
  ConnectorRouter r;
  r.calculateAngle(0, 100);
  EXPECT_EQ(r.startAngle, 90);
  EXPECT_EQ(r.endAngle, 270);
}

TEST(Angles, CoincidingEndsGetFiniteAngles) {
  ConnectorRouter r;
  // getAngle has no number for this input; calculateAngle puts in the angles of a level line to
  // the right.
  r.calculateAngle(0, 0);
  EXPECT_EQ(r.startAngle, 360);
  EXPECT_EQ(r.endAngle, 180);
  // The curve fallback and the straight route of such a connector keep numbers in every text.
  EXPECT_EQ(r.route(RouteInput{"Straight", 0, 0, false, false, "", ""}), "M 0 0 L 0 0");
  EXPECT_EQ(r.route(RouteInput{"Curve", 0, 0, true, false, T, ""}), "M 0 0 C 0 0 0 0 0 0");
  EXPECT_TRUE(std::isfinite(r.startAngle) && std::isfinite(r.endAngle));
}

// The square of 1e300 is beyond the range of a double, so an angle taken from a plainly squared
// length would be lost.
TEST(Angles, HugeExtentsStayFinite) {
  ConnectorRouter r;
  r.calculateAngle(1e300, 1e300);
  EXPECT_DOUBLE_EQ(r.startAngle, 45);
  EXPECT_TRUE(std::isfinite(connectors::getAngle(-1e300, 1e300)));
}

// Every row of the drawn box tables, each branch, with ex = 10 and ey = 6.
TEST(DrawnBox, EveryRowAndBranch) {
  struct Row {
    const char* s;
    const char* e;
    bool sg, eg;
    double w, h;
    // The offsets are added to x, y, width and height. With 10 and 6 as the excess, 5 and 3 mark
    // rows that share it between two opposite sides: left to right gives {-5, 0, 10, 0}, half to
    // the left and the whole in width. Where the extent is negative the box runs backwards, so the
    // width or height grows by a negative amount.
    BoxOffsets o;
  } rows[] = {
      {B, B, true, true, 1, -1, {0, 6, 0, -6}},    {B, B, true, true, 1, 0, {0, 0, 0, 6}},
      {T, T, true, true, 1, -1, {0, 0, 0, -6}},    {T, T, true, true, 1, 0, {0, -6, 0, 6}},
      {L, L, true, true, -1, 1, {0, 0, -10, 0}},   {L, L, true, true, 0, 1, {-10, 0, 10, 0}},
      {R, R, true, true, -1, 1, {10, 0, -10, 0}},  {R, R, true, true, 0, 1, {0, 0, 10, 0}},
      {L, R, true, true, 0, 1, {-5, 0, 10, 0}},    {L, R, true, true, -1, 1, {5, 0, -10, 0}},
      {R, L, true, true, 0, 1, {5, 0, -10, 0}},    {R, L, true, true, 1, 1, {-5, 0, 10, 0}},
      {T, B, true, true, 1, 1, {0, -3, 0, 6}},     {T, B, true, true, 1, 0, {0, 3, 0, -6}},
      {B, T, true, true, 1, 0, {0, 3, 0, -6}},     {B, T, true, true, 1, 1, {0, -3, 0, 6}},
      {T, L, true, true, 0, 0, {0, -6, -10, 6}},   {T, L, true, true, 1, -1, {-10, 0, 10, -6}},
      {L, T, true, true, 1, -1, {-10, 0, 10, -6}}, {L, T, true, true, 0, 0, {0, -6, -10, 6}},
      {T, R, true, true, 0, 0, {0, -6, 10, 6}},    {T, R, true, true, -1, -1, {10, 0, -10, -6}},
      {R, T, true, true, 0, 0, {10, 0, -10, -6}},  {R, T, true, true, 1, 1, {0, -6, 10, 6}},
      {B, L, true, true, 0, 0, {0, 6, -10, -6}},   {B, L, true, true, 1, 1, {-10, 0, 10, 6}},
      {L, B, true, true, 0, 0, {-10, 0, 10, 6}},   {L, B, true, true, -1, -1, {0, 6, -10, -6}},
      {B, R, true, true, 0, 0, {0, 6, 10, -6}},    {B, R, true, true, -1, 1, {10, 0, -10, 6}},
      {R, B, true, true, 0, 0, {0, 6, 10, -6}},    {R, B, true, true, -1, 1, {10, 0, -10, 6}},
      {M, L, true, true, -1, 1, {0, 0, -10, 0}},   {M, L, true, true, 0, 1, {}},
      {L, M, true, true, 1, 1, {-10, 0, 10, 0}},   {L, M, true, true, 0, 1, {}},
      {M, R, true, true, 1, 1, {0, 0, 10, 0}},     {M, R, true, true, 0, 1, {}},
      {R, M, true, true, -1, 1, {10, 0, -10, 0}},  {R, M, true, true, 0, 1, {}},
      {M, B, true, true, 1, 1, {0, 0, 0, 6}},      {M, B, true, true, 1, 0, {}},
      {B, M, true, true, 1, -1, {0, 6, 0, -6}},    {B, M, true, true, 1, 0, {}},
      {M, T, true, true, 1, -1, {0, 0, 0, -6}},    {M, T, true, true, 1, 0, {}},
      {T, M, true, true, 1, 1, {0, -6, 0, 6}},     {T, M, true, true, 1, 0, {}},
      {M, M, true, true, 1, 1, {}},                {L, "topleft", true, true, 1, 1, {}},
      // Exactly one end glued.
      {T, "", true, false, 1, 1, {0, -6, 0, 6}},   {T, "", true, false, 1, 0, {}},
      {"", T, false, true, 1, -1, {0, 0, 0, -6}},  {"", T, false, true, 1, 1, {}},
      {L, "", true, false, 1, 1, {-10, 0, 10, 0}}, {"", L, false, true, -1, 1, {0, 0, -10, 0}},
      {R, "", true, false, -1, 1, {10, 0, -10, 0}}, {"", R, false, true, 1, 1, {0, 0, 10, 0}},
      {B, "", true, false, 1, -1, {0, 6, 0, -6}},  {"", B, false, true, 1, 1, {0, 0, 0, 6}},
      // The first side found decides even when its line sets nothing.
      {T, L, true, false, -1, -1, {}},
      {M, "", true, false, 1, 1, {}},              {L, R, false, false, 1, 1, {}},
  };
  for (const Row& r : rows) {
    // The excess is passed in directly instead of being measured from a route, so only the choice
    // of row and the signs are checked.
    BoxOffsets o = connectors::drawnBoxOffsets(RouteInput{"Step", r.w, r.h, r.sg, r.eg, r.s, r.e}, 10, 6);
    EXPECT_EQ(o, r.o) << r.s << "/" << r.e << " w " << r.w << " h " << r.h << " got " << o.x << "," << o.y << ","
                      << o.w << "," << o.h;
  }
}
