#include "svg/DrawSVG.h"

#include "model/constants/KVDiagramEventConstants.h"
#include "model/KVDiagramModel.h"
#include "model/events/UIEvent.h"
#include "model/namespaces/KVNamespace.h"
#include "model/util/GUID.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "svg/ElementRenderer.h"
#include "svg/SVGColor.h"
#include "svg/SVGConstants.h"
#include "svg/StringUtil.h"

#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace svg {

namespace {

using model::kv::localName;

double numberOf(const platform::Value& v) {
  if (v.isNumber()) return v.toNumber();
  if (v.isText()) return platform::parseNumber(v.toText());
  if (v.isBool()) return v.toBool() ? 1 : 0;
  return std::numeric_limits<double>::quiet_NaN();
}

std::uint32_t colourOf(const platform::Value& v) {
  double n = numberOf(v);
  if (!std::isfinite(n) || n < 0) return 0;
  return static_cast<std::uint32_t>(std::fmod(std::trunc(n), 4294967296.0));
}

pugi::xml_node labelChild(const pugi::xml_node& el) {
  for (pugi::xml_node c : el.children())
    if (c.type() == pugi::node_element && localName(c) == "labeltext") return c;
  return {};
}

// The entries of a list value, or the value itself as a one-entry list.
platform::Array entries(const platform::Value& v) {
  if (const platform::Array* a = v.array()) return *a;
  return {v};
}

// Views that wait for one deferred call at the next frame, in the order they were added: one
// call serves every view added for the same frame (a page build adds thousands at once); a
// view added for a later frame starts a batch of its own.
class FrameBatches {
 public:
  using Run = void (*)(const std::vector<QPointer<DrawSVG>>& views);
  explicit FrameBatches(Run run) : run_(run) {}

  void add(DrawSVG* view) {
    platform::Clock& clock = platform::Clock::instance();
    const double due = clock.nextFrameTime(clock.now());
    if (batches_.empty() || batches_.back().due != due || !clock.isPending(batches_.back().call)) {
      // A batch whose call the clock dropped (a reset between tests) never runs.
      batches_.erase(std::remove_if(batches_.begin(), batches_.end(),
                                    [&](const Batch& b) { return !clock.isPending(b.call); }),
                     batches_.end());
      const std::uint64_t serial = ++serials_;
      batches_.push_back({serial, due, 0, {}});
      batches_.back().call = clock.callLater([this, serial] { runBatch(serial); });
    }
    batches_.back().views.emplace_back(view);
  }

 private:
  struct Batch {
    std::uint64_t serial = 0;
    double due = 0;
    platform::Clock::TimerId call = 0;
    std::vector<QPointer<DrawSVG>> views;
  };

  void runBatch(std::uint64_t serial) {
    auto it = std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) { return b.serial == serial; });
    if (it == batches_.end()) return;
    // Views added while these run belong to a later frame's batch.
    std::vector<QPointer<DrawSVG>> views = std::move(it->views);
    batches_.erase(it);
    run_(views);
  }

  Run run_;
  std::vector<Batch> batches_;
  std::uint64_t serials_ = 0;
};

// Adds the drawn area of every descendant of `item` (mapped by `toView`) to `r`.
void uniteDescendants(const QGraphicsItem* item, const QTransform& toView, QRectF& r) {
  for (const QGraphicsItem* child : item->childItems()) {
    QTransform t = child->itemTransform(item) * toView;
    QRectF own = child->boundingRect();
    if (QGraphicsEffect* e = child->graphicsEffect(); e && e->isEnabled()) own = e->boundingRect();
    r |= t.mapRect(own);
    uniteDescendants(child, t, r);
  }
}

// True when a visible descendant of `item` that takes touches contains the point (in
// `item`'s coordinates): the items a scene query would find there.
bool descendantTakes(const QGraphicsItem* item, const QPointF& p) {
  const QList<QGraphicsItem*> kids = item->childItems();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const QGraphicsItem* child = *it;
    if (!child->isVisible()) continue;
    QPointF cp = child->mapFromParent(p);
    if (child->acceptedMouseButtons() != Qt::NoButton && child->contains(cp)) return true;
    if (descendantTakes(child, cp)) return true;
  }
  return false;
}

