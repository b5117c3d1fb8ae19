// Direction codes, the distance and the choice of the winner, on code sequences.

#include "GestureTestSupport.h"

#include "model/KVDiagramModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

using gesture_test::codes;
using gesture_test::runs;
using view::MouseGesture;

namespace {

struct Recogniser : ::testing::Test {
  gesture_test::Zone zone;
  MouseGesture g{zone};
};

struct Built : Recogniser {
  void SetUp() override { ASSERT_GT(view::addBuiltInGestures(g), 0); }
};

// ---- Direction codes -----------------------------------------------------------------

TEST_F(Recogniser, StepDirectionCodes) {
  struct Case {
    int dx, dy, code;
  } cases[] = {
      {10, 0, 0},   {0, 10, 2},   {-10, 0, 4},  {0, -10, 6},    {10, 10, 1},   {10, -10, 7},
      {-10, 10, 3}, {-10, -10, 5}, {20, 9, 0},  {20, 10, 1},    {100, -41, 0}, {100, -42, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(g.directionCode(c.dx, c.dy), c.code) << c.dx << "," << c.dy;
}

// The sectors are unequal: even codes span 13 hundredths of a turn, odd ones 12. Points
// just inside both sides of every edge (in degrees, clockwise from "right") prove it.
TEST_F(Recogniser, SectorEdges) {
  const double edges[] = {-22.5, 24.3, 67.5, 114.3, 157.5, 204.3, 247.5, 294.3};
  for (int code = 0; code < 8; ++code) {
    for (double off : {0.15, -0.15}) {
      const double deg = edges[code] + off;
      const int expected = off > 0 ? code : (code + 7) % 8;
      const double rad = deg * std::numbers::pi / 180;
      const int dx = static_cast<int>(std::lround(10000 * std::cos(rad)));
      const int dy = static_cast<int>(std::lround(10000 * std::sin(rad)));
      EXPECT_EQ(g.directionCode(dx, dy), expected) << deg << " degrees";
    }
  }
  std::array<int, 8> width{};
  for (auto c : g.anglesMap()) ++width[std::size_t(c)];
  EXPECT_EQ(width, (std::array<int, 8>{13, 12, 13, 12, 13, 12, 13, 12}));
  EXPECT_TRUE(std::is_sorted(g.anglesMap().begin(), g.anglesMap().end()));
  EXPECT_DOUBLE_EQ(g.sectorRad(), std::numbers::pi / 4);
}

// ---- Distance ------------------------------------------------------------------------

TEST(GestureDistance, DifAngleCountsTheShorterWay) {
  EXPECT_EQ(MouseGesture::difAngle(0, 0), 0);
  EXPECT_EQ(MouseGesture::difAngle(0, 1), 1);
  EXPECT_EQ(MouseGesture::difAngle(0, 4), 4);
  EXPECT_EQ(MouseGesture::difAngle(0, 5), 3);
  EXPECT_EQ(MouseGesture::difAngle(7, 0), 1);
  EXPECT_EQ(MouseGesture::difAngle(1, 6), 3);
  EXPECT_EQ(MouseGesture::difAngle(6, 1), 3);
}

TEST(GestureDistance, WarpedPath) {
  struct Case {
    const char* templ;
    MouseGesture::Codes moves;
    int distance;
  } cases[] = {
      {"0", runs({{0, 4}}), 0},                            // a run aligns with one code
      {"0642", runs({{0, 4}, {6, 4}, {4, 4}, {2, 4}}), 0},
      {"0301", runs({{0, 4}, {3, 4}, {0, 5}}), 1},         // the last code has no own step
      {"67124", runs({{7, 4}, {1, 4}, {4, 4}}), 2},
      {"0", runs({{4, 5}}), 20},
      {"0", codes("44444" "1"), 21},
      {"0", {}, MouseGesture::IMPOSSIBLE},                 // no step: only the border
      {"0246", codes("0123456"), 3},
      {"023467", codes("0123456"), 3},
  };
  for (const Case& c : cases) {
    gesture_test::Zone zone;
    MouseGesture g(zone);
    ASSERT_TRUE(g.addGesture("x", c.templ));
    EXPECT_EQ(MouseGesture::costLeven(g.gestures()[0].moves, c.moves), c.distance) << c.templ;
  }
}

// The table filled cell by cell, straight from its definition, against the recogniser's
// two-row form with its early stop, over the whole built-in library.
int referenceCost(const MouseGesture::Codes& a, const MouseGesture::Codes& b) {
  if (a[0] == MouseGesture::TAP_MARK) return b.empty() ? 0 : MouseGesture::IMPOSSIBLE;
  std::vector<std::vector<int>> w(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t j = 1; j <= b.size(); ++j) w[0][j] = MouseGesture::IMPOSSIBLE;
  for (std::size_t i = 1; i <= a.size(); ++i) w[i][0] = MouseGesture::IMPOSSIBLE;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j)
      w[i][j] = std::min({w[i - 1][j], w[i][j - 1], w[i - 1][j - 1]}) + MouseGesture::difAngle(a[i - 1], b[j - 1]);
  return w[a.size()][b.size()];
}

TEST_F(Built, MatchingAgreesWithTheFullTable) {
  std::mt19937 rng(7);
  int matched = 0;
  for (int round = 0; round < 400; ++round) {
    // Runs of codes that mostly turn by a sector or two, as a finger does.
    MouseGesture::Codes moves;
    int code = int(rng() % 8);
    const int segments = int(rng() % 9);
    for (int s = 0; s < segments; ++s) {
      code = (code + int(rng() % 5) - 2 + 8) % 8;
      for (int k = int(rng() % 6) + 1; k > 0; --k) moves.push_back(std::int8_t(code));
    }
    int best = -1, bestIndex = -1;
    for (std::size_t k = 0; k < g.gestures().size(); ++k) {
      const int c = referenceCost(g.gestures()[k].moves, moves);
      ASSERT_EQ(MouseGesture::costLeven(g.gestures()[k].moves, moves), c);
      if (c <= 20 && (best < 0 || c < best)) best = c, bestIndex = int(k);
    }
    const MouseGesture::Match m = g.matchGesture(moves);
    ASSERT_EQ(m.matched, bestIndex >= 0) << round;
    if (m.matched) {
      ++matched;
      EXPECT_EQ(m.index, bestIndex) << round;
      EXPECT_EQ(int(m.fiability), best) << round;
    }
  }
  EXPECT_GT(matched, 100);  // the sample reaches winners, not only misses
  EXPECT_LT(matched, 390);
}

// ---- Choosing the winner -------------------------------------------------------------

TEST_F(Built, BuiltInExamples) {
  struct Case {
    MouseGesture::Codes moves;
    const char* label;
    unsigned fiability;
  } cases[] = {
      {runs({{0, 4}}), "CONNECTOR", 0},
      {runs({{0, 4}, {6, 4}, {4, 4}, {2, 4}}), "RECTANGLE", 0},
      {runs({{4, 4}, {6, 4}, {0, 4}, {2, 4}}), "RECTANGLE", 0},
      {codes("44556677001122334"), "ELLIPSE", 0},
      {runs({{0, 4}, {3, 4}, {0, 5}}), "Z", 1},
      {runs({{7, 4}, {1, 4}, {4, 4}}), "TRIANGLE", 2},
      // Rectangle outlines once also listed as connector strokes now stay rectangles.
      {codes("641210"), "RECTANGLE", 0},
      {codes("06742"), "RECTANGLE", 0},
      // Clockwise rectangles from the top-left corner: a flick up-right at the end, a
      // rounded corner, diagonal corners all round.
      {codes("02467"), "RECTANGLE", 1},
      {codes("0223446"), "RECTANGLE", 1},
      {codes("01234567"), "RECTANGLE", 2},
      {codes("71351"), "DIAMOND", 0},
  };
  for (const auto& c : cases) {
    const MouseGesture::Match m = g.matchGesture(c.moves);
    ASSERT_TRUE(m.matched) << c.label;
    EXPECT_EQ(m.datas.toText(), c.label);
    EXPECT_EQ(m.fiability, c.fiability) << c.label;
  }
}

TEST_F(Recogniser, TwentyWinsTwentyOneDoesNot) {
  g.addGesture("LEFT-OF-RIGHT", "0");
  const MouseGesture::Match at20 = g.matchGesture(runs({{4, 5}}));
  EXPECT_TRUE(at20.matched);
  EXPECT_EQ(at20.fiability, 20u);
  EXPECT_FALSE(g.matchGesture(codes("444441")).matched);
}

TEST_F(Recogniser, FirstRegisteredWinsATie) {
  g.addGesture("A", "02");
  g.addGesture("B", "20");  // the same distance to a lone "1"
  g.addGesture("C", "2");   // nearer still, registered last
  EXPECT_EQ(g.matchGesture(codes("1")).datas.toText(), "C");
  EXPECT_EQ(g.matchGesture(codes("1")).fiability, 1u);
  EXPECT_EQ(g.matchGesture(codes("11")).datas.toText(), "A");    // all three at 2
  EXPECT_EQ(g.matchGesture(codes("11")).fiability, 2u);
  EXPECT_EQ(g.matchGesture(codes("012")).datas.toText(), "A");   // A: 1, B: 5, C: 3

  gesture_test::Zone zone2;
  MouseGesture tie(zone2);
  tie.addGesture("first", "0");
  tie.addGesture("second", "0");
  tie.addGesture("third", "00");
  const MouseGesture::Match m = tie.matchGesture(codes("000"));
  EXPECT_EQ(m.datas.toText(), "first");
  EXPECT_EQ(m.index, 0);
}

TEST_F(Recogniser, CandidatesAboveTwentyNeverBlockALaterWinner) {
  g.addGesture("FAR", "4");   // 25: a candidate, never a winner
  g.addGesture("NEAR", "7");  // 5
  const MouseGesture::Match m = g.matchGesture(codes("00000"));
  ASSERT_TRUE(m.matched);
  EXPECT_EQ(m.datas.toText(), "NEAR");
  EXPECT_EQ(m.fiability, 5u);
}

TEST_F(Built, OneStringUnderTwoLabelsGoesToTheFirstListed) {
  // "01" stands under "CONNECTOR" and under "Z"; "CONNECTOR" is listed first.
  EXPECT_EQ(g.matchGesture(codes("01")).datas.toText(), "CONNECTOR");
}

TEST_F(Built, TapsMatchOnlyTapTemplates) {
  EXPECT_FALSE(g.matchGesture({}).matched);  // no built-in template is a tap
  g.addGesture("TAP", ".");
  const MouseGesture::Match tap = g.matchGesture({});
  ASSERT_TRUE(tap.matched);
  EXPECT_EQ(tap.datas.toText(), "TAP");
  EXPECT_EQ(tap.fiability, 0u);
  EXPECT_EQ(MouseGesture::costLeven(g.gestures().back().moves, codes("0")), MouseGesture::IMPOSSIBLE);
  EXPECT_EQ(g.matchGesture(runs({{0, 4}})).datas.toText(), "CONNECTOR");
}

TEST_F(Recogniser, MalformedTemplatesAreRefused) {
  for (const char* bad : {"", "8", "0a1", "0.", " 0", "..", "-1"}) EXPECT_FALSE(g.addGesture("x", bad)) << bad;
  EXPECT_TRUE(g.gestures().empty());
  EXPECT_TRUE(g.addGesture("ok", "01234567"));
  EXPECT_TRUE(g.addGesture("tap", "."));
  EXPECT_TRUE(g.addGesture("tap-ish", ".0"));  // the mark makes it a tap template
  EXPECT_EQ(g.matchGesture({}).datas.toText(), "tap");
}

}  // namespace
