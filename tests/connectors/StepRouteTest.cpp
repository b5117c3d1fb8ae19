// Step route choice and step paths: every template, every row and branch of the choice
// tables, the ties and end swaps, and the rules for ends glued in the middle.

#include "connectors/ConnectorRouter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using connectors::BoxOffsets;
using connectors::ConnectorRouter;
using connectors::Point;
using connectors::RouteInput;

namespace {

// The points written in a path of M and L commands.
std::vector<Point> pathPoints(const std::string& d) {
  std::istringstream in(d);
  std::vector<Point> pts;
  std::string cmd;
  while (in >> cmd) {
    Point p;
    in >> p.x >> p.y;
    pts.push_back(p);
  }
  return pts;
}

struct StepCase {
  const char* name;
  const char* start;  // glue position of the start ("" for none)
  const char* end;
  bool startGlued;
  bool endGlued;
  double w, h;
  int templ;
  const char* path;
  double length;
  Point label;
  BoxOffsets box;
  const char* startDir = "";  // expected arrow directions ("" = not set by the choice)
  const char* endDir = "";
};

RouteInput input(const StepCase& c) {
  RouteInput in;
  in.kind = "Step";
  in.w = c.w;
  in.h = c.h;
  in.startGlued = c.startGlued;
  in.endGlued = c.endGlued;
  in.gluePositionStart = c.start;
  in.gluePositionEnd = c.end;
  return in;
}

const char* const L = "left";
const char* const R = "right";
const char* const T = "topcenter";
const char* const B = "bottomcenter";
const char* const M = "middlecenter";

const StepCase kCases[] = {
    // Both glued: row 1, bottom by bottom, upper end first.
    {"BB_down", B, B, true, true, 100, 50, 3, "M 0 0 L 0 70 L 100 70 L 100 50", 190, {25, 70}, {0, 0, 0, 20}},
    {"BB_up", B, B, true, true, 100, -50, 3, "M 100 -50 L 100 20 L 0 20 L 0 0", 190, {75, 20}, {0, 20, 0, -20}},
    {"BB_level", B, B, true, true, 100, 0, 3, "M 0 0 L 0 20 L 100 20 L 100 0", 140, {50, 20}, {0, 0, 0, 20}},
    // Row 2, top by top.
    {"TT_down", T, T, true, true, 100, 50, 5, "M 0 0 L 0 -20 L 100 -20 L 100 50", 190, {75, -20}, {0, -20, 0, 20}},
    {"TT_up", T, T, true, true, 100, -50, 5, "M 100 -50 L 100 -70 L 0 -70 L 0 0", 190, {25, -70}, {0, 0, 0, -20}},
    // Row 3, left by left, left end first.
    {"LL_right", L, L, true, true, 100, 50, 6, "M 0 0 L -20 0 L -20 50 L 100 50", 190, {5, 50}, {-20, 0, 20, 0}},
    {"LL_left", L, L, true, true, -100, 50, 6, "M -100 50 L -120 50 L -120 0 L 0 0", 190, {-95, 0}, {0, 0, -20, 0}},
    // Row 4, right by right.
    {"RR_right", R, R, true, true, 100, 50, 4, "M 0 0 L 120 0 L 120 50 L 100 50", 190, {95, 0}, {0, 0, 20, 0}},
    {"RR_left", R, R, true, true, -100, 50, 4, "M -100 50 L 20 50 L 20 0 L 0 0", 190, {-5, 50}, {20, 0, -20, 0}},
    // Row 5, middle by middle: the default route and both directions.
    {"MM_a", M, M, true, true, -30, 40, 0, "M 0 0 L -30 0 L -30 40", 70, {-30, 5}, {}, "toLeft", "toTop"},
    {"MM_b", M, M, true, true, 30, -40, 0, "M 0 0 L 30 0 L 30 -40", 70, {30, -5}, {}, "toRight", "toBottom"},
    // Row 6, left and right: the loops 7 and 8 within the tolerance of 40, else 9.
    {"LR_7", L, R, true, true, 200, 100, 7, "M 0 0 L -20 0 L -20 50 L 220 50 L 220 100 L 200 100", 380, {100, 50},
     {-20, 0, 40, 0}},
    {"LR_8", L, R, true, true, 200, -100, 8, "M 0 0 L -20 0 L -20 -50 L 220 -50 L 220 -100 L 200 -100", 380,
     {100, -50}, {-20, 0, 40, 0}},
    {"RL_9", R, L, true, true, 200, 100, 9, "M 200 100 L 100 100 L 100 0 L 0 0", 300, {100, 50}, {}},
    {"LR_tolerance_40", L, R, true, true, -40, 10, 7, "M 0 0 L -20 0 L -20 5 L -20 5 L -20 10 L -40 10", 50,
     {-20, 5}, {}},
    {"LR_tolerance_41", L, R, true, true, -41, 10, 9, "M 0 0 L -20.5 0 L -20.5 10 L -41 10", 51, {-20.5, 5}, {}},
    {"LR_tie_level", L, R, true, true, -40, 0, 7, "M 0 0 L -20 0 L -20 0 L -20 0 L -20 0 L -40 0", 40, {-20, 0},
     {}},
    {"RL_9_fraction", R, L, true, true, 41, 50, 9, "M 41 50 L 20.5 50 L 20.5 0 L 0 0", 91, {20.5, 25}, {}},
    // Row 7, top and bottom.
    {"TB_10", T, B, true, true, 100, 0, 10, "M 0 0 L 0 -20 L 50 -20 L 50 20 L 100 20 L 100 0", 180, {50, 0},
     {0, 20, 0, -40}},
    {"TB_11", T, B, true, true, -100, 0, 11, "M 0 0 L 0 -20 L -50 -20 L -50 20 L -100 20 L -100 0", 180, {-50, 0},
     {0, 20, 0, -40}},
    {"TB_12", T, B, true, true, 50, -100, 12, "M 0 0 L 0 -50 L 50 -50 L 50 -100", 150, {25, -50}, {}},
    {"TB_tie_40", T, B, true, true, 0, -40, 10, "M 0 0 L 0 -20 L 0 -20 L 0 -20 L 0 -20 L 0 -40", 40, {0, -20}, {}},
    {"TB_41", T, B, true, true, 0, -41, 12, "M 0 0 L 0 -20.5 L 0 -20.5 L 0 -41", 41, {0, -20.5}, {}},
    {"BT_10", B, T, true, true, -250, 21, 10, "M -250 21 L -250 1 L -125 1 L -125 20 L 0 20 L 0 0", 309,
     {-125, 10.5}, {}},
    {"TB_12_vertical", B, T, true, true, 0, 100, 12, "M 0 100 L 0 50 L 0 50 L 0 0", 100, {0, 50}, {}},
    // Row 8, top and left.
    {"TL_13", T, L, true, true, 100, 100, 13, "M 0 0 L 0 -20 L 50 -20 L 50 100 L 100 100", 240, {50, 30},
     {0, -20, 0, 20}},
    {"TL_14", T, L, true, true, -100, -100, 14, "M 0 0 L 0 -50 L -120 -50 L -120 -100 L -100 -100", 240,
     {-70, -50}, {0, 0, -20, 0}},
    {"LT_15", L, T, true, true, 100, -100, 15, "M 100 -100 L 100 -120 L -20 -120 L -20 0 L 0 0", 280,
     {-20, -120}, {-20, 0, 20, -20}},
    {"TL_1", T, L, true, true, 100, -100, 1, "M 0 0 L 0 -100 L 100 -100", 200, {0, -100}, {}},
    // Row 9, top and right.
    {"TR_16", T, R, true, true, 100, 100, 16, "M 0 0 L 0 -20 L 120 -20 L 120 100 L 100 100", 280, {120, -20},
     {0, -20, 20, 20}},
    {"TR_17", T, R, true, true, 100, -100, 17, "M 0 0 L 0 -50 L 120 -50 L 120 -100 L 100 -100", 240, {70, -50},
     {0, 0, 20, 0}},
    {"RT_18", R, T, true, true, 100, -100, 18, "M 100 -100 L 100 -120 L 50 -120 L 50 0 L 0 0", 240, {50, -70},
     {0, 0, 0, -20}},
    {"TR_1", T, R, true, true, -100, -100, 1, "M 0 0 L 0 -100 L -100 -100", 200, {0, -100}, {}},
    // Row 10, bottom and left.
    {"BL_19", B, L, true, true, -100, -100, 19, "M 0 0 L 0 20 L -120 20 L -120 -100 L -100 -100", 280,
     {-120, 20}, {0, 20, -20, -20}},
    {"BL_20", B, L, true, true, 100, -100, 20, "M 0 0 L 0 20 L 50 20 L 50 -100 L 100 -100", 240, {50, -30},
     {0, 20, 0, -20}},
    {"LB_21", L, B, true, true, 100, -100, 21, "M 100 -100 L 100 -50 L -20 -50 L -20 0 L 0 0", 240, {30, -50},
     {-20, 0, 20, 0}},
    {"BL_1", B, L, true, true, 100, 100, 1, "M 0 0 L 0 100 L 100 100", 200, {0, 100}, {}},
    // Row 11, bottom and right.
    {"BR_22", B, R, true, true, 100, 100, 22, "M 0 0 L 0 50 L 120 50 L 120 100 L 100 100", 240, {70, 50},
     {0, 0, 20, 0}},
    {"BR_23", B, R, true, true, 100, -100, 23, "M 0 0 L 0 20 L 120 20 L 120 -100 L 100 -100", 280, {120, 20},
     {0, 20, 20, -20}},
    {"RB_24", R, B, true, true, 100, 100, 24, "M 100 100 L 100 120 L 50 120 L 50 0 L 0 0", 240, {50, 70},
     {0, 0, 0, 20}},
    {"BR_1", B, R, true, true, -100, 100, 1, "M 0 0 L 0 100 L -100 100", 200, {0, 100}, {}},
    // Row 12, middle and left.
    {"ML_1", M, L, true, true, 100, 50, 1, "M 0 0 L 0 50 L 100 50", 150, {25, 50}, {}, "toBottom"},
    {"ML_25", M, L, true, true, -100, 50, 25, "M 0 0 L -120 0 L -120 50 L -100 50", 190, {-95, 0},
     {0, 0, -20, 0}, "toLeft"},
    {"LM_25", L, M, true, true, 100, 50, 25, "M 100 50 L -20 50 L -20 0 L 0 0", 190, {5, 50}, {-20, 0, 20, 0}, "",
     "toLeft"},
    {"LM_1_up", L, M, true, true, -100, -50, 1, "M -100 -50 L -100 0 L 0 0", 150, {-75, 0}, {}, "",
     "toBottom"},
    // Row 13, middle and right.
    {"MR_1", M, R, true, true, -100, 50, 1, "M 0 0 L 0 50 L -100 50", 150, {-25, 50}, {}, "toBottom"},
    {"MR_4", M, R, true, true, 100, 50, 4, "M 0 0 L 120 0 L 120 50 L 100 50", 190, {95, 0}, {0, 0, 20, 0},
     "toRight"},
    {"RM_1", R, M, true, true, 100, -50, 1, "M 100 -50 L 100 0 L 0 0", 150, {75, 0}, {}, "", "toBottom"},
    // Row 14, middle and bottom.
    {"MB_2", M, B, true, true, 100, -50, 2, "M 0 0 L 100 0 L 100 -50", 150, {75, 0}, {}, "toRight"},
    {"MB_3", M, B, true, true, 100, 50, 3, "M 0 0 L 0 70 L 100 70 L 100 50", 190, {25, 70}, {0, 0, 0, 20},
     "toBottom"},
    {"BM_3", B, M, true, true, -100, -50, 3, "M -100 -50 L -100 20 L 0 20 L 0 0", 190, {-75, 20},
     {0, 20, 0, -20}, "", "toBottom"},
    // Row 15, middle and top.
    {"MT_2", M, T, true, true, 50, 60, 2, "M 0 0 L 50 0 L 50 60", 110, {50, 5}, {}, "toRight"},
    {"MT_2_left", M, T, true, true, -50, 60, 2, "M 0 0 L -50 0 L -50 60", 110, {-50, 5}, {}, "toLeft"},
    {"MT_26", M, T, true, true, 100, -50, 26, "M 0 0 L 0 -70 L 100 -70 L 100 -50", 190, {25, -70},
     {0, 0, 0, -20}, "toTop"},
    {"TM_26", T, M, true, true, 100, 50, 26, "M 100 50 L 100 -20 L 0 -20 L 0 0", 190, {75, -20},
     {0, -20, 0, 20}, "", "toTop"},
    // Any other pair: no template.
    {"pair_empty_side", "", L, true, true, 100, 50, 0, "M 0 0 L 100 0 L 100 50", 150, {75, 0}, {}},
    {"pair_unknown_side", "topleft", R, true, true, 100, 50, 0, "M 0 0 L 100 0 L 100 50", 150, {75, 0}, {}},
    // Exactly one end glued.
    {"one_T_start_5", T, "", true, false, 100, 50, 5, "M 0 0 L 0 -20 L 100 -20 L 100 50", 190, {75, -20},
     {0, -20, 0, 20}},
    {"one_T_start_1", T, "", true, false, 100, -50, 1, "M 0 0 L 0 -50 L 100 -50", 150, {25, -50}, {}},
    {"one_T_end_1", "", T, false, true, 100, 50, 1, "M 100 50 L 100 0 L 0 0", 150, {75, 0}, {}},
    {"one_L_start_6", L, "", true, false, 100, 50, 6, "M 0 0 L -20 0 L -20 50 L 100 50", 190, {5, 50},
     {-20, 0, 20, 0}},
    {"one_L_start_2", L, "", true, false, -100, 50, 2, "M 0 0 L -100 0 L -100 50", 150, {-75, 0}, {}},
    {"one_R_start_2", R, "", true, false, 100, 50, 2, "M 0 0 L 100 0 L 100 50", 150, {75, 0}, {}},
    {"one_R_start_4_swapped", R, "", true, false, -100, 50, 4, "M -100 50 L 20 50 L 20 0 L 0 0", 190, {-5, 50},
     {20, 0, -20, 0}},
    {"one_R_end_4_swapped", "", R, false, true, 100, 50, 4, "M 0 0 L 120 0 L 120 50 L 100 50", 190, {95, 0},
     {0, 0, 20, 0}},
    {"one_B_start_1", B, "", true, false, 100, 50, 1, "M 0 0 L 0 50 L 100 50", 150, {25, 50}, {}},
    {"one_B_start_3_swapped", B, "", true, false, 100, -50, 3, "M 100 -50 L 100 20 L 0 20 L 0 0", 190, {75, 20},
     {0, 20, 0, -20}},
    {"one_M_start", M, "", true, false, 100, 50, 0, "M 0 0 L 100 0 L 100 50", 150, {75, 0}, {}, "toRight"},
    {"one_M_start_left", M, "", true, false, -100, 50, 0, "M 0 0 L -100 0 L -100 50", 150, {-75, 0}, {},
     "toLeft"},
    {"one_M_end_down", "", M, false, true, 100, 50, 0, "M 0 0 L 100 0 L 100 50", 150, {75, 0}, {}, "", "toTop"},
    {"one_M_end_up", "", M, false, true, 100, -50, 0, "M 0 0 L 100 0 L 100 -50", 150, {75, 0}, {}, "",
     "toBottom"},
    // The order of the one-end table decides before the start-before-end rule.
    {"one_order_top_first", L, T, true, false, 100, 50, 1, "M 100 50 L 100 0 L 0 0", 150, {75, 0}, {}},
    // Neither glued.
    {"free", L, R, false, false, -30, 40, 0, "M 0 0 L -30 0 L -30 40", 70, {-30, 5}, {}},
    {"free_zero", "", "", false, false, 0, 0, 0, "M 0 0 L 0 0 L 0 0", 0, {0, 0}, {}},
};

class StepRoute : public ::testing::TestWithParam<StepCase> {};

}  // namespace

