#include "connectors/DrawConnector.h"

#include "model/namespaces/KVNamespace.h"
#include "platform/NumberText.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "svg/LabelItem.h"
#include "svg/SVGConstants.h"

#include <QGraphicsDropShadowEffect>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace connectors {

namespace {

using svg::SVGConstants;

bool isLabel(const pugi::xml_node& n) {
  return n.type() == pugi::node_element && model::kv::localName(n) == "labeltext";
}

pugi::xml_node firstElement(const pugi::xml_node& parent) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

pugi::xml_node labelChild(const pugi::xml_node& el) {
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
    if (isLabel(c)) return c;
  return {};
}

void setAttribute(pugi::xml_node n, const char* name, const std::string& value) {
  platform::xml::setAttr(n, name, value);
}

// The widest stroke a connector draws; stored documents may bring anything.
constexpr int kMaxStrokeWidth = 1000;

}  // namespace

DrawConnector::DrawConnector(platform::Record creationProperties, QGraphicsItem* parent)
    : DrawSVG(std::move(creationProperties), parent) {
  // The signed extent is unknown until the canvas or the layout gives it.
  setWidth(std::numeric_limits<double>::quiet_NaN());
  setHeight(std::numeric_limits<double>::quiet_NaN());
}

DrawConnector::~DrawConnector() = default;

// ---- Binding ----------------------------------------------------------------------------------

void DrawConnector::setXmlData(pugi::xml_node element) {
  DrawSVG::setXmlData(element);
  if (!element) return;
  ensureRouteGroup();
  // The attributes the binding reads, picked out in one walk over the element's attributes
  // (the first of a name counts, as for a look-up by name). Copied: the binding writes some.
  enum { GluePositionStart, GluePositionEnd, StartShapeID, EndShapeID, ArrowStart, ArrowEnd, OldColor, Stroke,
         OldWidth, StrokeWidth, Count };
  static constexpr std::string_view names[Count] = {"gluePositionStart", "gluePositionEnd", "startShapeID",
                                                    "endShapeID",        "arrowStart",      "arrowEnd",
                                                    "strokeColor",       "stroke",          "strokeWidth",
                                                    "stroke-width"};
  std::string value[Count];
  bool seen[Count] = {};
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    // Every name above starts with one of these letters.
    const char* first = a.name();
    if (first[0] != 'a' && first[0] != 'e' && first[0] != 'g' && first[0] != 's') continue;
    const std::string_view n = first;
    for (int i = 0; i < Count; ++i)
      if (!seen[i] && n == names[i]) {
        seen[i] = true;
        value[i] = a.value();
        break;
      }
  }
  setGluePositionStart(value[GluePositionStart]);
  setGluePositionEnd(value[GluePositionEnd]);
  setStartShapeID(value[StartShapeID]);
  setEndShapeID(value[EndShapeID]);
  setArrowStart(value[ArrowStart]);
  setArrowEnd(value[ArrowEnd]);
  // Older documents name the strokes strokeColor and strokeWidth.
  if (!value[OldColor].empty()) {
    setAttribute(element, "stroke", value[OldColor]);
    element.remove_attribute("strokeColor");
    value[Stroke] = value[OldColor];
  }
  setStrokeColor(platform::Value(value[Stroke]));
  if (!value[OldWidth].empty()) {
    setAttribute(element, "stroke-width", value[OldWidth]);
    element.remove_attribute("strokeWidth");
    value[StrokeWidth] = value[OldWidth];
  }
  setStrokeWidth(platform::Value(value[StrokeWidth]));
}

void DrawConnector::bindForCreation(pugi::xml_node element) {
  if (layersMade_) {
    setXmlData(element);
    return;
  }
  // The placing that follows routes the connector and writes and draws its arrowheads.
  bindingForCreation_ = true;
  deferDrawing_ = true;
  setXmlData(element);
  deferDrawing_ = false;
  bindingForCreation_ = false;
}

// A connector keeps its route in the path of its first child group. A stored element without
// one gets it in front, so the route is saved and the arrowhead groups are told apart from it.
void DrawConnector::ensureRouteGroup() {
  pugi::xml_node first = firstElement(_xmlData);
  if (first && model::kv::localName(first) == "g" && first.child("path")) return;
  pugi::xml_node g = first ? _xmlData.insert_child_before("g", first) : _xmlData.append_child("g");
  g.append_attribute("transform") = "translate(0,0)";
  pugi::xml_node p = g.append_child("path");
  p.append_attribute("d") = "";
  p.append_attribute("stroke") = "#404040";
  p.append_attribute("stroke-linejoin") = "round";
  p.append_attribute("stroke-width") = "2";
}