bool descendantMeets(const QGraphicsItem* item, const QPainterPath& path, Qt::ItemSelectionMode mode) {
  for (const QGraphicsItem* child : item->childItems()) {
    if (!child->isVisible()) continue;
    QPainterPath cp = child->itemTransform(item).inverted().map(path);
    if (child->acceptedMouseButtons() != Qt::NoButton && child->collidesWithPath(cp, mode)) return true;
    if (descendantMeets(child, cp, mode)) return true;
  }
  return false;
}

}  // namespace

DrawSVG::DrawSVG(platform::Record creationProperties, QGraphicsItem* parent)
    // Everything a view draws lies within its bounds (they are the union of its subtree), so
    // a paint or a query of an area outside them skips the whole view.
    : DisplayNode(parent, ItemContainsChildrenInShape), objSelectionProps(std::move(creationProperties)) {
  setMouseChildren(false);
}

DrawSVG::~DrawSVG() {
  noticeChange(Destroyed);
  detachLabelHooks();
}

// ---- Drawing on demand and bounds -------------------------------------------------------------

void DrawSVG::retire() {
  retired_ = true;
  listening_ = false;
  detachLabelHooks();
}

void DrawSVG::pendingPlaceChanged(bool always) {
  // A view being made (outside any scene) changes its box several times before it enters.
  if (always || scene()) noticeChange(ReachChanged);
}

void DrawSVG::drawStarted() {
  if (!drawPending_) return;
  noticeChange(ReachChanged);
  // The bounds change from the waiting box to the drawing's own.
  prepareGeometryChange();
  contentBoundsStale_ = true;
  drawPending_ = false;
}

void DrawSVG::deferDrawing() {
  if (drawPending_ || retired_) return;
  prepareGeometryChange();
  drawPending_ = true;
}

void DrawSVG::ensureDrawn() {
  // A retired view's element is gone with its document.
  if (!drawPending_ || retired_) return;
  drawStarted();
  drawingOnDemand_ = true;
  drawShape();
  drawingOnDemand_ = false;
}

QRectF DrawSVG::pendingBounds() const {
  if (!pendingBoxStale_) return pendingBox_;
  // Strokes, arrowheads and a label taller than the box reach out of the element box.
  auto finiteOr0 = [](double v) { return std::isfinite(v) ? v : 0.0; };
  pendingBox_ = reachOfBox(QRectF(0, 0, finiteOr0(width_), finiteOr0(height_)).normalized());
  pendingBoxStale_ = false;
  return pendingBox_;
}

QRectF DrawSVG::reachOfBox(const QRectF& box) {
  const double margin = 40 + std::max(box.width(), box.height()) / 2;
  return box.adjusted(-margin, -margin, margin, margin);
}

QRectF DrawSVG::computeContentBounds() const {
  QRectF r = DisplayNode::boundingRect();
  uniteDescendants(this, QTransform(), r);
  QRectF extra = extraContentBounds();
  if (!extra.isNull()) r |= extra;
  return r;
}

QRectF DrawSVG::boundingRect() const {
  if (drawPending_) return pendingBounds();
  if (contentBoundsStale_) {
    contentBounds_ = computeContentBounds();
    contentBoundsStale_ = false;
  }
  return contentBounds_;
}

void DrawSVG::contentBoundsChanged() {
  // Once stale, the scene and the canvas have heard of the change: they read the new bounds
  // next time.
  if (contentBoundsStale_) return;
  noticeChange(ReachChanged);
  prepareGeometryChange();
  contentBoundsStale_ = true;
}

bool DrawSVG::contains(const QPointF& point) const {
  const_cast<DrawSVG*>(this)->ensureDrawn();
  if (DisplayNode::contains(point)) return true;
  if (!boundingRect().contains(point)) return false;
  return descendantTakes(this, point);
}

bool DrawSVG::collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const {
  const_cast<DrawSVG*>(this)->ensureDrawn();
  if (DisplayNode::collidesWithPath(path, mode)) return true;
  if (mode != Qt::IntersectsItemShape && mode != Qt::IntersectsItemBoundingRect) return false;
  if (!boundingRect().intersects(path.controlPointRect())) return false;
  return descendantMeets(this, path, mode);
}

void DrawSVG::detachLabelHooks() {
  if (!userTextField) return;
  userTextField->onChanged = nullptr;
  userTextField->onChanging = nullptr;
  userTextField->onFocusOut = nullptr;
}

std::string DrawSVG::valueText(const platform::Value& v) {
  if (v.isNumber()) return platform::formatNumber(v.toNumber());
  if (v.isBool()) return v.toBool() ? "true" : "false";
  return v.toText();
}

// ---- Binding -------------------------------------------------------------------------------