TEST_P(StepRoute, PathPointsLengthLabelAndBox) {
  const StepCase& c = GetParam();
  ConnectorRouter r;
  RouteInput in = input(c);
  std::string d = r.route(in);
  EXPECT_EQ(d, c.path);
  EXPECT_EQ(r.stepTemplate, c.templ);
  ASSERT_TRUE(r.stepPoints.has_value());
  EXPECT_EQ(*r.stepPoints, pathPoints(c.path));
  EXPECT_DOUBLE_EQ(r.stepLength, c.length);

  connectors::RouteDrawing dr = r.drawing("Step", c.w, c.h);
  ASSERT_TRUE(dr.drawn);
  EXPECT_EQ(dr.points, *r.stepPoints);
  EXPECT_DOUBLE_EQ(dr.labelCenter.x, c.label.x);
  EXPECT_DOUBLE_EQ(dr.labelCenter.y, c.label.y);

  double ex = 0, ey = 0;
  connectors::routeExcess(dr.points, c.w, c.h, ex, ey);
  EXPECT_EQ(connectors::drawnBoxOffsets(in, ex, ey), c.box)
      << "ex " << ex << " ey " << ey << " got " << connectors::drawnBoxOffsets(in, ex, ey).x << ","
      << connectors::drawnBoxOffsets(in, ex, ey).y << "," << connectors::drawnBoxOffsets(in, ex, ey).w << ","
      << connectors::drawnBoxOffsets(in, ex, ey).h;

  EXPECT_EQ(r.startArrowPosition, c.startDir);
  EXPECT_EQ(r.endArrowPosition, c.endDir);
}

