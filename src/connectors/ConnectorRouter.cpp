/*
 * Turns a connector's size and glue positions into SVG path text and keeps the geometry needed to
 * draw it. The start sits at (0, 0), the end at (w, h), and y grows downwards. For steps and
 * curves a first stage compares the two ends and picks a numbered template, and a second stage
 * (stepPath, curvePath) places its points. These points and the angles stay in the
 * ConnectorRouter, so drawing yields a step or a bent curve only after that route was built.
 * routeExcess measures how far points reach beyond the ends, and drawnBoxOffsets turns such an
 * excess into changes of the box.
 */
#include "connectors/ConnectorRouter.h"

#include "model/constants/KVDiagramConstants.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace connectors {

namespace {

using K = model::KVDiagramConstants;

// These return references to the constants themselves, not copies: stepControlPoints compares the
// addresses of the results to tell the sides apart.
const std::string& GL() { return K::GLUE_POSITION_LEFT; }
const std::string& GR() { return K::GLUE_POSITION_RIGHT; }
const std::string& GT() { return K::GLUE_POSITION_TOP_CENTER; }
const std::string& GB() { return K::GLUE_POSITION_BOTTOM_CENTER; }
const std::string& GM() { return K::GLUE_POSITION_MIDDLE_CENTER; }

const std::string kEmpty;

// Indexed by template number, with an empty name in slot 0 so that no offset is needed. Only
// pointers are stored, and the array is built on the first call.
const std::array<const std::string*, 27>& stepNames() {
  static const std::array<const std::string*, 27> names = {
      &kEmpty,
      &K::STEP_CONNECTOR_TYPE1,  &K::STEP_CONNECTOR_TYPE2,  &K::STEP_CONNECTOR_TYPE3,  &K::STEP_CONNECTOR_TYPE4,
      &K::STEP_CONNECTOR_TYPE5,  &K::STEP_CONNECTOR_TYPE6,  &K::STEP_CONNECTOR_TYPE7,  &K::STEP_CONNECTOR_TYPE8,
      &K::STEP_CONNECTOR_TYPE9,  &K::STEP_CONNECTOR_TYPE10, &K::STEP_CONNECTOR_TYPE11, &K::STEP_CONNECTOR_TYPE12,
      &K::STEP_CONNECTOR_TYPE13, &K::STEP_CONNECTOR_TYPE14, &K::STEP_CONNECTOR_TYPE15, &K::STEP_CONNECTOR_TYPE16,
      &K::STEP_CONNECTOR_TYPE17, &K::STEP_CONNECTOR_TYPE18, &K::STEP_CONNECTOR_TYPE19, &K::STEP_CONNECTOR_TYPE20,
      &K::STEP_CONNECTOR_TYPE21, &K::STEP_CONNECTOR_TYPE22, &K::STEP_CONNECTOR_TYPE23, &K::STEP_CONNECTOR_TYPE24,
      &K::STEP_CONNECTOR_TYPE25, &K::STEP_CONNECTOR_TYPE26};
  return names;
}

// Slot 2 has a name, but curvePath has no control points for it and draws a straight line.
const std::array<const std::string*, 16>& curveNames() {
  static const std::array<const std::string*, 16> names = {
      &kEmpty,
      &K::CURVE_CONNECTOR_TYPE1,  &K::CURVE_CONNECTOR_TYPE2,  &K::CURVE_CONNECTOR_TYPE3,  &K::CURVE_CONNECTOR_TYPE4,
      &K::CURVE_CONNECTOR_TYPE5,  &K::CURVE_CONNECTOR_TYPE6,  &K::CURVE_CONNECTOR_TYPE7,  &K::CURVE_CONNECTOR_TYPE8,
      &K::CURVE_CONNECTOR_TYPE9,  &K::CURVE_CONNECTOR_TYPE10, &K::CURVE_CONNECTOR_TYPE11, &K::CURVE_CONNECTOR_TYPE12,
      &K::CURVE_CONNECTOR_TYPE13, &K::CURVE_CONNECTOR_TYPE14, &K::CURVE_CONNECTOR_TYPE15};
  return names;
}

// The number after a fixed prefix, when the identifier is exactly prefix + 1..max.
int templateNumber(const std::string& id, std::string_view prefix, int max) {
  // One or two digits may follow the prefix. With max 26 a suffix of 7 gives 7, while 07, 27 and
  // 7a give 0. stepPath and curvePath receive a name made from the chosen number and parse it back
  // here, so the constants must spell the prefix plus their number, or the default route is drawn.
  if (id.size() <= prefix.size() || id.size() > prefix.size() + 2) return 0;
  if (id.compare(0, prefix.size(), prefix) != 0) return 0;
  int n = 0;
  for (size_t i = prefix.size(); i < id.size(); ++i) {
    char c = id[i];
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  if (id[prefix.size()] == '0') return 0;  // no leading zeros
  return n >= 1 && n <= max ? n : 0;
}

void appendNumber(std::string& out, double v) { out += platform::formatNumber(v); }

// Angle between (w, h) and the positive x axis, from 0 to 180. The sign of h is lost and the
// callers bring it back. They also handle w = h = 0 beforehand, which would divide zero by zero
// here.
double acosDegrees(double w, double h) {
  double d = std::sqrt(w * w + h * h);
  // Squaring can overflow for huge sizes where hypot does not. The clamp below keeps a ratio
  // rounded past 1 from making acos return NaN.
  if (!std::isfinite(d)) d = std::hypot(w, h);
  double ratio = std::clamp(w / d, -1.0, 1.0);
  return std::acos(ratio) * 180 / std::numbers::pi;
}

}  // namespace

bool isGluedId(const std::string& shapeId) { return !shapeId.empty() && shapeId != "null"; }

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

std::string getMovePath(double x, double y) {
  std::string s = "M ";
  appendNumber(s, x);
  s += ' ';
  appendNumber(s, y);
  return s;
}

std::string getLinePath(double x, double y) {
  std::string s = " L ";
  appendNumber(s, x);
  s += ' ';
  appendNumber(s, y);
  return s;
}

// Gives the same angle as endAngle from calculateAngle: with w = 10 and h = 10, acosDegrees is 45
// and the result 225. Only a zero size differs, with NaN here and 180 there.
double getAngle(double w, double h) {
  if (w == 0 && h == 0) return ConnectorRouter::NaN;
  double a = acosDegrees(w, h);
  return h > 0 ? 180 + a : 180 - a;
}

const std::string& stepTemplateName(int number) {
  return number >= 1 && number <= 26 ? *stepNames()[static_cast<size_t>(number)] : kEmpty;
}
const std::string& curveTemplateName(int number) {
  return number >= 1 && number <= 15 ? *curveNames()[static_cast<size_t>(number)] : kEmpty;
}
int stepTemplateNumber(const std::string& identifier) { return templateNumber(identifier, "stepConnectorType", 26); }
int curveTemplateNumber(const std::string& identifier) {
  return templateNumber(identifier, "curveConnectorType", 15);
}

// ---------------------------------------------------------------------------------------
// Dispatcher

std::string ConnectorRouter::route(const RouteInput& in) {
  if (in.kind == KIND_STEP) return stepControlPoints(in);
  if (in.kind == KIND_CURVE) return curveControlPoints(in);
  // An unknown kind is routed as a straight line. This leaves the stored step points and curve
  // anchors as they were.
  return straightPath(in.w, in.h);
}

std::string ConnectorRouter::straightPath(double w, double h) {
  calculateAngle(w, h);
  return getMovePath(0, 0) + getLinePath(w, h);
}

void ConnectorRouter::calculateAngle(double w, double h) {
  // A zero size takes the angles that a line to the right gets below, where a = 0 leads to 360 and
  // 180.
  if (w == 0 && h == 0) {
    startAngle = 360;
    endAngle = 180;
    return;
  }
  double a = acosDegrees(w, h);
  // Degrees clockwise on screen, each looking from its end along the line. For w = 10 and h = 10
  // they are 45 and 225, for w = 10 and h = -10 they are 315 and 135.
  if (h > 0) {
    startAngle = a;
    endAngle = startAngle + 180;
  } else {
    startAngle = 360 - a;
    endAngle = startAngle - 180;
  }
}

// ---------------------------------------------------------------------------------------
// Step route choice

void ConnectorRouter::setMiddleCenterDirections(const RouteInput& in) {
  const double w = in.w, h = in.h;
  const std::string& gs = in.gluePositionStart;
  const std::string& ge = in.gluePositionEnd;
  auto pick = [](bool c1, const std::string& d1, bool c2, const std::string& d2, const std::string& otherwise) {
    return c1 ? d1 : (c2 ? d2 : otherwise);
  };
  const std::string &toL = K::ARROW_TO_LEFT, &toR = K::ARROW_TO_RIGHT, &toT = K::ARROW_TO_TOP,
                    &toB = K::ARROW_TO_BOTTOM;

  // Sets a direction only for an end glued in the middle. It is the way the route leaves that end,
  // so these tests have to agree with the templates that stepControlPoints picks for the same
  // signs of w and h.
  if (in.startGlued && in.endGlued) {
    if (gs == GM() && ge == GM()) {
      // Two middle ends get the default route, so the start leaves sideways and the end is met
      // from above or below.
      startArrowPosition = w < 0 ? toL : toR;
      endArrowPosition = h < 0 ? toB : toT;
    } else if (gs == GM() && ge == GL()) {
      // With w = 60 and h = 40 template 1 goes down from the middle first, hence toB. With w < 0
      // template 25 runs left past the end, hence toL.
      startArrowPosition = pick(w > 0 && h > 0, toB, w > 0 && h < 0, toT, toL);
    } else if (gs == GL() && ge == GM()) {
      endArrowPosition = pick(w < 0 && h > 0, toT, w < 0 && h < 0, toB, toL);
    } else if (gs == GM() && ge == GR()) {
      startArrowPosition = pick(w < 0 && h > 0, toB, w < 0 && h < 0, toT, toR);
    } else if (gs == GR() && ge == GM()) {
      endArrowPosition = pick(w > 0 && h < 0, toB, w > 0 && h > 0, toT, toR);
    } else if (gs == GM() && ge == GB()) {
      startArrowPosition = pick(w > 0 && h < 0, toR, w < 0 && h < 0, toL, toB);
    } else if (gs == GB() && ge == GM()) {
      endArrowPosition = pick(w < 0 && h > 0, toR, w > 0 && h > 0, toL, toB);
    } else if (gs == GM() && ge == GT()) {
      startArrowPosition = pick(w > 0 && h > 0, toR, w < 0 && h > 0, toL, toT);
    } else if (gs == GT() && ge == GM()) {
      endArrowPosition = pick(w > 0 && h < 0, toL, w < 0 && h < 0, toR, toT);
    }
  }
}

std::string ConnectorRouter::stepControlPoints(const RouteInput& in) {
  const double w = in.w, h = in.h;
  const Point S{0, 0}, E{w, h};
  const std::string& gs = in.gluePositionStart;
  const std::string& ge = in.gluePositionEnd;

  // The page is only zoomed by a positive factor and panned, so ordering the ends on screen
  // is the sign test on h (upper end first) or w (left end first); ties keep the start first.
  auto upperFirst = [&] { return h < 0 ? std::pair{E, S} : std::pair{S, E}; };
  auto leftFirst = [&] { return w < 0 ? std::pair{E, S} : std::pair{S, E}; };
  // A is the end at `side`, B the other one.
  auto endAt = [&](const std::string& side) { return gs == side ? std::pair{S, E} : std::pair{E, S}; };

  // t stays 0 when no rule matches, and the default route is drawn then. A and B are the points a
  // template is measured from; A need not be the connector's start.
  int t = 0;
  std::optional<Point> A, B;
  auto take = [&](std::pair<Point, Point> p) {
    A = p.first;
    B = p.second;
  };

  if (in.startGlued && in.endGlued) {
    auto is = [&](const std::string& a, const std::string& b) { return gs == a && ge == b; };
    auto either = [&](const std::string& a, const std::string& b) { return is(a, b) || is(b, a); };
    // For the same side twice, A is the upper or left end, because templates 5 and 6 measure their
    // outer run from A while 3 and 4 measure it from B. That way the run passes beyond both ends.
    if (is(GB(), GB())) {
      take(upperFirst());
      t = 3;
    } else if (is(GT(), GT())) {
      take(upperFirst());
      t = 5;
    } else if (is(GL(), GL())) {
      take(leftFirst());
      t = 6;
    } else if (is(GR(), GR())) {
      take(leftFirst());
      t = 4;
    } else if (is(GM(), GM())) {
      setMiddleCenterDirections(in);
    } else if (either(GL(), GR())) {
      take(endAt(GL()));
      // A is the left-glued end and B the right-glued one. Unless A lies more than 40 to the right
      // of B, the line loops round both ends (7 with A above, 8 with A below); otherwise it runs
      // through the gap between them (9).
      if (A->x - B->x <= 40 && A->y <= B->y) t = 7;
      else if (A->x - B->x <= 40 && A->y >= B->y) t = 8;
      else t = 9;
    } else if (either(GT(), GB())) {
      take(endAt(GT()));
      if (A->x <= B->x && A->y - B->y <= 40) t = 10;
      else if (A->x >= B->x && A->y - B->y <= 40) t = 11;
      else t = 12;
    } else if (either(GT(), GL())) {
      take(endAt(GT()));
      // The four quadrants of A against B are tested in order, so on a tie the first match wins.
      // In the last one a single corner is enough: A = (0, 50) and B = (80, 0) give the points (0,
      // 50), (0, 0), (80, 0). The next three pairs of sides follow this pattern.
      if (A->x <= B->x && A->y <= B->y) t = 13;
      else if (A->x >= B->x && A->y >= B->y) t = 14;
      else if (A->x >= B->x && A->y <= B->y) t = 15;
      else t = 1;
    } else if (either(GT(), GR())) {
      take(endAt(GT()));
      if (A->x <= B->x && A->y <= B->y) t = 16;
      else if (A->x <= B->x && A->y >= B->y) t = 17;
      else if (A->x >= B->x && A->y <= B->y) t = 18;
      else t = 1;
    } else if (either(GB(), GL())) {
      take(endAt(GB()));
      if (A->x >= B->x && A->y >= B->y) t = 19;
      else if (A->x <= B->x && A->y >= B->y) t = 20;
      else if (A->x >= B->x && A->y <= B->y) t = 21;
      else t = 1;
    } else if (either(GB(), GR())) {
      take(endAt(GB()));
      if (A->x <= B->x && A->y <= B->y) t = 22;
      else if (A->x <= B->x && A->y >= B->y) t = 23;
      else if (A->x >= B->x && A->y >= B->y) t = 24;
      else t = 1;
    } else if (either(GM(), GL())) {
      take(endAt(GM()));
      // One corner is enough when the glued side of B faces A; otherwise template 25 runs past B
      // and comes back to it from the left.
      t = A->x <= B->x ? 1 : 25;
      setMiddleCenterDirections(in);
    } else if (either(GM(), GR())) {
      take(endAt(GM()));
      t = A->x >= B->x ? 1 : 4;
      setMiddleCenterDirections(in);
    } else if (either(GM(), GB())) {
      take(endAt(GM()));
      t = A->y >= B->y ? 2 : 3;
      setMiddleCenterDirections(in);
    } else if (either(GM(), GT())) {
      take(endAt(GM()));
      t = A->y <= B->y ? 2 : 26;
      setMiddleCenterDirections(in);
    }
  } else if (in.startGlued || in.endGlued) {
    // With one glued end the position strings, not the glued flags, decide which end becomes A.
    // The first side in this order that either end names is used.
    const std::string* order[] = {&GT(), &GL(), &GR(), &GB(), &GM()};
    for (const std::string* side : order) {
      bool atStart = gs == *side;
      if (!atStart && ge != *side) continue;
      take(atStart ? std::pair{S, E} : std::pair{E, S});
      if (side == &GT()) {
        t = A->y <= B->y ? 5 : 1;
      } else if (side == &GL()) {
        t = A->x <= B->x ? 6 : 2;
      } else if (side == &GR()) {
        if (A->x <= B->x) {
          t = 2;
        } else {
          // Templates 4 and 3 place the outer run relative to B, so the ends are swapped to make
          // the glued one B. A start glued on the right and an end at (-60, 40) give a run at x =
          // 0 + STEP_STUB.
          t = 4;
          std::swap(A, B);
        }
      } else if (side == &GB()) {
        if (A->y <= B->y) {
          t = 1;
        } else {
          t = 3;
          std::swap(A, B);
        }
      } else {
        // A middle end facing a free one gets the default route. Its first leg is horizontal and
        // its last vertical, so a middle start looks left or right and a middle end up or down.
        if (atStart) startArrowPosition = w > 0 ? K::ARROW_TO_RIGHT : K::ARROW_TO_LEFT;
        else endArrowPosition = h > 0 ? K::ARROW_TO_TOP : K::ARROW_TO_BOTTOM;
        A.reset();
        B.reset();
      }
      break;
    }
  }
  if (t == 0) {
    A.reset();
    B.reset();
  }
  return stepPath(w, h, A, B, stepTemplateName(t));
}

// ---------------------------------------------------------------------------------------
// Step route builder

std::string ConnectorRouter::stepPath(double w, double h, const std::optional<Point>& a,
                                      const std::optional<Point>& b, const std::string& templateId) {
  const double s = STEP_STUB;
  const double W = std::abs(w) / 2, H = std::abs(h) / 2;
  // Without both points the template name is ignored and the default route is built.
  int t = (a && b) ? stepTemplateNumber(templateId) : 0;
  stepTemplate = t;

  std::vector<Point> pts;
  if (t == 0) {
    // The default step route leaves the start horizontally and reaches the end vertically.
    pts = {{0, 0}, {w, 0}, {w, h}};
  } else {
    const Point A = *a, Bp = *b;
    pts.reserve(6);
    pts.push_back(A);
    // Each case adds only the inner corners and relies on the order of A and B chosen by
    // stepControlPoints. s is the stub that leads away from a glued side; W and H, half the width
    // and height, put a leg midway between the ends.
    switch (t) {
      case 1: pts.push_back({A.x, Bp.y}); break;
      case 2: pts.push_back({Bp.x, A.y}); break;
      case 3: pts.insert(pts.end(), {{A.x, Bp.y + s}, {Bp.x, Bp.y + s}}); break;
      case 4: pts.insert(pts.end(), {{Bp.x + s, A.y}, {Bp.x + s, Bp.y}}); break;
      case 5: pts.insert(pts.end(), {{A.x, A.y - s}, {Bp.x, A.y - s}}); break;
      case 6: pts.insert(pts.end(), {{A.x - s, A.y}, {A.x - s, Bp.y}}); break;
      // With A = (0, 0) and B = (100, 60), H is 30 and the corners are (-s, 0), (-s, 30), (100 +
      // s, 30) and (100 + s, 60).
      case 7: pts.insert(pts.end(), {{A.x - s, A.y}, {A.x - s, A.y + H}, {Bp.x + s, A.y + H}, {Bp.x + s, Bp.y}}); break;
      case 8: pts.insert(pts.end(), {{A.x - s, A.y}, {A.x - s, A.y - H}, {Bp.x + s, A.y - H}, {Bp.x + s, Bp.y}}); break;
      // With A = (100, 60) and B = (0, 0), W is 50 and the corners are (50, 60) and (50, 0).
      case 9: pts.insert(pts.end(), {{A.x - W, A.y}, {A.x - W, Bp.y}}); break;
      case 10: pts.insert(pts.end(), {{A.x, A.y - s}, {A.x + W, A.y - s}, {A.x + W, Bp.y + s}, {Bp.x, Bp.y + s}}); break;
      case 11: pts.insert(pts.end(), {{A.x, A.y - s}, {A.x - W, A.y - s}, {A.x - W, Bp.y + s}, {Bp.x, Bp.y + s}}); break;
      case 12: pts.insert(pts.end(), {{A.x, A.y - H}, {Bp.x, A.y - H}}); break;
      case 13: pts.insert(pts.end(), {{A.x, A.y - s}, {A.x + W, A.y - s}, {A.x + W, Bp.y}}); break;
      case 14: pts.insert(pts.end(), {{A.x, A.y - H}, {Bp.x - s, A.y - H}, {Bp.x - s, Bp.y}}); break;
      case 15: pts.insert(pts.end(), {{A.x, A.y - s}, {Bp.x - s, A.y - s}, {Bp.x - s, Bp.y}}); break;
      case 16: pts.insert(pts.end(), {{A.x, A.y - s}, {Bp.x + s, A.y - s}, {Bp.x + s, Bp.y}}); break;
      case 17: pts.insert(pts.end(), {{A.x, A.y - H}, {Bp.x + s, A.y - H}, {Bp.x + s, Bp.y}}); break;
      case 18: pts.insert(pts.end(), {{A.x, A.y - s}, {A.x - W, A.y - s}, {A.x - W, Bp.y}}); break;
      case 19: pts.insert(pts.end(), {{A.x, A.y + s}, {Bp.x - s, A.y + s}, {Bp.x - s, Bp.y}}); break;
      case 20: pts.insert(pts.end(), {{A.x, A.y + s}, {A.x + W, A.y + s}, {A.x + W, Bp.y}}); break;
      case 21: pts.insert(pts.end(), {{A.x, A.y + H}, {Bp.x - s, A.y + H}, {Bp.x - s, Bp.y}}); break;
      case 22: pts.insert(pts.end(), {{A.x, A.y + H}, {Bp.x + s, A.y + H}, {Bp.x + s, Bp.y}}); break;
      case 23: pts.insert(pts.end(), {{A.x, A.y + s}, {Bp.x + s, A.y + s}, {Bp.x + s, Bp.y}}); break;
      case 24: pts.insert(pts.end(), {{A.x, A.y + s}, {A.x - W, A.y + s}, {A.x - W, Bp.y}}); break;
      case 25: pts.insert(pts.end(), {{Bp.x - s, A.y}, {Bp.x - s, Bp.y}}); break;
      case 26: pts.insert(pts.end(), {{A.x, Bp.y - s}, {Bp.x, Bp.y - s}}); break;
      default: break;
    }
    pts.push_back(Bp);
  }

  std::string text;
  text.reserve(pts.size() * 16);
  // The path begins at A, so it may run from the connector's end back to its start.
  text += getMovePath(pts[0].x, pts[0].y);
  double length = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    text += getLinePath(pts[i].x, pts[i].y);
    // Every leg is horizontal or vertical; a leg of length 0 stays in the route.
    length += std::abs(pts[i].x - pts[i - 1].x) + std::abs(pts[i].y - pts[i - 1].y);
  }
  // pts is moved away here, so the text and the length have to be finished before.
  stepPoints = std::move(pts);
  stepLength = length;
  return text;
}