void DrawSVG::setXmlData(pugi::xml_node element) {
  _xmlData = element;
  setName(model::kv::id(element));
  type_ = element.attribute("type").value();
}

void DrawSVG::updateXMLChildren(const std::vector<pugi::xml_node>& nodes) {
  noticeChange(ElementChanged);
  if (!_xmlData) return;
  // Copy first: the list may hold nodes of this very element, which step 1 removes.
  pugi::xml_document held;
  for (const pugi::xml_node& n : nodes)
    if (n) held.append_copy(n);
  for (pugi::xml_node c = _xmlData.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (!(c.type() == pugi::node_element && localName(c) == "labeltext")) _xmlData.remove_child(c);
    c = next;
  }
  bool hadLabel = static_cast<bool>(labelChild(_xmlData));
  for (pugi::xml_node n : held.children()) {
    if (n.type() == pugi::node_element && localName(n) == "labeltext" && hadLabel) continue;
    _xmlData.append_copy(n);
  }
}

// ---- View properties -------------------------------------------------------------------------

void DrawSVG::setStrokeWidth(const platform::Value& value) {
  double n = numberOf(value);
  _strokeWidth = std::isfinite(n) && std::fabs(n) < 2e9 ? static_cast<int>(std::trunc(n)) : 0;
}

void DrawSVG::setStrokeColor(const platform::Value& value) { _strokeColor = colourOf(value) & 0xFFFFFF; }

void DrawSVG::setIsEditable(bool editable) {
  if (editable == _isEditable) return;
  _isEditable = editable;
  removeEditEvents();
  if (editable) addEditEvents();
}

void DrawSVG::addEditEvents() {}

void DrawSVG::removeEditEvents() {
  isTextSelected = false;
  setMouseChildren(false);
}

bool DrawSVG::setViewProperty(const std::string& name, const platform::Value& value) {
  if (name == "strokeColor") setStrokeColor(value);
  else if (name == "strokeWidth") setStrokeWidth(value);
  else if (name == "isEditable") setIsEditable(value.isText() ? value.toText() == "true" : value.toBool());
  else if (name == "type") setType(valueText(value));
  else if (name == "styleValue") styleValue = valueText(value);
  else if (name == "strokeAlpha") {
    double n = numberOf(value);
    strokeAlpha = std::isfinite(n) && std::fabs(n) < 2e9 ? static_cast<int>(n) : 0;
  } else return false;
  return true;
}

// ---- Geometry ------------------------------------------------------------------------------

void DrawSVG::setWidth(double w) {
  noticeChange(ElementChanged);
  if (w == width_) return;
  prepareGeometryChange();
  width_ = w;
  pendingBoxStale_ = true;
  pendingPlaceChanged();
  invalidateDisplayList();
}

void DrawSVG::setHeight(double h) {
  noticeChange(ElementChanged);
  if (h == height_) return;
  prepareGeometryChange();
  height_ = h;
  pendingBoxStale_ = true;
  pendingPlaceChanged();
  invalidateDisplayList();
}

void DrawSVG::invalidateDisplayList() {
  if (layoutPending_) return;
  layoutPending_ = true;
  // The layout passes of the views sized for one frame, in the order they asked.
  static FrameBatches layouts(&DrawSVG::runLayouts);
  layouts.add(this);
}

void DrawSVG::runLayouts(const std::vector<QPointer<DrawSVG>>& views) {
  for (const QPointer<DrawSVG>& v : views)
    if (v && !v->retired_) v->validateNow();
}

void DrawSVG::validateNow() {
  if (!layoutPending_) return;
  layoutPending_ = false;
  updateDisplayList(width_, height_);
}

void DrawSVG::updateDisplayList(double, double) {}

void DrawSVG::writeBoxTexts(const std::optional<std::string> (&texts)[4]) {
  if (!_xmlData) return;
  static constexpr const char* names[4] = {"x", "y", "width", "height"};
  // The four attributes found in one walk; a missing one is added after the others, in this
  // order.
  const BoxAttributes b = findBoxAttributes(_xmlData);
  const pugi::xml_attribute found[4] = {b.x, b.y, b.w, b.h};
  for (int i = 0; i < 4; ++i) {
    if (!texts[i]) continue;
    pugi::xml_attribute a = found[i] ? found[i] : _xmlData.append_attribute(names[i]);
    a.set_value(texts[i]->c_str());
  }
}

