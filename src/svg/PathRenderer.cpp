/*
 * Replays parsed path data on a graphics target using only moves, lines and quadratic curves. The
 * constructor cuts the commands into subpaths; renderSubPath splits each command's numbers into
 * groups and passes each group to a drawing method. Those methods share the pen position, the
 * subpath's first point, and the last control point with the kind of command that set it, so
 * commands must run in path order. Cubic curves are approximated by Bezier and arcs by
 * drawEllipticalArc, both as runs of quadratics.
 */
#include "svg/PathRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace svg {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRad = M_PI / 180;

// Tells how many numbers one repetition of a command takes. Zero marks a close, and -1 a letter
// that renderSubPath skips.
int groupSize(char c) {
  switch (c) {
    case 'M': case 'm': case 'L': case 'l': case 'T': case 't': return 2;
    case 'H': case 'h': case 'V': case 'v': return 1;
    case 'Q': case 'q': case 'S': case 's': return 4;
    case 'C': case 'c': return 6;
    case 'A': case 'a': return 7;
    case 'Z': case 'z': return 0;
    default: return -1;
  }
}

void append(platform::Matrix& m, const platform::Matrix& step) { m = m.concat(step); }

}  // namespace

// ---- MathUtils ---------------------------------------------------------------------------

Point MathUtils::ratioTo(const Point& a, const Point& b, double r) {
  // A ratio of 0 gives a and 1 gives b; it is not clamped. From 0 to 10, a ratio of 0.25 gives
  // 2.5.
  return {a.x + (b.x - a.x) * r, a.y + (b.y - a.y) * r};
}

Point MathUtils::midLine(const Point& a, const Point& b) { return ratioTo(a, b, 0.5); }

// Treats both pairs as endless lines and equates their slope forms, with a vertical line handled
// apart because it has no slope. (0,0)-(1,1) and (0,4)-(1,3) have slopes 1 and -1 and meet at
// (2,2). Only two vertical lines give nullopt; other parallels divide by zero and yield infinite
// or NaN coordinates, which approximate has to handle.
std::optional<Point> MathUtils::intersect2Lines(const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
  double dx1 = p2.x - p1.x;
  double dx2 = p3.x - p4.x;
  if (dx1 == 0 && dx2 == 0) return std::nullopt;
  double m1 = (p2.y - p1.y) / dx1;
  double m2 = (p3.y - p4.y) / dx2;
  if (dx1 == 0) return Point{p1.x, m2 * (p1.x - p4.x) + p4.y};
  if (dx2 == 0) return Point{p4.x, m1 * (p4.x - p1.x) + p1.y};
  double x = (-m2 * p4.x + p4.y + m1 * p1.x - p1.y) / (m1 - m2);
  return Point{x, m1 * (x - p1.x) + p1.y};
}

// Cuts the curve at its middle parameter by repeated midpoints. For x values 0, 0, 8, 8 the halves
// are 0, 0, 2, 4 and 4, 6, 8, 8; both contain the same middle point, so no gap opens between them.
MathUtils::Halves MathUtils::bezierSplit(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
  Point m01 = midLine(p0, p1), m12 = midLine(p1, p2), m23 = midLine(p2, p3);
  Point m012 = midLine(m01, m12), m123 = midLine(m12, m23);
  Point mid = midLine(m012, m123);
  return {p0, m01, m012, mid, mid, m123, m23, p3};
}

// ---- MatrixTransformer -------------------------------------------------------------------

void MatrixTransformer::rotateAroundInternalPoint(platform::Matrix& m, double, double, double angle) {
  double r = angle * kRad;
  append(m, {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0});
}

void MatrixTransformer::rotateAroundExternalPoint(platform::Matrix& m, double x, double y, double angle) {
  rotateAroundInternalPoint(m, x, y, angle);
}

// The skew is concatenated onto what m already holds, so a second call adds a second skew. At 45
// degrees the tangent is 1.
void MatrixTransformer::setSkewX(platform::Matrix& m, double angle) { append(m, {1, 0, std::tan(angle * kRad), 1, 0, 0}); }
void MatrixTransformer::setSkewY(platform::Matrix& m, double angle) { append(m, {1, std::tan(angle * kRad), 0, 1, 0, 0}); }

// ---- Bezier ------------------------------------------------------------------------------

Bezier::Bezier(const Point& start, const Point& control1, const Point& control2, const Point& end)
    : p1(start), c1(control1), c2(control2), p2(end) {
  approximate(p1, c1, c2, p2, 0);
}

