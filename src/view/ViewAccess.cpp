/*
 * Turns page elements into views and answers questions that depend on the kind of view. The kind
 * is chosen from the element's type attribute at creation and found again later with
 * qgraphicsitem_cast. A cast that does not match yields null, which the queries turn into an empty
 * list, false or 0, so callers need not check the kind first.
 */
#include "view/ViewAccess.h"

#include "connectors/DrawConnector.h"
#include "svg/DrawSVGShapes.h"
#include "svg/SVGEdit.h"

#include <cmath>

namespace view::va {

ElementView* createView(pugi::xml_node element, const Attributes& defaults) {
  platform::Record props;
  for (const auto& [k, val] : defaults) props[k] = val;
  // A missing type reads as an empty string, so such an element becomes a shape view.
  if (std::string_view(element.attribute("type").as_string()) != "connector") {
    auto* v = new svg::DrawSVGShapes(std::move(props));
    v->setXmlData(element);
    return v;
  }
  auto* c = new connectors::DrawConnector(std::move(props));
  // The binding reads the glued shapes' ids; the canvas places and draws it next.
  c->bindForCreation(element);
  return c;
}

svg::DrawSVGShapes* asShape(ElementView* v) { return qgraphicsitem_cast<svg::DrawSVGShapes*>(v); }
connectors::DrawConnector* asConnector(ElementView* v) { return qgraphicsitem_cast<connectors::DrawConnector*>(v); }

namespace {
const svg::DrawSVGShapes* shape(const ElementView* v) { return qgraphicsitem_cast<const svg::DrawSVGShapes*>(v); }
}  // namespace

std::vector<double> gluePoints(const ElementView* v) {
  auto* s = shape(v);
  return s ? s->gluePointArray : std::vector<double>();
}

std::vector<QRectF> glueDots(const ElementView* v) {
  std::vector<QRectF> out;
  auto* s = shape(v);
  if (!s) return out;
  // Each position is the top left corner of its box: a dot at (30, 40) covers x 30 to 42 and y 40
  // to 52.
  for (const QPointF& dot : s->glueDotPositions()) out.emplace_back(dot, QSizeF(12, 12));
  return out;
}

bool shapeGluePointsShown(const ElementView* v) {
  auto* s = shape(v);
  return s && s->gluePointsVisible();
}

void showShapeGluePoints(ElementView* v, bool show) {
  // Calls the view only when the state really changes.
  if (auto* s = asShape(v); s && s->gluePointsVisible() != show) s->showShapeGluePoints(show);
}

double getAngle(const ElementView* v) {
  auto* c = qgraphicsitem_cast<const connectors::DrawConnector*>(v);
  double a = c ? c->getAngle() : 0;
  return std::isfinite(a) ? a : 0;
}

void rescaleDrawing(pugi::xml_node element, double oldWidth, double oldHeight, double newWidth, double newHeight) {
  svg::SVGEdit edit;
  edit.oldWidth = oldWidth;
  edit.oldHeight = oldHeight;
  edit.newWidth = newWidth;
  edit.newHeight = newHeight;
  edit.visitChange(element);
}

}  // namespace view::va