void DrawConnector::setStartShapeID(const std::string& id) {
  noticeChange(ElementChanged);
  if (getType() != SVGConstants::STR_ASSET_CONNECTOR) return;
  startShapeID_ = id;
  if (_xmlData) setAttribute(_xmlData, "startShapeID", id);
  if (id.empty() || id == "null") {
    if (_xmlData) _xmlData.remove_attribute("gluePositionStart");
    gluePositionStart_.clear();
  }
}

void DrawConnector::setEndShapeID(const std::string& id) {
  noticeChange(ElementChanged);
  if (getType() != SVGConstants::STR_ASSET_CONNECTOR) return;
  endShapeID_ = id;
  if (_xmlData) setAttribute(_xmlData, "endShapeID", id);
  if (id.empty() || id == "null") {
    if (_xmlData) _xmlData.remove_attribute("gluePositionEnd");
    gluePositionEnd_.clear();
  }
}

// While a connector is bound for creation its glued shape ids are not read yet and its place
// is not given: the placing that follows routes it with all of them, once.
void DrawConnector::setGluePositionStart(const std::string& side) {
  noticeChange(ElementChanged);
  gluePositionStart_ = side;
  if (!side.empty() && !bindingForCreation_) changeGraphicsPath();
}

void DrawConnector::setGluePositionEnd(const std::string& side) {
  noticeChange(ElementChanged);
  gluePositionEnd_ = side;
  if (!side.empty() && !bindingForCreation_) changeGraphicsPath();
}

void DrawConnector::setArrowStart(const std::string& style) {
  arrowStart_ = style;
  isArrowChanged_ = true;
  changeConnectorArrowStyles();
}

void DrawConnector::setArrowEnd(const std::string& style) {
  arrowEnd_ = style;
  isArrowChanged_ = true;
  changeConnectorArrowStyles();
}

double DrawConnector::getAngle() const {
  return connectors::getAngle(elementNumber("width"), elementNumber("height"));
}

namespace {
// The page is 4095 units wide; a stored value far beyond it would overflow the route's
// arithmetic into infinities and non-numbers, so it is held to a bound no page reaches.
double boundedNumber(const char* text) {
  constexpr double kBound = 1e12;
  return std::clamp(finiteOrZero(platform::parseNumber(text)), -kBound, kBound);
}
}  // namespace

double DrawConnector::elementNumber(const char* name) const {
  if (!_xmlData) return 0;
  return boundedNumber(_xmlData.attribute(name).value());
}

RouteInput DrawConnector::routeInput() const {
  if (placingInput_) return *placingInput_;
  RouteInput in;
  // Every route, drawing and arrowhead update asks: the three found in one walk (the first
  // of a name counts, as for a look-up).
  const char *kind = "", *w = "", *h = "";
  bool seenKind = false, seenW = false, seenH = false;
  for (pugi::xml_attribute a = _xmlData.first_attribute(); a && !(seenKind && seenW && seenH); a = a.next_attribute()) {
    const char* n = a.name();
    // The first letter sorts out nearly every other attribute before a comparison.
    if (n[0] == 'n' && !seenKind && std::strcmp(n, "name") == 0) {
      seenKind = true;
      kind = a.value();
    } else if (n[0] == 'w' && !seenW && std::strcmp(n, "width") == 0) {
      seenW = true;
      w = a.value();
    } else if (n[0] == 'h' && !seenH && std::strcmp(n, "height") == 0) {
      seenH = true;
      h = a.value();
    }
  }
  in.kind = kind;
  in.w = _xmlData ? boundedNumber(w) : 0;
  in.h = _xmlData ? boundedNumber(h) : 0;
  in.startGlued = isGluedId(startShapeID_);
  in.endGlued = isGluedId(endShapeID_);
  in.gluePositionStart = gluePositionStart_;
  in.gluePositionEnd = gluePositionEnd_;
  return in;
}

// ---- Properties -----------------------------------------------------------------------------

void DrawConnector::setStrokeWidth(const platform::Value& value) {
  DrawSVG::setStrokeWidth(value);
  // A negative or absurd width from a stored document would draw nothing sensible.
  _strokeWidth = std::clamp(_strokeWidth, 0, kMaxStrokeWidth);
  if (_xmlData) {
    pugi::xml_node path = firstElement(firstElement(_xmlData));
    if (path) setAttribute(path, "stroke-width", platform::formatNumber(_strokeWidth));
  }
  changeConnectorArrowStyles();
}