// Tries one quadratic whose control point is where the end tangents a-b and c-d cross, and halves
// the cubic when that is not close enough. Each piece stores only its control and end point; it
// starts where the piece before it ended.
void Bezier::approximate(const Point& a, const Point& b, const Point& c, const Point& d, int depth) {
  std::optional<Point> i = MathUtils::intersect2Lines(a, b, c, d);
  bool crossing = i && !std::isnan(i->x) && !std::isnan(i->y);
  if (crossing) {
    // The bracket is eight times the gap between the middle of the quadratic and that of the
    // cubic, so a factor of 0.1 yields 0.8 of the gap. For x values 0, 0, 4, 8 and a crossing at 0
    // the middles are 2 and 2.5, and dx is -0.4. An infinite crossing fails the test below and
    // leads to a split.
    double dx = (a.x + d.x + 4 * i->x - 3 * (b.x + c.x)) * 0.1;
    double dy = (a.y + d.y + 4 * i->y - 3 * (b.y + c.y)) * 0.1;
    if (dx * dx + dy * dy <= tolerance * tolerance) {
      QPts.push_back({*i, d});
      return;
    }
  } else {
    // Without a usable crossing the chord's midpoint serves as control point, which draws a
    // straight piece. It is accepted once half the chord is within the tolerance.
    Point m = MathUtils::midLine(a, d);
    if (Point::distance(a, m) <= tolerance) {
      QPts.push_back({m, d});
      return;
    }
  }
  // Each level can double the number of pieces, so this limit bounds both the recursion and the
  // size of QPts.
  if (depth >= maxDepth) {
    // Curves that never meet the tolerance (huge or non-finite points) end here.
    QPts.push_back({crossing && std::isfinite(i->x) && std::isfinite(i->y) ? *i : MathUtils::midLine(a, d), d});
    return;
  }
  MathUtils::Halves h = MathUtils::bezierSplit(a, b, c, d);
  // The first half must be finished before the second, as QPts is drawn in the order it is filled.
  approximate(h.a0, h.a1, h.a2, h.a3, depth + 1);
  approximate(h.b0, h.b1, h.b2, h.b3, depth + 1);
}

// ---- PathRenderer ------------------------------------------------------------------------

PathRenderer::PathRenderer(const std::vector<PathCommand>& commands) {
  for (const PathCommand& c : commands) {
    bool move = c.type == "M" || c.type == "m";
    // Only a move opens a subpath, so commands that follow a close without a new move stay in the
    // same one.
    if (move) subPaths.emplace_back();
    // Commands before the first move are dropped: they have no start point.
    if (!subPaths.empty()) subPaths.back().push_back(c);
  }
}

void PathRenderer::render(platform::Graphics& g) {
  // The pen carries over from one subpath to the next: one that opens with a relative move is
  // placed from where the previous one ended.
  for (int i = 0; i < numSubPaths(); ++i) renderSubPath(g, i);
}

void PathRenderer::renderSubPath(platform::Graphics& g, int index) {
  target = &g;
  if (index < 0 || index >= numSubPaths()) return;
  for (const PathCommand& cmd : subPaths[static_cast<size_t>(index)]) {
    char c = cmd.type.empty() ? '\0' : cmd.type[0];
    int n = groupSize(c);
    if (n < 0) continue;  // not a path command: skipped with its numbers
    if (n == 0) {
      closePath();
      continue;
    }
    const std::vector<double>& a = cmd.args;
    // One letter may carry several groups: L with 10 20 30 40 draws two lines. Further groups of a
    // move are drawn as lines, and a command without numbers draws nothing.
    for (size_t start = 0, group = 0; start < a.size(); start += static_cast<size_t>(n), ++group) {
      auto v = [&](int k) {
        size_t i = start + static_cast<size_t>(k);
        // When the last group is cut short, its missing numbers read as NaN instead of running
        // past the end of args.
        return i < a.size() ? a[i] : kNaN;
      };
      switch (c) {
        case 'M': group == 0 ? moveToAbs(v(0), v(1)) : lineToAbs(v(0), v(1)); break;
        case 'm': group == 0 ? moveToRel(v(0), v(1)) : lineToRel(v(0), v(1)); break;
        case 'L': lineToAbs(v(0), v(1)); break;
        case 'l': lineToRel(v(0), v(1)); break;
        case 'H': lineToHorizontalAbs(v(0)); break;
        case 'h': lineToHorizontalRel(v(0)); break;
        case 'V': lineToVerticalAbs(v(0)); break;
        case 'v': lineToVerticalRel(v(0)); break;
        case 'Q': curveToQuadraticAbs(v(0), v(1), v(2), v(3)); break;
        case 'q': curveToQuadraticRel(v(0), v(1), v(2), v(3)); break;
        case 'T': curveToQuadraticSmoothAbs(v(0), v(1)); break;
        case 't': curveToQuadraticSmoothRel(v(0), v(1)); break;
        case 'C': cubicCurveToAbs(v(0), v(1), v(2), v(3), v(4), v(5)); break;
        case 'c': cubicCurveToRel(v(0), v(1), v(2), v(3), v(4), v(5)); break;
        case 'S': curveToCubicSmoothAbs(v(0), v(1), v(2), v(3)); break;
        case 's': curveToCubicSmoothRel(v(0), v(1), v(2), v(3)); break;
        case 'A': arcAbs(v(0), v(1), v(2), v(3) != 0, v(4) != 0, v(5), v(6)); break;
        case 'a': arcRel(v(0), v(1), v(2), v(3) != 0, v(4) != 0, v(5), v(6)); break;
        default: break;
      }
    }
  }
}

