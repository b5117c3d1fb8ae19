#include "svg/PathRenderer.h"
#include "svg/SVGParser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace svg;

namespace {

struct Drawn {
  std::vector<std::string> commands;
  platform::Graphics g;
  std::unique_ptr<PathRenderer> r;
};

std::unique_ptr<Drawn> draw(const std::string& d) {
  auto out = std::make_unique<Drawn>();
  out->r = std::make_unique<PathRenderer>(SVGParser::parsePathData(d));
  out->r->render(out->g);
  out->commands = out->g.describe();
  return out;
}

void expectNear(const platform::GraphicsCommand& c, std::vector<double> args, double eps = 1e-4) {
  ASSERT_EQ(c.args.size(), args.size()) << c.toString();
  for (size_t i = 0; i < args.size(); ++i) EXPECT_NEAR(c.args[i], args[i], eps) << c.toString() << " arg " << i;
}

}  // namespace

TEST(PathRenderer, LinesMovesAndClosing) {
  struct Case {
    const char* d;
    std::vector<std::string> drawn;
    int subPaths;
  } cases[] = {
      {"M 0 0 10 0 10 10 Z", {"M 0 0", "L 10 0", "L 10 10", "L 0 0"}, 1},
      {"m 5 5 l 10 0", {"M 5 5", "L 15 5"}, 1},
      {"M 0 0 L 10 0 M 20 0 L 30 0", {"M 0 0", "L 10 0", "M 20 0", "L 30 0"}, 2},
      {"M 0 0 L 10 0 Z m 5 5 l 1 0", {"M 0 0", "L 10 0", "L 0 0", "M 5 5", "L 6 5"}, 2},
      {"M 0 0 H 10 V 5 h -3 v 2", {"M 0 0", "L 10 0", "L 10 5", "L 7 5", "L 7 7"}, 1},
      // An exponent's letter arrives as a command of its own and is skipped with its numbers.
      {"M 0 0 L 10 0 e 5 5 L 20 0", {"M 0 0", "L 10 0", "L 20 0"}, 1},
      // Numbers after Z have no effect; commands before the first move are dropped.
      {"L 3 3 M 1 1 L 2 2 Z 9 9", {"M 1 1", "L 2 2", "L 1 1"}, 1},
      {"M 0 0 L 5", {"M 0 0", "L 5 NaN"}, 1},
  };
  for (const Case& c : cases) {
    auto d = draw(c.d);
    EXPECT_EQ(d->commands, c.drawn) << c.d;
    EXPECT_EQ(d->r->numSubPaths(), c.subPaths) << c.d;
  }
}

TEST(PathRenderer, SmoothCurvesReflectOnlyAfterTheirOwnKind) {
  auto t = draw("M 0 0 Q 5 10 10 0 T 20 0");
  EXPECT_EQ(t->commands, (std::vector<std::string>{"M 0 0", "Q 5 10 10 0", "Q 15 -10 20 0"}));
  auto afterLine = draw("M 0 0 Q 5 10 10 0 L 12 0 T 20 0");
  EXPECT_EQ(afterLine->commands.back(), "Q 12 0 20 0");
  // S after a line takes the current point as its first control point: the cubic from
  // (10,0) with controls (10,0) and (20,10) to (30,0).
  auto s = draw("M 0 0 L 10 0 S 20 10 30 0");
  auto direct = draw("M 0 0 L 10 0 C 10 0 20 10 30 0");
  EXPECT_EQ(s->commands, direct->commands);
  // After a C the reflection of its second control point is used.
  auto cs = draw("M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0");
  auto cc = draw("M 0 0 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0");
  EXPECT_EQ(cs->commands, cc->commands);
  EXPECT_EQ(cs->r->lastC, (Point{20, -10}));
}

TEST(PathRenderer, CubicsBecomeQuadraticPieces) {
  auto c = draw("M 0 0 C 0 10 10 10 10 0");
  ASSERT_EQ(c->g.commands().size(), 3u);
  expectNear(c->g.commands()[1], {0, 7.5, 5, 7.5});
  expectNear(c->g.commands()[2], {10, 7.5, 10, 0});

  // Four points on a line: halved until each piece is at most two units long.
  auto straight = draw("M 0 0 C 10 0 20 0 30 0");
  ASSERT_EQ(straight->g.commands().size(), 17u);
  double x = 0;
  for (size_t i = 1; i < straight->g.commands().size(); ++i) {
    const auto& q = straight->g.commands()[i];
    EXPECT_EQ(q.op, platform::GraphicsCommand::Op::CurveTo);
    EXPECT_NEAR(q.args[2] - x, 1.875, 1e-9);
    x = q.args[2];
  }
  EXPECT_DOUBLE_EQ(x, 30);
  // The relative form draws the same.
  EXPECT_EQ(draw("M 0 0 c 0 10 10 10 10 0")->commands, c->commands);
}

