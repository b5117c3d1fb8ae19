/*
 * Keeps the handles of a selected connector in step with its box. setTargets stores the selection,
 * then updateBounds and resetResizeMove turn the first target's page box into canvas pixels in x1,
 * y1, x2 and y2, and resize places everything from those four numbers. An end drag writes the same
 * numbers through setCoordinates, so selection and drag share them. The canvas has to call make
 * before anyone calls instance, which throws otherwise.
 */
#include "view/transform/ConnectorSelector.h"

#include "connectors/DrawConnector.h"
#include "platform/NumberText.h"
#include "view/Editor.h"
#include "view/ViewAccess.h"

#include <algorithm>
#include <stdexcept>

namespace view {

namespace {

void drawHandle(DrawItem* h) {
  auto& g = h->graphics();
  g.lineStyle(1, 0x3466BE, 1);
  g.beginFill(0x88B2F5, 1);
  g.drawCircle(0, 0, 7);
  g.endFill();
  h->graphicsChanged();
}

void drawTouchArea(DrawItem* a) {
  auto& g = a->graphics();
  // Alpha 0 keeps the square unseen while still giving the item an area to touch.
  g.beginFill(0xFF0000, 0);
  g.drawRect(0, 0, 16, 16);
  g.endFill();
  a->graphicsChanged();
}

}  // namespace

const model::SingletonKey& ConnectorSelector::key() {
  static const model::SingletonKey k;
  return k;
}

namespace {
ConnectorSelector* gHandles = nullptr;
}

ConnectorSelector& ConnectorSelector::instance() {
  if (!gHandles) throw std::logic_error("The canvas has not made its connector handles yet");
  return *gHandles;
}

ConnectorSelector& ConnectorSelector::make(Editor& canvas) {
  // Later calls return the first object and ignore their canvas argument.
  if (!gHandles) gHandles = new ConnectorSelector(key(), canvas);
  return *gHandles;
}

ConnectorSelector::ConnectorSelector(const model::SingletonKey& k, Editor& canvas)
    : DrawItem("ConnectorSelector"), canvas_(canvas) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use ConnectorSelector._instance");
  setVisible(false);
  setTouchable(false);
  ciScale1_ = new DrawItem(QString::fromStdString(CONNECTOR_START_SCALE), this);
  ciScale2_ = new DrawItem(QString::fromStdString(CONNECTOR_END_SCALE), this);
  drawHandle(ciScale1_);
  drawHandle(ciScale2_);
  uiScale1_ = new DrawItem(QString::fromStdString(CONNECTOR_START_SCALE), this);
  uiScale2_ = new DrawItem(QString::fromStdString(CONNECTOR_END_SCALE), this);
  drawTouchArea(uiScale1_);
  drawTouchArea(uiScale2_);
  uiScale1_->setCursor(Qt::PointingHandCursor);
  uiScale2_->setCursor(Qt::PointingHandCursor);
}

void ConnectorSelector::setTargetsEditable(bool editable) {
  if (!targets_) return;
  isTargetsEditable_ = editable;
  for (auto* v : *targets_) v->setIsEditable(editable);
}

// Only the pointer is compared. Dropping the last target leaves an empty list rather than no list,
// which is why other methods test for both.
bool ConnectorSelector::letGo(const ElementView* v) {
  if (!targets_) return false;
  auto it = std::find(targets_->begin(), targets_->end(), v);
  if (it == targets_->end()) return false;
  targets_->erase(it);
  return true;
}

void ConnectorSelector::setTargets(const Views* targets) {
  // The old targets must lose their editable state before the list is replaced, because nothing
  // refers to them afterwards.
  setTargetsEditable(false);
  // updateBounds only appends ids, so the list is emptied here first.
  targetsID_.clear();
  if (targets)
    targets_ = *targets;
  else
    targets_.reset();
  if (targets_) {
    updateBounds();
    setTargetsEditable(true);
  }
}

void ConnectorSelector::updateBounds() {
  if (!targets_) return;
  for (auto* v : *targets_) {
    v->setMouseChildren(true);
    targetsID_.push_back(v->id());
  }
  resetResizeMove();
}

void ConnectorSelector::resetResizeMove() {
  if (!targets_ || targets_->empty()) return;
  ElementView* c = targets_->front();
  auto o = canvas_.pagePosition();
  double s = canvas_.zoomPage();
  // With the page at 100 and zoom 2, a connector at x 30 with width 50 gives x1 = 160 and x2 =
  // 260.
  x1 = platform::roundHalfUp(o.x + c->x() * s);
  y1 = platform::roundHalfUp(o.y + c->y() * s);
  x2 = x1 + platform::roundHalfUp(c->boxWidth() * s);
  y2 = y1 + platform::roundHalfUp(c->boxHeight() * s);
  resize();
  activate();
}

void ConnectorSelector::activate() {
  setVisible(true);
  if (auto* c = targets_ && !targets_->empty() ? va::asConnector(targets_->front()) : nullptr) c->applyFilter(true);
}

void ConnectorSelector::deactivate() {
  setVisible(false);
  if (auto* c = targets_ && !targets_->empty() ? va::asConnector(targets_->front()) : nullptr) c->applyFilter(false);
}

void ConnectorSelector::setCoordinates(const Coords& c) {
  // A coordinate that is not given keeps its value, so dragging one end leaves the other where it
  // is.
  if (c.x1) x1 = *c.x1;
  if (c.y1) y1 = *c.y1;
  if (c.x2) x2 = *c.x2;
  if (c.y2) y2 = *c.y2;
  resize();
}

void ConnectorSelector::resize() {
  // The item's origin lies on the start, so its children use offsets from there; these are
  // negative when the end is left of or above the start.
  setPos(x1, y1);
  double w = selWidth(), h = selHeight();
  ciScale1_->setPos(0, 0);
  ciScale2_->setPos(w, h);
  uiScale1_->setPos(-6, -6);
  uiScale2_->setPos(w - 6, h - 6);
}

void ConnectorSelector::showConnectorJoint(const std::string& end) {
  if (!joint_) {
    joint_ = new DrawItem("connectorJoint", this);
    auto& g = joint_->graphics();
    g.beginFill(0x94E774, 0.4);
    g.drawCircle(0, 0, 40);
    g.endFill();
    joint_->graphicsChanged();
    joint_->setTouchable(false);
  }
  joint_->setZValue(10);
  // Hidden first, so that any text other than the two end names, such as an empty one, just takes
  // the circle away.
  joint_->setVisible(false);
  if (end == "start") {
    joint_->setPos(0, 0);
    joint_->setVisible(true);
  } else if (end == "end") {
    joint_->setPos(selWidth(), selHeight());
    joint_->setVisible(true);
  }
}

std::vector<pugi::xml_node> ConnectorSelector::getTargetsXml() const {
  std::vector<pugi::xml_node> out;
  if (!targets_) return out;
  for (auto* v : *targets_) out.push_back(v->xmlData());
  return out;
}

}  // namespace view