INSTANTIATE_TEST_SUITE_P(Choice, StepRoute, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Every template built directly from its corner table, with points that keep all corners
// apart (A = (10, 30), B = (110, 80), w = 100, h = 50: W = 50, H = 25).
TEST(StepPath, EveryTemplateCorners) {
  const Point A{10, 30}, Bp{110, 80};
  const char* expected[27] = {
      "M 0 0 L 100 0 L 100 50",  // no template: the default route, A and B unused
      "M 10 30 L 10 80 L 110 80",
      "M 10 30 L 110 30 L 110 80",
      "M 10 30 L 10 100 L 110 100 L 110 80",
      "M 10 30 L 130 30 L 130 80 L 110 80",
      "M 10 30 L 10 10 L 110 10 L 110 80",
      "M 10 30 L -10 30 L -10 80 L 110 80",
      "M 10 30 L -10 30 L -10 55 L 130 55 L 130 80 L 110 80",
      "M 10 30 L -10 30 L -10 5 L 130 5 L 130 80 L 110 80",
      "M 10 30 L -40 30 L -40 80 L 110 80",
      "M 10 30 L 10 10 L 60 10 L 60 100 L 110 100 L 110 80",
      "M 10 30 L 10 10 L -40 10 L -40 100 L 110 100 L 110 80",
      "M 10 30 L 10 5 L 110 5 L 110 80",
      "M 10 30 L 10 10 L 60 10 L 60 80 L 110 80",
      "M 10 30 L 10 5 L 90 5 L 90 80 L 110 80",
      "M 10 30 L 10 10 L 90 10 L 90 80 L 110 80",
      "M 10 30 L 10 10 L 130 10 L 130 80 L 110 80",
      "M 10 30 L 10 5 L 130 5 L 130 80 L 110 80",
      "M 10 30 L 10 10 L -40 10 L -40 80 L 110 80",
      "M 10 30 L 10 50 L 90 50 L 90 80 L 110 80",
      "M 10 30 L 10 50 L 60 50 L 60 80 L 110 80",
      "M 10 30 L 10 55 L 90 55 L 90 80 L 110 80",
      "M 10 30 L 10 55 L 130 55 L 130 80 L 110 80",
      "M 10 30 L 10 50 L 130 50 L 130 80 L 110 80",
      "M 10 30 L 10 50 L -40 50 L -40 80 L 110 80",
      "M 10 30 L 90 30 L 90 80 L 110 80",
      "M 10 30 L 10 60 L 110 60 L 110 80",
  };
  for (int t = 0; t <= 26; ++t) {
    ConnectorRouter r;
    std::string d = r.stepPath(100, 50, A, Bp, connectors::stepTemplateName(t));
    EXPECT_EQ(d, expected[t]) << "template " << t;
    EXPECT_EQ(*r.stepPoints, pathPoints(expected[t])) << "template " << t;
    double len = 0;
    auto pts = pathPoints(expected[t]);
    for (size_t i = 1; i < pts.size(); ++i) len += std::abs(pts[i].x - pts[i - 1].x) + std::abs(pts[i].y - pts[i - 1].y);
    EXPECT_DOUBLE_EQ(r.stepLength, len) << "template " << t;
  }
}

TEST(StepPath, UnknownIdentifierGivesDefaultRoute) {
  ConnectorRouter r;
  for (const char* id : {"", "stepConnectorType0", "stepConnectorType27", "stepConnectorType07", "curveConnectorType1",
                         "stepConnectorType1x"}) {
    EXPECT_EQ(r.stepPath(-30, 40, Point{5, 5}, Point{9, 9}, id), "M 0 0 L -30 0 L -30 40") << id;
    EXPECT_EQ(r.stepPoints->size(), 3u);
    EXPECT_DOUBLE_EQ(r.stepLength, 70);
  }
}

TEST(StepPath, TemplateOneWithZeroLengthLeg) {
  ConnectorRouter r;
  EXPECT_EQ(r.stepPath(80, 0, Point{0, 0}, Point{80, 0}, "stepConnectorType1"), "M 0 0 L 0 0 L 80 0");
  EXPECT_EQ(r.stepPoints->size(), 3u);
  EXPECT_DOUBLE_EQ(r.stepLength, 80);
  EXPECT_EQ(r.drawing("Step", 80, 0).labelCenter, (Point{40, 0}));
}

TEST(StepRouteChoice, NullIdCountsAsFree) {
  EXPECT_FALSE(connectors::isGluedId(""));
  EXPECT_FALSE(connectors::isGluedId("null"));
  EXPECT_TRUE(connectors::isGluedId("s1"));
}

TEST(StepRouteChoice, DirectionsOutsideMiddleRowsStayUnchanged) {
  ConnectorRouter r;
  r.startArrowPosition = "toTop";
  r.endArrowPosition = "toLeft";
  RouteInput in{"Step", 200, 100, true, true, "left", "right"};
  r.route(in);
  EXPECT_EQ(r.startArrowPosition, "toTop");
  EXPECT_EQ(r.endArrowPosition, "toLeft");
}

TEST(StepRouteChoice, MiddleDirectionsFallToLastAlternativeOnZero) {
  struct Case {
    const char* s;
    const char* e;
    double w, h;
    const char* startDir;
    const char* endDir;
  } cases[] = {
      {M, L, 10, -5, "toTop", ""},   {M, L, 0, 5, "toLeft", ""},     {L, M, -10, 5, "", "toTop"},
      {L, M, 0, -5, "", "toLeft"},   {M, R, -10, -5, "toTop", ""},   {M, R, -10, 0, "toRight", ""},
      {R, M, 10, 5, "", "toTop"},    {R, M, 10, 0, "", "toRight"},   {M, B, -10, -5, "toLeft", ""},
      {M, B, 0, -5, "toBottom", ""}, {B, M, -10, 5, "", "toRight"},  {B, M, 10, 5, "", "toLeft"},
      {B, M, 10, 0, "", "toBottom"}, {M, T, -10, 5, "toLeft", ""},   {M, T, 10, 0, "toTop", ""},
      {T, M, 10, -5, "", "toLeft"},  {T, M, -10, -5, "", "toRight"}, {T, M, 0, -5, "", "toTop"},
      {M, M, 0, 0, "toRight", "toTop"},
  };
  for (const Case& c : cases) {
    ConnectorRouter r;
    r.route(RouteInput{"Step", c.w, c.h, true, true, c.s, c.e});
    EXPECT_EQ(r.startArrowPosition, c.startDir) << c.s << "/" << c.e << " " << c.w << "," << c.h;
    EXPECT_EQ(r.endArrowPosition, c.endDir) << c.s << "/" << c.e << " " << c.w << "," << c.h;
  }
}