// ---------------------------------------------------------------------------------------
// Curve routes

std::string ConnectorRouter::curveControlPoints(const RouteInput& in) {
  const double w = in.w, h = in.h;
  const Point S{0, 0}, E{w, h};
  const std::string& gs = in.gluePositionStart;
  const std::string& ge = in.gluePositionEnd;
  auto endAt = [&](const std::string& side) { return gs == side ? std::pair{S, E} : std::pair{E, S}; };

  int t = 0;
  std::pair<Point, Point> ab{S, E};
  if (in.startGlued && in.endGlued) {
    auto has = [&](const std::string& a, const std::string& b) {
      return (gs == a && ge == b) || (gs == b && ge == a);
    };
    // A curve end in the middle has no side to point from, so the angles of the straight line are
    // worked out for it.
    if (gs == GM() || ge == GM()) calculateAngle(w, h);
    if (has(GT(), GL())) {
      t = 1;
      ab = endAt(GT());
    } else if (has(GB(), GB())) {
      t = 3;
      // Template 3 shifts both control points the same way, so the order decides only which end
      // the path text begins at, not the shape. The same holds for templates 4 to 6.
      ab = h >= 0 ? std::pair{S, E} : std::pair{E, S};
    } else if (has(GR(), GR())) {
      t = 4;
      ab = w >= 0 ? std::pair{S, E} : std::pair{E, S};
    } else if (has(GT(), GT())) {
      t = 5;
      ab = h >= 0 ? std::pair{S, E} : std::pair{E, S};
    } else if (has(GL(), GL())) {
      t = 6;
      ab = w >= 0 ? std::pair{S, E} : std::pair{E, S};
    } else if (has(GL(), GR())) {
      t = 7;
      ab = endAt(GL());
    } else if (has(GT(), GB())) {
      t = 8;
      ab = endAt(GT());
    } else if (has(GT(), GR())) {
      t = 9;
      ab = endAt(GT());
    } else if (has(GB(), GL())) {
      t = 10;
      ab = endAt(GB());
    } else if (has(GB(), GR())) {
      t = 11;
      ab = endAt(GB());
    } else if (has(GM(), GT())) {
      t = 12;
      ab = endAt(GT());
    } else if (has(GM(), GL())) {
      t = 13;
      ab = endAt(GL());
    } else if (has(GM(), GR())) {
      t = 14;
      ab = endAt(GR());
    } else if (has(GM(), GB())) {
      t = 15;
      ab = endAt(GB());
    }
  } else if (in.startGlued || in.endGlued) {
    const std::string* sides[] = {&GT(), &GL(), &GR(), &GB()};
    for (int i = 0; i < 4; ++i) {
      if (gs == *sides[i] || ge == *sides[i]) {
        // The order of the sides matches templates 12 to 15: a right-glued end has i = 2 and gives
        // 14. A middle position is not in the list, so t stays 0 and the line is straight.
        t = 12 + i;
        ab = gs == *sides[i] ? std::pair{S, E} : std::pair{E, S};
        break;
      }
    }
  }
  return curvePath(w, h, ab.first, ab.second, curveTemplateName(t));
}