void DrawSVG::writeCoordinates(const platform::Record& box) {
  if (!_xmlData) return;
  static constexpr const char* keys[4] = {"x", "y", "w", "h"};
  std::optional<std::string> texts[4];
  for (int i = 0; i < 4; ++i)
    if (auto it = box.find(keys[i]); it != box.end()) texts[i] = valueText(it->second);
  writeBoxTexts(texts);
}

void DrawSVG::writeCoordinates(const Box& box) {
  if (!_xmlData) return;
  const bool given[4] = {box.hasX, box.hasY, box.hasW, box.hasH};
  const double value[4] = {box.x, box.y, box.w, box.h};
  std::optional<std::string> texts[4];
  for (int i = 0; i < 4; ++i)
    if (given[i]) texts[i] = platform::formatNumber(value[i]);
  writeBoxTexts(texts);
}

void DrawSVG::layout(const Box& box) {
  if (width_ != 0 && !std::isnan(width_)) {
    oldWidth = width_;
    oldHeight = height_;
    isEditRequired = true;
  }
  // A value that is no number leaves the view where it is.
  if (box.hasW && std::isfinite(box.w)) setWidth(box.w);
  if (box.hasH && std::isfinite(box.h)) setHeight(box.h);
  if (box.hasX && std::isfinite(box.x)) setPos(box.x, pos().y());
  if (box.hasY && std::isfinite(box.y)) setPos(pos().x(), box.y);
  if (type_ == SVGConstants::STR_ASSET_CONNECTOR) setScale(1);
}

void DrawSVG::layout(const platform::Record& box) {
  // Number texts read as numbers; a key that is missing leaves its member as it is.
  Box b;
  auto read = [&](const char* key, double& value, bool& has) {
    auto it = box.find(key);
    has = it != box.end();
    if (has) value = numberOf(it->second);
  };
  read("x", b.x, b.hasX);
  read("y", b.y, b.hasY);
  read("w", b.w, b.hasW);
  read("h", b.h, b.hasH);
  layout(b);
}

void DrawSVG::setCoordinatesWithoutRedraw(const platform::Record& box) {
  writeCoordinates(box);
  layout(box);
}

void DrawSVG::setCoordinates(const platform::Record& box, bool) { writeCoordinates(box); }

platform::Record DrawSVG::boxRecord(const Box& b) {
  platform::Record r;
  if (b.hasX) r["x"] = b.x;
  if (b.hasY) r["y"] = b.y;
  if (b.hasW) r["w"] = b.w;
  if (b.hasH) r["h"] = b.h;
  return r;
}

void DrawSVG::setCoordinatesForCreation(const Box& box) { setCoordinates(boxRecord(box)); }

void DrawSVG::setBox(const Box& box, bool dragging) {
  noticeChange(ElementChanged);
  setCoordinates(boxRecord(box), dragging);
}

void DrawSVG::setBoxWithoutRedraw(const Box& box) {
  noticeChange(ElementChanged);
  setCoordinatesWithoutRedraw(boxRecord(box));
}

void DrawSVG::setBoxForCreation(const Box& box) {
  noticeChange(ElementChanged);
  if (!isCreated()) setDrawsOnDemand(true);
  setCoordinatesForCreation(box);
}

void DrawSVG::refresh(const platform::Record& box) {
  layout(box);
  drawShape();
}

void DrawSVG::drawShape() {}

// ---- Life cycle ------------------------------------------------------------------------------

QVariant DrawSVG::itemChange(GraphicsItemChange change, const QVariant& value) {
  switch (change) {
    case ItemPositionHasChanged:
      // Whoever keeps the element's box reads it again with the view's new place.
      if (scene()) noticeChange(ElementChanged | ReachChanged);
      break;
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
      pendingPlaceChanged();
      break;
    case ItemParentHasChanged:
    case ItemSceneHasChanged:
      pendingPlaceChanged(true);
      break;
    default: break;
  }
  if (change == ItemSceneHasChanged && scene() && !created_) {
    created_ = true;
    createChildren();
    // The views that entered a scene for one frame report their creation together.
    static FrameBatches creations(&DrawSVG::completeCreations);
    creations.add(this);
  }
  return DisplayNode::itemChange(change, value);
}

void DrawSVG::completeCreations(const std::vector<QPointer<DrawSVG>>& views) {
  for (const QPointer<DrawSVG>& v : views) {
    if (!v || v->retired_) continue;
    v->validateNow();
    std::vector<std::function<void()>> hooks;
    hooks.swap(v->creationHooks_);
    for (auto& hook : hooks) {
      hook();
      if (!v) break;
    }
    if (v) v->dispatchEvent(model::UIEvent(EVENT_CREATION_COMPLETE));
  }
}