TEST(PathRenderer, CubicHalvingIsBounded) {
  // Huge and non-finite points never meet the tolerance; the halving still ends.
  for (const char* d : {"M 0 0 C 1e300 0 0 1e300 -1e300 -1e300", "M 0 0 C 1e308 1e308 -1e308 1e308 1e308 -1e308",
                        "M 0 0 C 1e9 1e9 -1e9 1e9 0 0"}) {
    auto r = draw(d);
    EXPECT_LE(r->commands.size(), 1u + (1u << Bezier::maxDepth)) << d;
    EXPECT_GE(r->commands.size(), 2u) << d;
  }
  double nan = std::nan("");
  Bezier n({0, 0}, {nan, 0}, {0, 10}, {10, 0});
  EXPECT_LE(n.QPts.size(), 1u << Bezier::maxDepth);
  EXPECT_EQ(n.QPts.back().p, (Point{10, 0}));
  Bezier b({0, 0}, {1e300, 0}, {0, 1e300}, {-1e300, -1e300});
  EXPECT_EQ(b.QPts.back().p, (Point{-1e300, -1e300}));
}

TEST(PathRenderer, ArcsInCentreFormAsQuarterPieces) {
  auto a = draw("M 0 0 A 50 50 0 0 1 100 0");
  ASSERT_EQ(a->g.commands().size(), 5u);
  expectNear(a->g.commands()[1], {0, -20.7107, 14.6447, -35.3553});
  expectNear(a->g.commands()[4], {a->g.commands()[4].args[0], a->g.commands()[4].args[1], 100, 0});
  // Every piece lies on the circle about (50, 0) of radius 50.
  for (size_t i = 1; i < 5; ++i) {
    const auto& q = a->g.commands()[i];
    EXPECT_NEAR(std::hypot(q.args[2] - 50, q.args[3]), 50, 1e-9);
    EXPECT_LE(q.args[3], 1e-9);  // the sweep flag puts the arc on the negative y side
  }
  auto other = draw("M 0 0 A 50 50 0 0 0 100 0");
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(other->g.commands()[i].args[3], 0);

  // Radii too small for the end point grow to fit: the same arc.
  auto grown = draw("M 0 0 A 5 5 0 0 1 100 0");
  ASSERT_EQ(grown->g.commands().size(), a->g.commands().size());
  for (size_t i = 0; i < a->g.commands().size(); ++i) expectNear(grown->g.commands()[i], a->g.commands()[i].args);

  // The rescaler's example arc, relative.
  auto rel = draw("M 10 10 a 25 25 0 1 1 50 0");
  EXPECT_NEAR(rel->r->penX, 60, 1e-9);
  EXPECT_NEAR(rel->r->penY, 10, 1e-9);
}

TEST(PathRenderer, DegenerateArcsDrawNothingAndKeepThePen) {
  auto zero = draw("M 0 0 A 0 10 0 0 1 20 0 l 5 0");
  EXPECT_EQ(zero->commands, (std::vector<std::string>{"M 0 0", "L 5 0"}));
  auto same = draw("M 3 4 A 10 10 0 0 1 3 4 L 0 0");
  EXPECT_EQ(same->commands, (std::vector<std::string>{"M 3 4", "L 0 0"}));
  auto missing = draw("M 0 0 A 10 10 0 0 1");
  EXPECT_EQ(missing->commands, (std::vector<std::string>{"M 0 0"}));
}

TEST(PathRenderer, MatrixHelpersAppend) {
  platform::Matrix m;
  m.translate(10, 0);
  MatrixTransformer::rotateAroundInternalPoint(m, 99, 99, 90);
  Point p = m.transformPoint({1, 0});  // translated first, then turned: (11, 0) -> (0, 11)
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 11, 1e-12);
  platform::Matrix sx;
  MatrixTransformer::setSkewX(sx, 45);
  EXPECT_NEAR(sx.transformPoint({0, 2}).x, 2, 1e-12);
  platform::Matrix sy;
  MatrixTransformer::setSkewY(sy, 45);
  EXPECT_NEAR(sy.transformPoint({3, 0}).y, 3, 1e-12);
  EXPECT_FALSE(MathUtils::intersect2Lines({0, 0}, {0, 1}, {5, 1}, {5, 0}).has_value());
}