std::string ConnectorRouter::curvePath(double w, double h, const Point& a, const Point& b,
                                       const std::string& templateId) {
  int t = curveTemplateNumber(templateId);
  curveTemplate = t;
  // Template 2 has no case in the switch below, so it counts as none. The reset of anchor1 is what
  // makes drawing use a straight line; anchor2 and the control points may keep older values.
  if (t == 0 || t == 2) {
    // No template: a straight segment from the start to the end.
    curveTemplate = 0;
    anchor1.reset();
    calculateAngle(w, h);
    return getMovePath(0, 0) + getLinePath(w, h);
  }
  // The product by 2 is taken before the division by 5: a factor of 0.4 would round
  // differently in the last digit, which the path text shows.
  const double d = std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) * 2 / 5;
  anchor1 = a;
  anchor2 = b;
  Point c1, c2;
  // A control point beside a glued side lies d outwards from it, d being two fifths of the larger
  // distance. For template 1 with a = (0, 0) and b = (100, 50), d is 40, c1 is (0, -40) and c2 is
  // (60, 50).
  switch (t) {
    case 1: c1 = {a.x, a.y - d}; c2 = {b.x - d, b.y}; break;
    case 3: c1 = {a.x, a.y + d}; c2 = {b.x, b.y + d}; break;
    case 4: c1 = {a.x + d, a.y}; c2 = {b.x + d, b.y}; break;
    case 5: c1 = {a.x, a.y - d}; c2 = {b.x, b.y - d}; break;
    case 6: c1 = {a.x - d, a.y}; c2 = {b.x - d, b.y}; break;
    case 7: c1 = {a.x - d, a.y}; c2 = {b.x + d, b.y}; break;
    case 8: c1 = {a.x, a.y - d}; c2 = {b.x, b.y + d}; break;
    case 9: c1 = {a.x, a.y - d}; c2 = {b.x + d, b.y}; break;
    case 10: c1 = {a.x, a.y + d}; c2 = {b.x - d, b.y}; break;
    case 11: c1 = {a.x, a.y + d}; c2 = {b.x + d, b.y}; break;
    case 12: c1 = {a.x, a.y - d}; c2 = calculateBlankXY(w, h, d); break;
    case 13: c1 = {a.x - d, a.y}; c2 = calculateBlankXY(w, h, d); break;
    case 14: c1 = {a.x + d, a.y}; c2 = calculateBlankXY(w, h, d); break;
    case 15: c1 = {a.x, a.y + d}; c2 = calculateBlankXY(w, h, d); break;
    default: break;
  }
  control1 = c1;
  control2 = c2;
  std::string text = getMovePath(a.x, a.y);
  text += " C ";
  for (double v : {c1.x, c1.y, c2.x, c2.y, b.x}) {
    appendNumber(text, v);
    text += ' ';
  }
  // The last number is added outside the loop so that the text has no trailing space.
  appendNumber(text, b.y);
  return text;
}