void DrawSVG::createChildren() {
  // The element's box, its four attributes found in one walk.
  const BoxAttributes b = findBoxAttributes(_xmlData);
  const char* text[4] = {b.x.value(), b.y.value(), b.w.value(), b.h.value()};
  auto whole = [](const char* t) {
    double v = platform::parseNumber(t);
    return std::isfinite(v) ? std::trunc(v) : 0.0;
  };
  const Box box = Box::full(whole(text[0]), whole(text[1]), whole(text[2]), whole(text[3]));
  if (drawsOnDemand_) {
    layout(box);
    if (prepareDrawOnDemand()) {
      deferDrawing();
    } else {
      drawShape();
    }
  } else {
    refresh(boxRecord(box));
  }
  startListening();
}

void DrawSVG::startListening() { listening_ = true; }

void DrawSVG::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // The view takes touches on everything drawn in it (its children take none).
  event->accept();
}

void DrawSVG::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
  if (!listening_) {
    DisplayNode::mouseDoubleClickEvent(event);
    return;
  }
  event->accept();
  mouseDoubleClickHandler();
}

void DrawSVG::removeAllItems() {
  // Nothing is left to draw: a later paint must not bring the children back.
  drawStarted();
  while (!childItems().isEmpty()) {
    QGraphicsItem* first = childItems().first();
    if (first == userTextField.data()) detachLabelHooks();
    first->setParentItem(nullptr);
    if (first->scene()) first->scene()->removeItem(first);
    delete first;
  }
}

QImage DrawSVG::getBmpdData() const {
  const_cast<DrawSVG*>(this)->ensureDrawn();
  if (!shapeDrawing) return {};
  QRectF r = shapeDrawing->childrenBoundingRect() | shapeDrawing->boundingRect();
  QImage img(static_cast<int>(std::ceil(r.width())) + 1, static_cast<int>(std::ceil(r.height())) + 1,
             QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  std::vector<std::pair<const QGraphicsItem*, QTransform>> work{{shapeDrawing.data(), QTransform()}};
  while (!work.empty()) {
    auto [item, t] = work.back();
    work.pop_back();
    if (!item->isVisible()) continue;
    QTransform here = item->transform() * QTransform::fromTranslate(item->pos().x(), item->pos().y()) * t;
    if (item == shapeDrawing.data()) here = QTransform();
    if (auto* node = dynamic_cast<const DisplayNode*>(item)) {
      p.setTransform(here);
      node->graphics().paint(p);
    }
    QList<QGraphicsItem*> kids = item->childItems();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) work.push_back({*it, here});
  }
  return img;
}

std::unique_ptr<pugi::xml_document> DrawSVG::exportToSVG(double x, double y) const {
  auto out = std::make_unique<pugi::xml_document>();
  if (!_xmlData) return out;
  pugi::xml_node copy = out->append_copy(_xmlData);
  bool textField = getKVProperty("name") == "TextField";
  std::vector<pugi::xml_node> rich;
  for (pugi::xml_node c : copy.children())
    if (c.type() == pugi::node_element && localName(c) == "lumexrichtext") rich.push_back(c);
  for (pugi::xml_node r : rich) {
    // The runs are the element's child elements, or the element itself when it has none.
    std::vector<pugi::xml_node> runs;
    for (pugi::xml_node c : r.children())
      if (c.type() == pugi::node_element) runs.push_back(c);
    if (runs.empty()) runs.push_back(r);
    pugi::xml_document holder;
    pugi::xml_node text = holder.append_child("text");
    std::string content;
    for (pugi::xml_node run : runs) {
      std::string font = run.attribute("font").value();
      if (!StringUtil::trim(font).empty()) platform::xml::setAttr(text, "font-family", font);
      pugi::xml_attribute size = run.attribute("size");
      if (size && platform::parseNumber(size.value()) != 0) platform::xml::setAttr(text, "font-size", size.value());
      if (pugi::xml_attribute colour = run.attribute("color"))
        platform::xml::setAttr(text, "fill", SVGColor::lumexToSVG(colourOf(platform::Value(colour.value())) & 0xFFFFFF));
      auto on = [&](const char* flag) {
        pugi::xml_attribute a = run.attribute(flag);
        return a && std::string_view(a.value()) != "false";
      };
      if (on("bold")) platform::xml::setAttr(text, "font-weight", "bold");
      if (on("italic")) platform::xml::setAttr(text, "font-style", "italic");
      if (on("underline")) platform::xml::setAttr(text, "text-decoration", "underline");
      std::string align = run.attribute("align").value();
      if (align == "left") platform::xml::setAttr(text, "text-anchor", "start");
      else if (align == "right") platform::xml::setAttr(text, "text-anchor", "end");
      else if (align == "center") platform::xml::setAttr(text, "text-anchor", "middle");
      content += StringUtil::rtrim(StringUtil::ltrim(run.text().get(), '('), ')');
    }
    platform::xml::setAttr(text, "x", x);
    platform::xml::setAttr(text, "y", height() - y);
    text.text() = content.c_str();
    copy.remove_child(r);
    for (pugi::xml_node outer : copy.children()) {
      if (outer.type() != pugi::node_element || localName(outer) != "g") continue;
      if (textField) {
        outer.append_copy(text);
        continue;
      }
      for (pugi::xml_node inner : outer.children())
        if (inner.type() == pugi::node_element && localName(inner) == "g") inner.append_copy(text);
    }
  }
  return out;
}

