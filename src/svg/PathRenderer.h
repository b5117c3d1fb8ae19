#pragma once

// Draws parsed path data with move, line and quadratic-curve primitives only: cubic curves
// are approximated by quadratic pieces within a tolerance, elliptical arcs are converted to
// centre form and drawn as quadratic pieces of at most 45 degrees.

#include "platform/Graphics.h"
#include "platform/Matrix.h"
#include "svg/PathCommand.h"

#include <optional>
#include <vector>

namespace svg {

using platform::Point;

struct MathUtils {
  static Point ratioTo(const Point& a, const Point& b, double r);
  static Point midLine(const Point& a, const Point& b);
  // The crossing of the line through p1 and p2 with the line through p4 and p3; none when
  // both lines are vertical.
  static std::optional<Point> intersect2Lines(const Point& p1, const Point& p2, const Point& p3, const Point& p4);
  struct Halves {
    Point a0, a1, a2, a3, b0, b1, b2, b3;
  };
  static Halves bezierSplit(const Point& p0, const Point& p1, const Point& p2, const Point& p3);
};

struct MatrixTransformer {
  // Both append a rotation about the origin; the point given has no effect.
  static void rotateAroundInternalPoint(platform::Matrix& m, double x, double y, double angleDegrees);
  static void rotateAroundExternalPoint(platform::Matrix& m, double x, double y, double angleDegrees);
  static void setSkewX(platform::Matrix& m, double angleDegrees);
  static void setSkewY(platform::Matrix& m, double angleDegrees);
};

// One cubic curve and its quadratic approximation.
class Bezier {
 public:
  struct QuadPiece {
    Point c;
    Point p;
  };
  static constexpr double tolerance = 1;
  // Halving stops at this depth whatever the deviation, so that curves with huge or
  // non-finite points still end; at depth 12 a piece spans 1/4096 of the curve.
  static constexpr int maxDepth = 12;

  Bezier(const Point& start, const Point& control1, const Point& control2, const Point& end);

  Point p1, c1, c2, p2;
  std::vector<QuadPiece> QPts;

 private:
  void approximate(const Point& a, const Point& b, const Point& c, const Point& d, int depth);
};

class PathRenderer {
 public:
  explicit PathRenderer(const std::vector<PathCommand>& commands);

  int numSubPaths() const { return static_cast<int>(subPaths.size()); }
  void render(platform::Graphics& target);
  void renderSubPath(platform::Graphics& target, int index);

  void moveToAbs(double x, double y);
  void moveToRel(double x, double y);
  void lineToAbs(double x, double y);
  void lineToRel(double x, double y);
  void lineToHorizontalAbs(double x);
  void lineToHorizontalRel(double x);
  void lineToVerticalAbs(double y);
  void lineToVerticalRel(double y);
  void curveToQuadraticAbs(double cx, double cy, double x, double y);
  void curveToQuadraticRel(double cx, double cy, double x, double y);
  void curveToQuadraticSmoothAbs(double x, double y);
  void curveToQuadraticSmoothRel(double x, double y);
  void cubicCurveToAbs(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void cubicCurveToRel(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void curveToCubicSmoothAbs(double c2x, double c2y, double x, double y);
  void curveToCubicSmoothRel(double c2x, double c2y, double x, double y);
  void arcAbs(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y);
  void arcRel(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y);
  void closePath();
  void cubeToBezier(const Bezier& bezier);
  void drawEllipticalArc(double cx, double cy, double startAngle, double extent, double rx, double ry,
                         double rotation);

  std::vector<std::vector<PathCommand>> subPaths;
  platform::Graphics* target = nullptr;
  double penX = 0, penY = 0;
  Point first;
  std::optional<Point> lastC;

 private:
  enum class Last { Other, Quadratic, Cubic };
  Last last_ = Last::Other;
};

}  // namespace svg
