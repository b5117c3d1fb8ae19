#pragma once

// Routing of a connector: pure computation over the connector's signed extent (w, h) and the
// glue state of its two ends. No canvas and no document are involved; the connector view
// feeds the numbers in, writes the path text into its element and draws from the points
// kept here.
//
// All points are in the connector's own coordinates: the start is (0, 0), the end (w, h),
// y grows downward.

#include "platform/Matrix.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace connectors {

using platform::Point;

// Connector kinds, the texts of the element's `name`.
inline const std::string KIND_STEP = "Step";
inline const std::string KIND_CURVE = "Curve";
inline const std::string KIND_STRAIGHT = "Straight";

// Stub length of step routes: how far a route runs out of a glue side before it turns.
inline constexpr double STEP_STUB = 20;

// An end counts as glued when its shape id is neither empty nor the text "null".
bool isGluedId(const std::string& shapeId);

// A number read from a document: text that is not a finite number counts as 0.
double finiteOrZero(double v);

// "M x y" and " L x y".
std::string getMovePath(double x, double y);
std::string getLinePath(double x, double y);

// Direction from the end back to the start, degrees clockwise from +x on screen, 0..360.
// Not a number when both are 0.
double getAngle(double w, double h);

// Template identifiers (the text constants of the connector vocabulary); 0 means none.
const std::string& stepTemplateName(int number);
const std::string& curveTemplateName(int number);
// The number of a template identifier, 0 for the empty text or an unknown one.
int stepTemplateNumber(const std::string& identifier);
int curveTemplateNumber(const std::string& identifier);

struct RouteInput {
  std::string kind;  // "Step", "Curve", "Straight" or anything else (routed straight)
  double w = 0;
  double h = 0;
  bool startGlued = false;
  bool endGlued = false;
  std::string gluePositionStart;
  std::string gluePositionEnd;
};

// What a drawing of the route shows: the polyline that is stroked (and used as the wide
// touch line) and the centre of the label.
struct RouteDrawing {
  bool drawn = false;  // false: nothing is drawn and the label keeps its place
  std::vector<Point> points;
  Point labelCenter;
};

// Offsets of the drawn box from the plain box (x, y, width, height).
struct BoxOffsets {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  bool operator==(const BoxOffsets&) const = default;
};

// The route fields of one connector view and the operations that recompute them.
class ConnectorRouter {
 public:
  static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

  // Last step route (absent before the first one) and its length.
  std::optional<std::vector<Point>> stepPoints;
  double stepLength = 0;
  int stepTemplate = 0;  // the template of the last step route, for inspection

  // Last curve route; anchor1 absent when no curve template applied.
  std::optional<Point> anchor1;
  Point control1, control2, anchor2;
  int curveTemplate = 0;

  // Directions of the straight line between the ends (degrees).
  double startAngle = NaN;
  double endAngle = NaN;

  // Arrow directions of the two ends ("toLeft", ...; empty while unset).
  std::string startArrowPosition;
  std::string endArrowPosition;

  // Route text for the connector's kind: the step choice, the curve choice or the straight
  // line. The straight line also recomputes the angles.
  std::string route(const RouteInput& in);

  // Step route choice and builder.
  std::string stepControlPoints(const RouteInput& in);
  std::string stepPath(double w, double h, const std::optional<Point>& a, const std::optional<Point>& b,
                       const std::string& templateId);

  // Curve route choice and builder.
  std::string curveControlPoints(const RouteInput& in);
  std::string curvePath(double w, double h, const Point& a, const Point& b, const std::string& templateId);
  // Point at the control distance d from the end on the line towards the start, rounded;
  // also recomputes the angles.
  Point calculateBlankXY(double w, double h, double d);

  std::string straightPath(double w, double h);

  // startAngle: from the start towards the end, in (0, 360]; endAngle: back, in [0, 360).
  // Ends that coincide have no direction; they get those of a level route to the right
  // (360 and 180), so arrowheads never receive a non-number.
  void calculateAngle(double w, double h);

  // The drawing of the current route for the kind (see RouteDrawing).
  RouteDrawing drawing(const std::string& kind, double w, double h) const;

 private:
  void setMiddleCenterDirections(const RouteInput& in);
};

// Point of the cubic Bezier curve at parameter u.
Point bezierPoint(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double u);

// Point at `distance` along a polyline, measured from its first point.
Point pointAlong(const std::vector<Point>& points, double distance);

// How far the route's points reach beyond the span of the two end points (>= 0).
void routeExcess(const std::vector<Point>& points, double w, double h, double& ex, double& ey);

// Offsets of the drawn box by the glue state and the signs of w and h. Straight connectors
// have no drawn box (the caller does not ask).
BoxOffsets drawnBoxOffsets(const RouteInput& in, double ex, double ey);

}  // namespace connectors
