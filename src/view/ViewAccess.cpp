#include "view/ViewAccess.h"

#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "svg/DrawSVG.h"
#include "svg/DrawSVGShapes.h"
#include "view/GlueGeometry.h"
#include "view/PageIndex.h"

#include "connectors/DrawConnector.h"
#include "svg/SVGEdit.h"

#include <cmath>

namespace view::va {

namespace {

namespace px = platform::xml;

using ConnectorView = connectors::DrawConnector;

svg::DrawSVGShapes* shape(const ElementView* v) {
  return qgraphicsitem_cast<svg::DrawSVGShapes*>(const_cast<ElementView*>(v));
}
ConnectorView* connector(const ElementView* v) {
  return qgraphicsitem_cast<ConnectorView*>(const_cast<ElementView*>(v));
}
ElementView* base(const ElementView* v) { return const_cast<ElementView*>(v); }

}  // namespace

ElementView* createView(pugi::xml_node element, const Attributes& defaults) {
  platform::Record props;
  for (const auto& [k, val] : defaults) props[k] = val;
  svg::DrawSVG* v;
  if (std::string(element.attribute("type").as_string()) == "connector")
    v = new ConnectorView(props);
  else
    v = new svg::DrawSVGShapes(props);
  if (auto* c = connector(v)) c->bindForCreation(element);  // the canvas places and draws it next
  else v->setXmlData(element);
  if (auto* c = connector(v)) {
    if (element.attribute("startShapeID")) c->setStartShapeID(element.attribute("startShapeID").as_string());
    if (element.attribute("endShapeID")) c->setEndShapeID(element.attribute("endShapeID").as_string());
  }
  return v;
}

bool isElementView(const QGraphicsItem* item) { return qgraphicsitem_cast<const svg::DrawSVG*>(item) != nullptr; }

ElementView* asElementView(QGraphicsItem* item) { return qgraphicsitem_cast<svg::DrawSVG*>(item); }

pugi::xml_node xml(const ElementView* v) {
  auto* b = base(v);
  return b ? b->xmlData() : pugi::xml_node();
}
std::string id(const ElementView* v) { return v ? v->objectName().toStdString() : std::string(); }
std::string type(const ElementView* v) {
  auto* b = base(v);
  return b ? b->getType() : std::string();
}
bool isShape(const ElementView* v) { return shape(v) != nullptr; }
bool isConnector(const ElementView* v) { return connector(v) != nullptr; }

double x(const ElementView* v) { return v->x(); }
double y(const ElementView* v) { return v->y(); }
// A connector keeps its signed extent apart from its layout size.
double width(const ElementView* v) { return v ? v->boxWidth() : 0; }
double height(const ElementView* v) { return v ? v->boxHeight() : 0; }
void setX(ElementView* v, double value) {
  v->setX(value);
}
void setY(ElementView* v, double value) {
  v->setY(value);
}
void setWidth(ElementView* v, double value) { v->setWidth(value); }
void setHeight(ElementView* v, double value) { v->setHeight(value); }

void setCoordinates(ElementView* v, const Box& box, bool dragging) { v->setBox(box, dragging); }
void setCoordinatesWithoutRedraw(ElementView* v, const Box& box) { v->setBoxWithoutRedraw(box); }

void setCoordinatesForCreation(ElementView* v, const Box& box) { v->setBoxForCreation(box); }

void onCreationComplete(ElementView* v, std::function<void()> fn) {
  if (auto* b = base(v)) b->whenCreationCompletes(std::move(fn));
}

void onLabelUpdated(ElementView* v, std::function<void(const std::string&)> fn) {
  auto* b = base(v);
  if (!b) return;
  b->addEventListener("labelUpdated", [fn](platform::Event& e) { fn(e.data().toText()); });
}

bool isTextSelected(const ElementView* v) { return base(v) && base(v)->isTextSelected; }
void beginLabelEditing(ElementView* v) {
  if (auto* b = base(v); b && b->isCreated()) {
    b->ensureDrawn();  // the label is edited where the view draws it
    b->beginLabelEditing();
  }
}
void setTextSelected(ElementView* v, bool selected) {
  if (auto* b = base(v)) b->isTextSelected = selected;
}
void setEditable(ElementView* v, bool editable) {
  if (auto* b = base(v)) b->setIsEditable(editable);
}
void setChildrenTouchable(ElementView* v, bool touchable) {
  if (auto* b = base(v)) b->setMouseChildren(touchable);
}
bool childrenTouchable(const ElementView* v) { return base(v) && base(v)->mouseChildren(); }

std::vector<double> gluePoints(const ElementView* v) {
  auto* s = shape(v);
  return s ? s->gluePointArray : std::vector<double>();
}

std::vector<QRectF> glueDots(const ElementView* v) {
  std::vector<QRectF> out;
  auto* s = shape(v);
  if (!s) return out;
  for (const QPointF& dot : s->glueDotPositions()) out.emplace_back(dot, QSizeF(12, 12));
  return out;
}

void ensureDrawn(ElementView* v) {
  if (auto* b = base(v)) b->ensureDrawn();
}

bool isDrawPending(const ElementView* v) { return base(v) && base(v)->isDrawPending(); }

QRectF drawnBounds(ElementView* v) {
  ensureDrawn(v);
  return v->boundingRect() | v->childrenBoundingRect();
}

bool shapeGluePointsShown(const ElementView* v) {
  auto* s = shape(v);
  return s && s->gluePointsVisible();
}
void showShapeGluePoints(ElementView* v, bool show) {
  if (auto* s = shape(v); s && s->gluePointsVisible() != show) s->showShapeGluePoints(show);
}
void createShapeGluePoints(ElementView* v) {
  if (auto* s = shape(v)) s->createShapeGluePoints();
}
void setGlueButtonCoordinates(ElementView* v, const std::vector<double>& points) {
  if (auto* s = shape(v)) s->setGlueButtonCoordinates(points);
}

std::string getKVProperty(const ElementView* v, const std::string& name) {
  return base(v) ? base(v)->getKVProperty(name) : std::string();
}
void setKVProperty(ElementView* v, const std::string& name, const std::string& value) {
  if (auto* b = base(v)) b->setKVProperty(name, value);
}
void setKVTextProperty(ElementView* v, const std::string& name, const std::string& value) {
  if (auto* b = base(v)) b->setKVTextProperty(name, value);
}
void setKVFillProperty(ElementView* v, const std::string& name, const std::string& value,
                       const std::string& styleKind) {
  if (auto* b = base(v)) b->setKVFillProperty(name, value, styleKind);
}
void applyEditorSelectionStyles(ElementView* v, const Attributes& styles) {
  platform::Record r;
  for (const auto& [k, val] : styles) r[k] = val;
  if (auto* b = base(v)) b->applyEditorSelectionStyles(r);
}
void updateXMLChildren(ElementView* v, const std::vector<pugi::xml_node>& children) {
  if (auto* b = base(v)) b->updateXMLChildren(children);
}
void updateText(ElementView* v, const std::string& text) {
  if (auto* b = base(v)) b->updateText(text);
}
void removeAllItems(ElementView* v) {
  if (auto* b = base(v)) b->removeAllItems();
}
void retire(ElementView* v) {
  if (auto* b = base(v)) b->retire();
}

void setStartShapeID(ElementView* v, const std::string& id) {
  if (auto* c = connector(v)) c->setStartShapeID(id);
}
void setEndShapeID(ElementView* v, const std::string& id) {
  if (auto* c = connector(v)) c->setEndShapeID(id);
}
void setGluePositionStart(ElementView* v, const std::string& side) {
  if (auto* c = connector(v)) c->setGluePositionStart(side);
}
void setGluePositionEnd(ElementView* v, const std::string& side) {
  if (auto* c = connector(v)) c->setGluePositionEnd(side);
}
void applyFilter(ElementView* v, bool on) {
  if (auto* c = connector(v)) c->applyFilter(on);
}

double getAngle(const ElementView* v) {
  auto* c = connector(v);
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