void DrawConnector::setStrokeColor(const platform::Value& value) {
  DrawSVG::setStrokeColor(value);
  if (_xmlData) {
    const std::string c = colorText(_strokeColor);
    for (pugi::xml_node child = _xmlData.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element || isLabel(child)) continue;
      pugi::xml_node first = firstElement(child);
      if (first) setAttribute(first, "stroke", c);
    }
  }
  changeConnectorArrowStyles();
}

bool DrawConnector::setViewProperty(const std::string& name, const platform::Value& value) {
  std::string text = valueText(value);
  if (name == "arrowStart") setArrowStart(text);
  else if (name == "arrowEnd") setArrowEnd(text);
  else if (name == "startShapeID") setStartShapeID(text);
  else if (name == "endShapeID") setEndShapeID(text);
  else if (name == "gluePositionStart") setGluePositionStart(text);
  else if (name == "gluePositionEnd") setGluePositionEnd(text);
  else if (name == "isGraphicsRedrawn") isGraphicsRedrawn = text == "true" || (value.isBool() && value.toBool());
  else return DrawSVG::setViewProperty(name, value);
  return true;
}

void DrawConnector::setKVProperty(const std::string& name, const platform::Value& value) {
  DrawSVG::setKVProperty(name, value);
  if (name == "name") {
    changeGraphicsPath();
    changeConnectorArrowStyles();
  }
}

void DrawConnector::setKVTextProperty(const std::string& name, const platform::Value& value) {
  DrawSVG::setKVTextProperty(name, value);
  if (lblText) lblText->setStyle(name, getKVProperty(name));
  if (userTextField) setTextSize();
}

void DrawConnector::setCoordinates(const platform::Record& box, bool dragging) { place(box, dragging); }

template <class BoxT>
void DrawConnector::place(const BoxT& box, bool dragging) {
  writeCoordinates(box);
  isDragging_ = dragging;
  // Routing, arrowheads and drawing each ask for the element's kind and extent, which stay as
  // just written until the placing ends: they are read once.
  const RouteInput in = routeInput();
  placingInput_ = &in;
  struct Done {
    const RouteInput*& input;
    ~Done() { input = nullptr; }
  } done{placingInput_};
  changeGraphicsPath();
  // The arrowhead update below ends with a drawing of its own; the layout's drawing would be
  // replaced at once, so it is skipped (a curve is 100 segments, a drag redraws per move).
  // A connector whose display waits for its first paint has no layers to make, so its first
  // drawing too is the arrowhead update's.
  if (displayDeferred_) layersMade_ = true;
  deferDrawing_ = layersMade_;
  layout(box);
  drawShape();
  deferDrawing_ = false;
  changeConnectorArrowStyles();
}

void DrawConnector::applyFilter(bool on) {
  filterOn_ = on;
  if (!shapeDrawing) return;
  if (on) {
    auto* shadow = new QGraphicsDropShadowEffect();
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(4);
    shadow->setColor(QColor(0x94, 0xE7, 0x74, static_cast<int>(std::lround(0.9 * 255))));
    shapeDrawing->setGraphicsEffect(shadow);  // takes ownership, replacing any other
  } else {
    shapeDrawing->setGraphicsEffect(nullptr);
  }
  contentBoundsChanged();  // the shadow reaches past the route
}

// ---- Routing ----------------------------------------------------------------------------------

void DrawConnector::changeGraphicsPath() {
  if (!_xmlData) return;
  newGraphicsPath_ = checkGraphicsPathParameters();
  isGraphicsRedrawn = true;
  addGraphicsPath(newGraphicsPath_);
}

std::string DrawConnector::checkGraphicsPathParameters() {
  RouteInput in = routeInput();
  if (in.kind != KIND_STEP && in.kind != KIND_CURVE) {
    clearActualValues();
  } else {
    const QPointF s = mapToScene(QPointF(0, 0)), e = mapToScene(QPointF(in.w, in.h));
    ptStart_ = {s.x(), s.y()};
    ptEnd_ = {e.x(), e.y()};
  }
  return router_.route(in);
}