Point ConnectorRouter::calculateBlankXY(double w, double h, double d) {
  calculateAngle(w, h);
  const double L = std::sqrt(w * w + h * h);
  Point p;
  // Two ends on the same spot would otherwise divide by zero.
  if (L == 0) {
    p = {0, 0};
  } else if (h == 0 && w < 0) {
    p = {w, -d};
  } else {
    // Steps back from (w, h) by d along the line to the start. With w = 30, h = 40 and d = 16, L
    // is 50 and the point (20.4, 27.2) is rounded to (20, 27).
    p = {w - d * w / L, h - d * h / L};
  }
  return {platform::roundHalfUp(p.x), platform::roundHalfUp(p.y)};
}

// ---------------------------------------------------------------------------------------
// Drawing geometry

Point bezierPoint(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double u) {
  // The four weights add up to 1; at u = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  const double mt = 1 - u;
  const double k0 = mt * mt * mt, k1 = 3 * mt * mt * u, k2 = 3 * mt * u * u, k3 = u * u * u;
  return {k0 * p0.x + k1 * p1.x + k2 * p2.x + k3 * p3.x, k0 * p0.y + k1 * p1.y + k2 * p2.y + k3 * p3.y};
}

Point pointAlong(const std::vector<Point>& points, double distance) {
  if (points.empty()) return {};
  double walked = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const Point& p = points[i - 1];
    const Point& q = points[i];
    double leg = Point::distance(p, q);
    // Step routes can hold repeated points, and a leg without length would divide by zero below.
    if (leg <= 0) continue;
    if (walked + leg >= distance) {
      // On (0, 0), (10, 0), (10, 30) a distance of 20 has 10 walked before the second leg, so f is
      // 10 / 30 and the point is (10, 10).
      double f = (distance - walked) / leg;
      return {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
    }
    walked += leg;
  }
  // A distance longer than the route gives its last point; when all points coincide, the first is
  // as good.
  return walked > 0 ? points.back() : points.front();
}