// ---- Attributes ----------------------------------------------------------------------------

std::string DrawSVG::getKVProperty(const std::string& name) const {
  return _xmlData ? _xmlData.attribute(name.c_str()).value() : std::string();
}

void DrawSVG::setKVProperty(const std::string& name, const platform::Value& value) {
  noticeChange(ElementChanged);
  if (_xmlData) {
    std::string text = valueText(value);
    if (name == SVGConstants::PROP_STROKE_WIDTH) platform::xml::setAttr(_xmlData, "stroke-width", text);
    if (name == SVGConstants::PROP_STROKE_COLOR) platform::xml::setAttr(_xmlData, "stroke", text);
    platform::xml::setAttr(_xmlData, name.c_str(), text);
  }
  if (name == "name") return;
  if (name == SVGConstants::PROP_FILL_STROKE) setStrokeColor(value);
  else if (name == SVGConstants::PROP_FILL_STROKE_WIDTH) setStrokeWidth(value);
  else setViewProperty(name, value);
}

void DrawSVG::setKVTextProperty(const std::string& name, const platform::Value& value) {
  noticeChange(ElementChanged);
  std::string text = valueText(value);
  if (name == SVGConstants::PROP_COLOR && value.isNumber()) {
    double n = value.toNumber();
    text = "0x" + platform::toRadix(std::isfinite(n) && n >= 0 ? static_cast<long long>(n) : 0, 16);
  }
  if (_xmlData) platform::xml::setAttr(_xmlData, name.c_str(), text);
  if (userTextField) userTextField->setStyle(name, _xmlData ? getKVProperty(name) : text);
}

// ---- Label ---------------------------------------------------------------------------------

void DrawSVG::addTextField() {
  if (userTextField) return;
  std::map<std::string, std::string> styles;
  std::string family = getKVProperty("fontFamily");
  styles["fontFamily"] = family.empty() ? "Helvetica" : family;
  for (const char* s : {"fontWeight", "fontStyle", "textDecoration", "fontSize", "textAlign"}) styles[s] = getKVProperty(s);
  double colour = platform::parseNumber(getKVProperty("color"));
  styles["color"] = "0x" + platform::toRadix(std::isfinite(colour) && colour >= 0 ? static_cast<long long>(colour) : 0, 16);
  styles["verticalAlign"] = "middle";
  auto* field = new LabelItem(styles);  // one restyle of the text rather than one per style
  field->setHeight(20);
  // The label takes no keyboard focus: only a double tap, which starts editing, gives its
  // editor the focus (a focused label would turn every later press on the shape into a press
  // on a label being edited).
  field->onFocusOut = [this] { focusOutText(); };
  field->onChanging = [this] { changingTextInput(); };
  field->onChanged = [this] { changeTextInput(); };
  userTextField = field;
  addChild(field);
}

void DrawSVG::updateText(const std::string& text) {
  addTextField();
  userTextField->setText(text);
}

void DrawSVG::mouseDoubleClickHandler() {
  setMouseChildren(true);
  isTextSelected = true;
  addTextField();
  LabelTextArea* editor = userTextField->beginEditing();
  editor->setFlag(QGraphicsItem::ItemIsFocusable, true);
  editor->selectAll();
  editor->takeFocus();
}

void DrawSVG::startLabelEditing() {
  if (!isCreated()) return;
  ensureDrawn();
  beginLabelEditing();
}

