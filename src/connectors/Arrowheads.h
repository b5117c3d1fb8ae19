#pragma once

// Arrowheads of a connector: their directions, transforms and polygons (pure computation),
// and the arrowhead groups that the connector element stores after its route group.

#include "connectors/ConnectorRouter.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace connectors {

inline const std::string ARROW_NONE = "none";
inline const std::string ARROW_SIMPLE = "simple";
inline const std::string ARROW_HOLLOW = "hollow";

// The polygon `points` for the stroke widths 1 to 5 that the stroke panel offers (row n - 1
// for width n), and the group that a new arrowhead starts from before it is styled.
inline const std::string ARROW_POINTS[5] = {"0,0 8,-3 8,3", "0,0 9,-3.5 9,3.5", "0,0 10,-4 10,4",
                                            "0,0 11,-4.5 11,4.5", "0,0 12,-5 12,5"};
inline const std::string DEFAULT_ARROW =
    "<g transform=\"translate(0.0,0.0) rotate(0.0)\"><polygon points=\"0,0 8,-3 8,3\" fill=\"#000000\" "
    "stroke=\"#000000\" stroke-width=\"2.0\"/></g>";

// "#" and six lower-case hexadecimal digits of the colour's low 24 bits.
std::string colorText(std::uint32_t color);

// The `points` of the document's arrowhead polygon for a stroke width: the tip at (0, 0) and
// the base at x = width + 7 from y = -(width + 5) / 2 to (width + 5) / 2. Widths 1 to 5 are
// the panel's; any other width follows the same rule (a negative width counts as 0).
std::string arrowPolygonPoints(int strokeWidth);
// The polygon's outline width: the stroke width minus 1, never below 0.
int arrowOutlineWidth(int strokeWidth);
// The screen triangle, one unit shorter than the document's polygon of the same width.
std::vector<Point> arrowSpriteTriangle(int strokeWidth);

struct ArrowheadInput {
  std::string kind;
  double w = 0;
  double h = 0;
  std::string arrowStart;
  std::string arrowEnd;
  std::string gluePositionStart;
  std::string gluePositionEnd;
  double startAngle = 0;
  double endAngle = 0;
};

struct ArrowheadEnd {
  bool shown = false;     // the end has a transform in this update
  std::string transform;  // the group's `transform`
  double angle = 0;       // turn of the head about its tip, degrees clockwise
  Point tip;              // where the tip sits
};

struct ArrowheadPlan {
  bool active = false;  // false: a style is empty, nothing is written or changed
  ArrowheadEnd start;
  ArrowheadEnd end;
};

// Decides the arrow directions (updating `startDirection` and `endDirection` as the rules
// say) and the transform of each end. Angles that are not numbers (a route not yet computed)
// are replaced by those of the straight line between the ends.
ArrowheadPlan planArrowheads(const ArrowheadInput& in, std::string& startDirection, std::string& endDirection);

// The arrowhead groups of a connector element: every child element after the first (the
// route group) that is not `labeltext`.
std::vector<pugi::xml_node> arrowheadGroups(const pugi::xml_node& element);
// Removes every child of the element except its first and its `labeltext` children.
void clearConnectorStyles(pugi::xml_node element);

// Writes the plan into the element's arrowhead groups. With `rebuild` the groups are made
// anew from the template; otherwise the existing groups are restyled in place, the start's
// first. When the groups present do not match the arrowheads shown, they are rebuilt, so
// the document always holds one group per arrowhead shown.
void writeArrowheadGroups(pugi::xml_node element, const ArrowheadPlan& plan, const std::string& arrowStart,
                          const std::string& arrowEnd, std::uint32_t strokeColor, int strokeWidth, bool rebuild);

}  // namespace connectors