void DrawConnector::addGraphicsPath(const std::string& d) {
  if (d.empty()) return;
  for (pugi::xml_node g = _xmlData.first_child(); g; g = g.next_sibling()) {
    if (g.type() != pugi::node_element || model::kv::localName(g) != "g") continue;
    for (pugi::xml_node p = g.first_child(); p; p = p.next_sibling())
      if (p.type() == pugi::node_element && model::kv::localName(p) == "path") setAttribute(p, "d", d);
  }
}

void DrawConnector::clearActualValues() {
  if (!_xmlData) return;
  // One walk over the attributes rather than a search by name for each of the four: most
  // connectors hold none of them, and every route and drawing asks.
  for (pugi::xml_attribute a = _xmlData.first_attribute(); a;) {
    pugi::xml_attribute next = a.next_attribute();
    const char* n = a.name();
    if (n[0] == 'a' && std::strncmp(n, "actual", 6) == 0 && (n[6] == 'X' || n[6] == 'Y' || n[6] == 'W' || n[6] == 'H') &&
        n[7] == 0)
      _xmlData.remove_attribute(a);
    a = next;
  }
}

void DrawConnector::updateOffset(const RouteDrawing& drawing) {
  clearActualValues();
  offsets_ = {};
  if (!_xmlData) return;
  RouteInput in = routeInput();
  if (in.kind == KIND_STRAIGHT) return;
  double ex = 0, ey = 0;
  if (drawing.drawn) routeExcess(drawing.points, in.w, in.h, ex, ey);
  offsets_ = drawnBoxOffsets(in, ex, ey);
  auto write = [&](const char* attr, const char* plain, double offset) {
    if (offset == 0) return;
    setAttribute(_xmlData, attr, platform::formatNumber(elementNumber(plain) + offset));
  };
  write("actualX", "x", offsets_.x);
  write("actualY", "y", offsets_.y);
  write("actualW", "width", offsets_.w);
  write("actualH", "height", offsets_.h);
}

// ---- Arrowheads -------------------------------------------------------------------------------

ArrowheadPlan DrawConnector::arrowPlan() {
  RouteInput in = routeInput();
  ArrowheadInput a;
  a.kind = in.kind;
  a.w = in.w;
  a.h = in.h;
  a.arrowStart = arrowStart_;
  a.arrowEnd = arrowEnd_;
  a.gluePositionStart = gluePositionStart_;
  a.gluePositionEnd = gluePositionEnd_;
  a.startAngle = router_.startAngle;
  a.endAngle = router_.endAngle;
  return planArrowheads(a, router_.startArrowPosition, router_.endArrowPosition);
}

void DrawConnector::changeConnectorArrowStyles() {
  if (bindingForCreation_) return;  // done by the placing, with the route
  if (_xmlData && !arrowStart_.empty() && !arrowEnd_.empty()) {
    ArrowheadPlan plan = arrowPlan();
    lastArrowPlan_ = plan;
    hasArrowPlan_ = true;
    writeArrowheadGroups(_xmlData, plan, arrowStart_, arrowEnd_, _strokeColor, _strokeWidth, isArrowChanged_);
    drawArrowSprite(spArrowStart.data(), plan.start, arrowStart_);
    drawArrowSprite(spArrowEnd.data(), plan.end, arrowEnd_);
  }
  isArrowChanged_ = false;
  drawShape();
}

void DrawConnector::drawArrowSprite(svg::DisplayNode* sprite, const ArrowheadEnd& end, const std::string& style) {
  if (!sprite) return;
  if (!end.shown) {
    sprite->setVisible(false);
    return;
  }
  sprite->setVisible(true);
  sprite->setPos(end.tip.x, end.tip.y);
  sprite->setRotation(end.angle);
  // A drag only moves and turns the head; its triangle changes with the style and stroke.
  const std::string key = style + "/" + std::to_string(_strokeWidth) + "/" + std::to_string(_strokeColor);
  if (sprite->property("arrowKey").toString().toStdString() == key && !sprite->graphics().empty()) return;
  sprite->setProperty("arrowKey", QString::fromStdString(key));
  platform::Graphics& g = sprite->graphics();
  g.clear();
  const std::vector<Point> tri = arrowSpriteTriangle(_strokeWidth);
  g.lineStyle(arrowOutlineWidth(_strokeWidth), _strokeColor, 1);
  g.beginFill(style == ARROW_HOLLOW ? 0xFFFFFF : _strokeColor, 1);
  g.moveTo(tri[0].x, tri[0].y);
  g.lineTo(tri[1].x, tri[1].y);
  g.lineTo(tri[2].x, tri[2].y);
  g.lineTo(tri[0].x, tri[0].y);
  g.endFill();
  sprite->graphicsChanged();
}