void PathRenderer::moveToAbs(double x, double y) {
  if (target) target->moveTo(x, y);
  penX = x;
  penY = y;
  // Remembered for closePath, which returns here.
  first = {x, y};
  last_ = Last::Other;
}
void PathRenderer::moveToRel(double x, double y) { moveToAbs(penX + x, penY + y); }

void PathRenderer::lineToAbs(double x, double y) {
  if (target) target->lineTo(x, y);
  penX = x;
  penY = y;
  last_ = Last::Other;
}
void PathRenderer::lineToRel(double x, double y) { lineToAbs(penX + x, penY + y); }
void PathRenderer::lineToHorizontalAbs(double x) { lineToAbs(x, penY); }
void PathRenderer::lineToHorizontalRel(double x) { lineToAbs(penX + x, penY); }
void PathRenderer::lineToVerticalAbs(double y) { lineToAbs(penX, y); }
void PathRenderer::lineToVerticalRel(double y) { lineToAbs(penX, penY + y); }

void PathRenderer::curveToQuadraticAbs(double cx, double cy, double x, double y) {
  if (target) target->curveTo(cx, cy, x, y);
  // Smooth curves come through here too, so in a run of them each mirrors the control point worked
  // out for the one before.
  lastC = Point{cx, cy};
  penX = x;
  penY = y;
  last_ = Last::Quadratic;
}
void PathRenderer::curveToQuadraticRel(double cx, double cy, double x, double y) {
  // Control and end point are both measured from the pen as it stood before the command.
  curveToQuadraticAbs(penX + cx, penY + cy, penX + x, penY + y);
}

void PathRenderer::curveToQuadraticSmoothAbs(double x, double y) {
  Point c{penX, penY};
  // Mirrors the last control point through the pen so that the curve goes on in the same
  // direction: pen (10,0) and control (6,4) give (14,-4). After anything but a quadratic the
  // control point is the pen itself.
  if (last_ == Last::Quadratic && lastC) c = {2 * penX - lastC->x, 2 * penY - lastC->y};
  curveToQuadraticAbs(c.x, c.y, x, y);
}
void PathRenderer::curveToQuadraticSmoothRel(double x, double y) { curveToQuadraticSmoothAbs(penX + x, penY + y); }

void PathRenderer::cubicCurveToAbs(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  Bezier b({penX, penY}, {c1x, c1y}, {c2x, c2y}, {x, y});
  cubeToBezier(b);
  // Keeps the cubic's own second control point, not one from its quadratic pieces, because a
  // following smooth cubic mirrors this one.
  lastC = Point{c2x, c2y};
  penX = x;
  penY = y;
  last_ = Last::Cubic;
}
void PathRenderer::cubicCurveToRel(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  cubicCurveToAbs(penX + c1x, penY + c1y, penX + c2x, penY + c2y, penX + x, penY + y);
}

void PathRenderer::curveToCubicSmoothAbs(double c2x, double c2y, double x, double y) {
  Point c1{penX, penY};
  if (last_ == Last::Cubic && lastC) c1 = {2 * penX - lastC->x, 2 * penY - lastC->y};
  cubicCurveToAbs(c1.x, c1.y, c2x, c2y, x, y);
}
void PathRenderer::curveToCubicSmoothRel(double c2x, double c2y, double x, double y) {
  curveToCubicSmoothAbs(penX + c2x, penY + c2y, penX + x, penY + y);
}

void PathRenderer::cubeToBezier(const Bezier& bezier) {
  for (const Bezier::QuadPiece& q : bezier.QPts) {
    if (target) target->curveTo(q.c.x, q.c.y, q.p.x, q.p.y);
    penX = q.p.x;
    penY = q.p.y;
  }
}