void DrawSVG::whenLabelUpdated(std::function<void(const std::string&)> fn) {
  addEventListener("labelUpdated", [fn = std::move(fn)](platform::Event& e) { fn(e.data().toText()); });
}

void DrawSVG::focusOutText() {
  isTextSelected = false;
  setMouseChildren(false);
  if (!userTextField) return;
  pugi::xml_node label = labelChild(_xmlData);
  std::string stored = label ? label.child_value() : "";
  std::string typed = userTextField->text();
  // The label shows the typed text again by itself; its editor goes.
  userTextField->endEditing();
  if (stored != typed)
    dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_LABEL_UPDATED, false, false, typed));
}

void DrawSVG::changeTextInput() {}
void DrawSVG::changingTextInput() {}

// ---- Renderer ------------------------------------------------------------------------------

double DrawSVG::getUserUnit(const std::string& text, const std::string& axis) const {
  return userUnit(text, axis, RenderUnits{currentFontSize, currentViewBox});
}

DisplayNode* DrawSVG::visit(SVGNode& node, DisplayNode* target) {
  ElementFill fill;
  fill.width = platform::parseNumber(getKVProperty("width"));
  fill.height = platform::parseNumber(getKVProperty("height"));
  fill.fillPaths = type_ != SVGConstants::STR_ASSET_CONNECTOR;
  RenderUnits units{currentFontSize, currentViewBox};
  DisplayNode* drawn = renderElement(node, svg_object.get(), fill, target, units, [this](DisplayNode* into) {
    addTextField();
    if (userTextField->parentItem() != into) userTextField->setParentItem(into);
  });
  currentFontSize = units.fontSize;
  currentViewBox = units.viewBox;
  return drawn;
}

std::uint32_t DrawSVG::elementFill() const { return colourOf(platform::Value(getKVProperty("fill"))); }

// ---- Inner drawing restyling ---------------------------------------------------------------

void DrawSVG::setKVFillProperty(const std::string& name, const platform::Value& value, const std::string& styleKind) {
  noticeChange(ElementChanged);
  if (_xmlData) platform::xml::setAttr(_xmlData, name.c_str(), valueText(value));
  bool gradientOn = getKVProperty("isGradientFill") == "true";
  platform::Value white(0xFFFFFF);
  auto gradient = [&] { changeFillStyles(SVGConstants::PROP_FILL_BG_COLOR_GRADIENT, platform::Array{white, elementFill()}, true); };
  if (styleKind == SVGConstants::PROP_FILL_BG_COLOR_GRADIENT) {
    gradient();
  } else if (name == "isGradientFill" && valueText(value) == "true") {
    gradient();
    std::string opacity = getKVProperty("fill-opacity");
    changeFillStyles(SVGConstants::PROP_FILL_GRADIENT_BG_ALPHA, platform::Array{opacity, opacity}, true);
  } else if (name == "isGradientFill") {
    changeFillStyles(SVGConstants::PROP_FILL_BG_COLOR_SOLID, elementFill(), true);
    changeFillStyles(SVGConstants::PROP_FILL_BG_ALPHA, getKVProperty("fill-opacity"), true);
  } else if (gradientOn && name == SVGConstants::PROP_FILL_BG_COLOR_SOLID) {
    gradient();
  } else if (name == SVGConstants::PROP_FILL_BG_ALPHA && gradientOn) {
    changeFillStyles(SVGConstants::PROP_FILL_GRADIENT_BG_ALPHA, platform::Array{value, value}, true);
  } else {
    changeFillStyles(styleKind, value, true);
  }
}

void DrawSVG::changeFillStyles(const std::string& styleKind, const platform::Value& value, bool redraw) {
  if (type_ == SVGConstants::STR_ASSET_SHAPE && _xmlData) restyleWalk(styleKind, value);
  if (redraw) drawShape();
}