// ---- Drawing ----------------------------------------------------------------------------------

void DrawConnector::makeLayers() {
  auto layer = [this](const char* name) {
    auto* n = new svg::DisplayNode();
    n->setName(name);
    addChild(n);
    return n;
  };
  shapeDrawing = layer("shapeDrawing");
  shBG = layer("shBG");
  spHitArea = layer("spHitArea");
  spArrowStart = layer("spArrowStart");
  spArrowEnd = layer("spArrowEnd");
  layersMade_ = true;
  if (filterOn_) applyFilter(true);
}

void DrawConnector::drawShape() {
  if (deferDrawing_) return;
  if (displayDeferred_ && isDrawingOnDemand()) {
    drawDeferred();
    return;
  }
  const bool display = !displayDeferred_;
  if (!layersMade_ || (display && (!shapeDrawing || !spHitArea))) {
    if (display) makeLayers();
    else layersMade_ = true;  // made when the connector is drawn
    updateOffset(RouteDrawing{});
  } else {
    const RouteInput in = routeInput();
    RouteDrawing dr = router_.drawing(in.kind, in.w, in.h);
    if (display) paintRoute(dr);
    if (dr.drawn && !dr.points.empty()) ptCenter_ = dr.labelCenter;
    updateOffset(dr);
  }
  if (!display) return;  // the label is laid out when the connector draws

  showStoredLabel();
}

void DrawConnector::paintRoute(const RouteDrawing& dr) {
  platform::Graphics& route = shapeDrawing->graphics();
  platform::Graphics& hit = spHitArea->graphics();
  route.clear();
  hit.clear();
  if (dr.drawn && !dr.points.empty()) {
    auto stroke = [&](platform::Graphics& g) {
      g.moveTo(dr.points[0].x, dr.points[0].y);
      for (size_t i = 1; i < dr.points.size(); ++i) g.lineTo(dr.points[i].x, dr.points[i].y);
    };
    route.lineStyle(_strokeWidth, _strokeColor, 1, false, "normal", "round", "round");
    stroke(route);
    // The touch line: wide and invisible, but touchable. Not while an end is dragged.
    if (!isDragging_) {
      hit.lineStyle(20, 0xFF0000, 0, false, "normal", "round", "round");
      stroke(hit);
    }
  }
  shapeDrawing->graphicsChanged();
  spHitArea->graphicsChanged();
}

void DrawConnector::showStoredLabel() {
  if (pugi::xml_node label = labelChild(_xmlData)) {
    addTextField();
    // A drawing while the user types leaves the edit area and its text alone.
    if (!isTextSelected) {
      const std::string text = label.child_value();
      userTextField->setVisible(false);
      // Setting a text lays the document out again; a drag redraws many times a second.
      if (userTextField->text() != text) userTextField->setText(text);
      if (lblText) {
        if (lblText->text() != text) lblText->setText(text);
        lblText->setVisible(true);
      }
    }
  }
  if (lblText) raiseChild(lblText.data());
  if (userTextField) raiseChild(userTextField.data());
  if (userTextField) setTextSize();
  contentBoundsChanged();
}

bool DrawConnector::prepareDrawOnDemand() {
  if (!displayDeferred_) return false;
  drawShape();  // routes and writes as the layout's drawing does, without display
  return true;
}

void DrawConnector::drawDeferred() {
  displayDeferred_ = false;
  // The route as the last drawing computed it; the document already holds what it wrote.
  if (!shapeDrawing || !spHitArea) makeLayers();
  const RouteInput in = routeInput();
  paintRoute(router_.drawing(in.kind, in.w, in.h));
  if (hasArrowPlan_) {
    drawArrowSprite(spArrowStart.data(), lastArrowPlan_.start, arrowStart_);
    drawArrowSprite(spArrowEnd.data(), lastArrowPlan_.end, arrowEnd_);
  }
  showStoredLabel();
}

void DrawConnector::updateDisplayList(double, double) {
  if (lblText) setTextSize();
}

// ---- Label ------------------------------------------------------------------------------------