// Finds the ellipse's centre from the two end points, then the start angle and the signed extent
// in degrees. From (10,0) to (0,10) with radii 10, no large arc and sweep set, q is 1, the centre
// (0,0), the start angle 0 and the extent 90.
void PathRenderer::arcAbs(double rx, double ry, double angle, bool largeArc, bool sweep, double x2, double y2) {
  last_ = Last::Other;
  double x1 = penX, y1 = penY;
  double phi = angle * kRad;
  double cs = std::cos(phi), sn = std::sin(phi);
  // Half the chord, turned back by the rotation below so that the ellipse's axes line up with the
  // coordinate axes.
  double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
  double xp = cs * dx + sn * dy;
  double yp = -sn * dx + cs * dy;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  double lambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
  // Radii too short to span the end points grow in proportion until they just do: radii of 5 over
  // a distance of 20 give lambda 4 and become 10.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  // Two ellipses pass through both points; the flags choose between their centres. In the example
  // above, clearing sweep moves the centre to (10,10).
  double sign = largeArc == sweep ? -1 : 1;
  double q = (rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp) / (rx * rx * yp * yp + ry * ry * xp * xp);
  // After the radii have grown q should be zero, and rounding may leave it slightly negative,
  // which sqrt would turn into NaN.
  if (q < 0) q = 0;
  double k = sign * std::sqrt(q);
  double cxp = k * (rx * yp / ry);
  double cyp = -k * (ry * xp / rx);
  double cx = (x1 + x2) / 2 + cs * cxp - sn * cyp;
  double cy = (y1 + y2) / 2 + sn * cxp + cs * cyp;
  // The start (u) and end (v) as seen from the centre, scaled to a unit circle so that plain
  // angles can be taken.
  double ux = (xp - cxp) / rx, uy = (yp - cyp) / ry;
  double vx = (-xp - cxp) / rx, vy = (-yp - cyp) / ry;
  // Rounding can put the cosines a hair outside [-1, 1]; acos would then give no angle.
  auto safeAcos = [](double v) { return std::isfinite(v) ? std::acos(std::clamp(v, -1.0, 1.0)) : kNaN; };
  double theta1 = safeAcos(ux / std::hypot(ux, uy)) / kRad;
  if (uy < 0) theta1 = -theta1;
  double extent = safeAcos((ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy))) / kRad;
  // acos gives only 0 to 180 degrees, so the cross product supplies the direction of the turn.
  if (ux * vy - uy * vx < 0) extent = -extent;
  // Sweep asks for a positive extent and its absence for a negative one; 90 without sweep becomes
  // -270.
  if (!sweep && extent > 0) extent -= 360;
  else if (sweep && extent < 0) extent += 360;
  drawEllipticalArc(cx, cy, theta1, extent, rx, ry, angle);
}

void PathRenderer::arcRel(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y) {
  // Only the end point is relative to the pen; radii, angle and flags pass through unchanged.
  arcAbs(rx, ry, angle, largeArc, sweep, penX + x, penY + y);
}

void PathRenderer::drawEllipticalArc(double cx, double cy, double startAngle, double extent, double rx, double ry,
                                     double rotation) {
  // Slices span at most 45 degrees, so a full turn needs eight; an extent of 100 gives three of
  // about 33.3.
  double pieces = std::ceil(std::fabs(extent) / 45);
  // An arc that ends where it starts arrives with a NaN extent, draws nothing and leaves the pen
  // in place.
  if (!(pieces > 0) || !std::isfinite(pieces)) return;
  int n = static_cast<int>(std::min(pieces, 8.0));
  double delta = extent / n;
  double phi = rotation * kRad;
  double cs = std::cos(phi), sn = std::sin(phi);
  // Each control point lies where the tangents at the slice's ends meet, at the middle angle and
  // outside the ellipse by 1 / half. For a 45 degree slice half is about 0.924, so a radius of 10
  // becomes about 10.8.
  double half = std::cos(delta / 2 * kRad);
  double theta = startAngle;
  for (int i = 0; i < n; ++i) {
    theta += delta;
    double mu = (theta - delta / 2) * kRad;
    double t = theta * kRad;
    double ctrlX = cx + (rx * std::cos(mu) * cs - ry * std::sin(mu) * sn) / half;
    double ctrlY = cy + (rx * std::cos(mu) * sn + ry * std::sin(mu) * cs) / half;
    double endX = cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn;
    double endY = cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs;
    if (target) target->curveTo(ctrlX, ctrlY, endX, endY);
    penX = endX;
    penY = endY;
  }
}

void PathRenderer::closePath() {
  if (target) target->lineTo(first.x, first.y);
  // Relative commands after a close are measured from the subpath's first point.
  penX = first.x;
  penY = first.y;
  last_ = Last::Other;
}

}  // namespace svg