RouteDrawing ConnectorRouter::drawing(const std::string& kind, double w, double h) const {
  RouteDrawing out;
  // Bent curves and steps come from the stored geometry and ignore w and h, so after a change of
  // size the route must be built again before drawing.
  if (kind == KIND_CURVE && anchor1) {
    out.drawn = true;
    out.points.reserve(101);
    // Samples u from 0 to 0.99; the end point is then added exactly instead of being computed,
    // which makes 101 points.
    for (int k = 0; k < 100; ++k) out.points.push_back(bezierPoint(*anchor1, control1, control2, anchor2, k / 100.0));
    out.points.push_back(anchor2);
    out.labelCenter = bezierPoint(*anchor1, control1, control2, anchor2, 0.5);
  } else if (kind == KIND_CURVE || kind == KIND_STRAIGHT) {
    out.drawn = true;
    out.points = {{0, 0}, {w, h}};
    out.labelCenter = {w / 2, h / 2};
  } else if (kind == KIND_STEP && stepPoints) {
    out.drawn = true;
    out.points = *stepPoints;
    // The label goes halfway along the legs, which need not be the middle of the box. A route
    // without length uses its first point.
    out.labelCenter = stepLength > 0 ? pointAlong(out.points, stepLength / 2) : out.points.front();
  }
  return out;
}