void DrawConnector::makeLabel() {
  if (lblText) return;
  std::map<std::string, std::string> styles;
  std::string family = getKVProperty("fontFamily");
  styles["fontFamily"] = family.empty() ? "Helvetica" : family;
  for (const char* s : {"fontWeight", "fontStyle", "textDecoration", "fontSize", "textAlign"}) styles[s] = getKVProperty(s);
  double colour = platform::parseNumber(getKVProperty("color"));
  styles["color"] = "0x" + platform::toRadix(std::isfinite(colour) && colour >= 0
                                                 ? static_cast<long long>(std::fmod(std::trunc(colour), 16777216.0))
                                                 : 0,
                                             16);
  auto* l = new svg::LabelItem(styles);  // one restyle of the text rather than one per style
  l->setAcceptedMouseButtons(Qt::NoButton);
  lblText = l;
  addChild(l);
  // A new size of the label (a new text or style) also resizes the edit area.
  l->onSizeChanged = [this] { labelUpdateComplete(); };
}

void DrawConnector::labelUpdateComplete() {
  if (!lblText || !userTextField) return;
  const QSizeF size = lblText->measuredSize();
  if (userTextField->width() != size.width() + 40) userTextField->setWidth(size.width() + 40);
  userTextField->setHeight(size.height() + 40);
  contentBoundsChanged();
}

void DrawConnector::addTextField() {
  ensureDrawn();
  bool had = static_cast<bool>(userTextField);
  DrawSVG::addTextField();
  makeLabel();
  if (!had && userTextField) {
    userTextField->setWidth(300);
    // Shown only while the label is edited; the static label shows the text otherwise.
    userTextField->setVisible(isTextSelected);
    lblText->setVisible(!isTextSelected);
    raiseChild(userTextField.data());
  }
  setTextSize();
}

void DrawConnector::updateText(const std::string& text) {
  ensureDrawn();
  DrawSVG::updateText(text);
  if (lblText) lblText->setText(text);
  setTextSize();
}

void DrawConnector::setTextSize() {
  if (!lblText) return;
  const QSizeF size = lblText->measuredSize();
  const double lw = size.width(), lh = size.height();
  const double left = ptCenter_.x - lw / 2, top = ptCenter_.y - lh / 2;
  lblText->setPos(left, top);

  if (shBG) {
    platform::Graphics& bg = shBG->graphics();
    bg.clear();
    if (!lblText->text().empty()) {
      std::string actualW = getKVProperty("actualW");
      double spanW = actualW.empty() ? elementNumber("width") : finiteOrZero(platform::parseNumber(actualW));
      double bw = std::trunc(std::min(std::abs(spanW), lw));
      double bh = std::trunc(lh);
      double bx = std::trunc(ptCenter_.x - bw / 2 - 3);
      double by = std::trunc(ptCenter_.y - bh / 2 - 3);
      bg.beginFill(0xF2F2F2, 1);
      bg.drawRect(bx, by, bw + 6, bh + 6);
      bg.endFill();
    }
    shBG->graphicsChanged();
  }

  if (userTextField) {
    userTextField->setPos(left - 2, top - 12);
    // A new text width lays the edit area's text out again: only when it changed.
    if (userTextField->width() != lw + 40) userTextField->setWidth(lw + 40);
    userTextField->setHeight(lh + 40);
  }
  contentBoundsChanged();
}

void DrawConnector::mouseDoubleClickHandler() {
  DrawSVG::mouseDoubleClickHandler();
  makeLabel();
  if (userTextField) userTextField->setVisible(true);
  if (lblText) lblText->setVisible(false);
  setTextSize();
}

void DrawConnector::changeTextInput() {
  if (lblText && userTextField) lblText->setText(userTextField->text());
  setTextSize();
}

void DrawConnector::changingTextInput() { changeTextInput(); }

void DrawConnector::focusOutText() {
  DrawSVG::focusOutText();
  if (userTextField) userTextField->setVisible(false);
  if (lblText) lblText->setVisible(true);
}

void DrawConnector::setCoordinatesForCreation(const svg::Box& box) {
  if (drawsOnDemand() && !isCreated() && !layersMade_) {
    // Routed and written now, drawn at the first paint (or when its drawing is read).
    displayDeferred_ = true;
    deferDrawing();
  }
  place(box, false);
  drawnForCreation_ = !isCreated() && layersMade_;
}

void DrawConnector::createChildren() {
  // Placed just before entering the scene: the route drawn then is the one the layout would
  // draw again.
  deferDrawing_ = drawnForCreation_ && layersMade_;
  drawnForCreation_ = false;
  DrawSVG::createChildren();
  deferDrawing_ = false;
  if (filterOn_) applyFilter(true);
}

void DrawConnector::removeAllItems() {
  DrawSVG::removeAllItems();
  layersMade_ = false;
  displayDeferred_ = false;
}

}  // namespace connectors
