/*
 * Supplies four fallback property sets as string maps, built afresh on each call so that a caller
 * can alter its own copy; even numbers are text, and both line sets start at width 2.
 */
#include "view/services/EditorServices.h"

namespace view {

Attributes initialShapeProperties() { return {{"isGradientFill", "false"}, {"fill", "0xFFFFFF"}, {"fill-opacity", "1"}}; }

Attributes initialTextProperties() {
  return {{"fontFamily", "Helvetica"}, {"fontWeight", "normal"}, {"fontStyle", "normal"}, {"textDecoration", "none"},
          {"color", "0x000000"},       {"fontSize", "16"},       {"textAlign", "center"}, {"verticalAlign", "top"}};
}

Attributes initialConnectorProperties() {
  return {{"arrowStart", "none"}, {"arrowEnd", "simple"}, {"name", "Curve"}, {"stroke-width", "2"}, {"stroke", "0"}};
}

Attributes initialStrokeProperties() { return {{"stroke-width", "2"}, {"stroke", "0"}}; }

}  // namespace view