void DrawSVG::restyleWalk(const std::string& kind, const platform::Value& value) {
  const bool fill = kind == SVGConstants::PROP_FILL_BG_COLOR_SOLID;
  const bool stroke = kind == SVGConstants::PROP_FILL_STROKE;
  const bool gradient = kind == SVGConstants::PROP_FILL_BG_COLOR_GRADIENT;
  const bool plain = kind == SVGConstants::PROP_FILL_BG_ALPHA || kind == SVGConstants::PROP_FILL_STROKE_OPACITY ||
                     kind == SVGConstants::PROP_FILL_STROKE_WIDTH;
  const bool stops = kind == SVGConstants::PROP_FILL_GRADIENT_BG_ALPHA;
  if (!fill && !stroke && !gradient && !plain && !stops) return;

  platform::Array list = entries(value);
  const std::string colourText = list.empty() ? "#000000" : SVGColor::lumexToSVG(colourOf(list.front()));
  const std::string plainText = list.empty() ? std::string() : valueText(list.front());
  const std::string id = gradient ? model::GUID::create() : std::string();

  auto restylePrimitive = [&](pugi::xml_node p) {
    bool isText = localName(p) == "text";
    if (fill && !isText) {
      p.remove_attribute("style");
      platform::xml::setAttr(p, "fill", colourText);
    } else if (stroke && !isText) {
      platform::xml::setAttr(p, "stroke", colourText);
    } else if (gradient && !isText) {
      platform::xml::setAttr(p, "style", "fill:url(#" + id + ")");
    } else if (plain) {
      platform::xml::setAttr(p, kind.c_str(), plainText);
    }
  };
  auto gradientOf = [](pugi::xml_node defs) {
    for (pugi::xml_node c : defs.children())
      if (c.type() == pugi::node_element) return c;
    return pugi::xml_node();
  };
  auto stopsOf = [](pugi::xml_node grad) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node s : grad.children())
      if (s.type() == pugi::node_element && localName(s) == "stop") out.push_back(s);
    return out;
  };

  pugi::xml_node currentDefs;
  for (pugi::xml_node outer : _xmlData.children()) {
    if (outer.type() != pugi::node_element || localName(outer) != "g") continue;
    for (pugi::xml_node child = outer.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view ck = localName(child);
      if (ck == "defs") {
        currentDefs = child;
        continue;
      }
      if (ck != "g") {
        if (fill || stroke) restylePrimitive(child);  // loose primitive
        continue;
      }
      if (stops) {
        if (!currentDefs) continue;
        std::vector<pugi::xml_node> s = stopsOf(gradientOf(currentDefs));
        for (size_t i = 0; i < s.size() && i < list.size(); ++i)
          platform::xml::setAttr(s[i], "stop-opacity", valueText(list[i]));
        continue;
      }
      bool any = false;
      for (pugi::xml_node p : child.children()) {
        if (p.type() != pugi::node_element) continue;
        if (gradient && !any && !currentDefs) {
          // No gradient definition yet: one from the template goes first in the outer group.
          pugi::xml_document tpl;
          if (tpl.load_string(model::KVDiagramModel::instance().strDeafaultLinearGradient.c_str()))
            currentDefs = outer.prepend_copy(tpl.document_element());
        }
        any = true;
        restylePrimitive(p);
      }
      if (gradient && any && currentDefs) {
        pugi::xml_node grad = gradientOf(currentDefs);
        if (grad) {
          platform::xml::setAttr(grad, "id", id);
          std::vector<pugi::xml_node> s = stopsOf(grad);
          for (size_t i = 0; i < s.size() && i < list.size(); ++i)
            platform::xml::setAttr(s[i], "stop-color", SVGColor::lumexToSVG(colourOf(list[i])));
        }
      }
    }
  }
}

void DrawSVG::applyEditorSelectionStyles(const platform::Record& props) {
  noticeChange(ElementChanged);
  if (!_xmlData) return;
  // Nothing to apply and nothing pending to clear (every view of a stored page).
  if (props.empty() && objSelectionProps.empty()) return;
  std::string name = getKVProperty("name");
  if (name == "Notes" || name == "ImportantNote") return;
  platform::Record copy = props;  // props may be objSelectionProps itself
  bool gradientOn = getKVProperty("isGradientFill") == "true";
  for (const auto& [key, value] : copy) {
    if (key == SVGConstants::PROP_FILL_BG_COLOR_SOLID) {
      if (gradientOn)
        changeFillStyles(SVGConstants::PROP_FILL_BG_COLOR_GRADIENT, platform::Array{platform::Value(0xFFFFFF), elementFill()});
      else
        changeFillStyles(SVGConstants::PROP_FILL_BG_COLOR_SOLID, elementFill());
    } else if (key == SVGConstants::PROP_FILL_BG_ALPHA && gradientOn) {
      changeFillStyles(SVGConstants::PROP_FILL_GRADIENT_BG_ALPHA, platform::Array{value, value});
    } else {
      changeFillStyles(key, platform::Array{value});
    }
  }
  objSelectionProps.clear();
}

}  // namespace svg
