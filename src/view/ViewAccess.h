#pragma once

// What the canvas and the edit operations do to an element view that depends on its kind:
// the making of a view for a page element, the casts to the shape and the connector view, the
// glue points and dots a shape has and a connector has not, the direction of a connector, and
// the rescale of an element's drawing. Everything else is a member of the view itself
// (svg::DrawSVG, the one element view type).

#include "view/services/EditorServices.h"

#include <QRectF>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace svg {
class DrawSVGShapes;
}
namespace connectors {
class DrawConnector;
}

namespace view::va {

// Makes the view of one page element (a connector view when its type is "connector"),
// with the creation defaults it applies once at its first drawing, and binds it.
ElementView* createView(pugi::xml_node element, const Attributes& defaults);

// The shape view or the connector view behind an element view; none for another kind (or none).
svg::DrawSVGShapes* asShape(ElementView* v);
connectors::DrawConnector* asConnector(ElementView* v);

// Shape views: glue points (flat x0, y0, x1, y1 ... relative to the shape); none for a connector.
std::vector<double> gluePoints(const ElementView* v);
// The glue dots' boxes in the view's own coordinates (origin = the rounded glue point).
std::vector<QRectF> glueDots(const ElementView* v);
void showShapeGluePoints(ElementView* v, bool show);
bool shapeGluePointsShown(const ElementView* v);

// Connector views: direction from the end back to the start, degrees clockwise from +x on
// screen, 0..360 (0 for a shape, or while it is no number).
double getAngle(const ElementView* v);

// Rescales an element's drawing in place from one size to another.
void rescaleDrawing(pugi::xml_node element, double oldWidth, double oldHeight, double newWidth, double newHeight);

}  // namespace view::va