void routeExcess(const std::vector<Point>& points, double w, double h, double& ex, double& ey) {
  ex = ey = 0;
  if (points.empty()) return;
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // A route between (0, 0) and (100, 20) that dips to y = 45 spans 45 in height, so ey is 25. A
  // span smaller than the box gives 0, not a negative excess.
  ex = std::max(0.0, (maxX - minX) - std::abs(w));
  ey = std::max(0.0, (maxY - minY) - std::abs(h));
}

// ---------------------------------------------------------------------------------------
// Drawn box

BoxOffsets drawnBoxOffsets(const RouteInput& in, double ex, double ey) {
  // Offsets refer to a box whose corner is the start and whose extents keep the signs of w and h,
  // so growing to the left or upwards at the far end is a negative change.
  BoxOffsets o;
  const double w = in.w, h = in.h;
  const std::string& gs = in.gluePositionStart;
  const std::string& ge = in.gluePositionEnd;
  // The edge pushes: origin corner and extent, or the extent alone.
  auto left = [&] { o.x = -ex; o.w = ex; };         // start on the left edge
  auto leftAtEnd = [&] { o.w = -ex; };              // end on the left edge
  auto right = [&] { o.w = ex; };                   // end on the right edge
  // With w = -80 and ex = 20 the origin moves to x = 20 and the extent becomes -100, so the far
  // edge stays at -80.
  auto rightAtStart = [&] { o.x = ex; o.w = -ex; };  // start on the right edge
  auto top = [&] { o.y = -ey; o.h = ey; };
  auto topAtEnd = [&] { o.h = -ey; };
  auto bottom = [&] { o.h = ey; };
  auto bottomAtStart = [&] { o.y = ey; o.h = -ey; };

  if (in.startGlued && in.endGlued) {
    auto is = [&](const std::string& a, const std::string& b) { return gs == a && ge == b; };
    if (is(GB(), GB())) {
      h < 0 ? bottomAtStart() : bottom();
    } else if (is(GT(), GT())) {
      h < 0 ? topAtEnd() : top();
    } else if (is(GL(), GL())) {
      w < 0 ? leftAtEnd() : left();
    } else if (is(GR(), GR())) {
      w < 0 ? rightAtStart() : right();
    } else if (is(GL(), GR())) {
      // The excess is split between both sides: w = 100 and ex = 40 give an origin of -20 and an
      // extent of 140, thus -20 to 120. For w < 0 the signs turn round.
      if (w >= 0) { o.x = -ex / 2; o.w = ex; } else { o.x = ex / 2; o.w = -ex; }
    } else if (is(GR(), GL())) {
      if (w <= 0) { o.x = ex / 2; o.w = -ex; } else { o.x = -ex / 2; o.w = ex; }
    } else if (is(GT(), GB())) {
      if (h > 0) { o.y = -ey / 2; o.h = ey; } else { o.y = ey / 2; o.h = -ey; }
    } else if (is(GB(), GT())) {
      if (h <= 0) { o.y = ey / 2; o.h = -ey; } else { o.y = -ey / 2; o.h = ey; }
    } else if (is(GT(), GL())) {
      // With two neighbouring sides the axes are handled apart: each glued side pushes its own
      // edge, and the sign of w or h tells whether the start or the end holds that edge.
      w <= 0 ? leftAtEnd() : left();
      h >= 0 ? top() : topAtEnd();
    } else if (is(GL(), GT())) {
      w > 0 ? left() : leftAtEnd();
      h < 0 ? topAtEnd() : top();
    } else if (is(GT(), GR())) {
      w >= 0 ? right() : rightAtStart();
      h >= 0 ? top() : topAtEnd();
    } else if (is(GR(), GT())) {
      w <= 0 ? rightAtStart() : right();
      h <= 0 ? topAtEnd() : top();
    } else if (is(GB(), GL())) {
      w <= 0 ? leftAtEnd() : left();
      h <= 0 ? bottomAtStart() : bottom();
    } else if (is(GL(), GB())) {
      w >= 0 ? left() : leftAtEnd();
      h >= 0 ? bottom() : bottomAtStart();
    } else if (is(GB(), GR())) {
      w >= 0 ? right() : rightAtStart();
      h <= 0 ? bottomAtStart() : bottom();
    } else if (is(GR(), GB())) {
      w < 0 ? rightAtStart() : right();
      h > 0 ? bottom() : bottomAtStart();
    } else if (is(GM(), GL())) {
      // A middle end pushes no edge. The glued side does so only where the route passes beyond it,
      // here with template 25 when the end lies left of the start.
      if (w < 0) leftAtEnd();
    } else if (is(GL(), GM())) {
      if (w > 0) left();
    } else if (is(GM(), GR())) {
      if (w > 0) right();
    } else if (is(GR(), GM())) {
      if (w < 0) rightAtStart();
    } else if (is(GM(), GB())) {
      if (h > 0) bottom();
    } else if (is(GB(), GM())) {
      if (h < 0) bottomAtStart();
    } else if (is(GM(), GT())) {
      if (h < 0) topAtEnd();
    } else if (is(GT(), GM())) {
      if (h > 0) top();
    }
  } else if (in.startGlued || in.endGlued) {
    // The sides are tested in the order the routes use. An edge moves only when the glued side
    // faces away from the other end: a top-glued start with h > 0 has its run above it, so the top
    // edge rises.
    if (gs == GT() || ge == GT()) {
      if (gs == GT()) { if (h > 0) top(); } else if (h < 0) topAtEnd();
    } else if (gs == GL() || ge == GL()) {
      if (gs == GL()) { if (w > 0) left(); } else if (w < 0) leftAtEnd();
    } else if (gs == GR() || ge == GR()) {
      if (gs == GR()) { if (w < 0) rightAtStart(); } else if (w > 0) right();
    } else if (gs == GB() || ge == GB()) {
      if (gs == GB()) { if (h < 0) bottomAtStart(); } else if (h > 0) bottom();
    }
  }
  return o;
}

}  // namespace connectors
