/*
 * Keeps what is selected on the canvas in two tools: the frame, whose targets may be shapes and
 * connectors, and the connector handles. Showing targets in one tool empties the other, then
 * passes the new targets to the properties panel. Each change of targets has to be followed by
 * watchTargets(), so that a view destroyed while selected is dropped through viewFreed(). A view
 * that leaves while still alive goes through forget() instead. The list of shapes with visible
 * glue dots is kept apart from the selection.
 */
#include "view/Selection.h"

#include "model/constants/Constants.h"
#include "view/Editor.h"
#include "view/EditorSupport.h"
#include "view/PageIndex.h"
#include "view/ViewAccess.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

#include <algorithm>

namespace view {

using namespace editor_support;
using model::Constants;

namespace {

bool holds(const Views* list, const ElementView* v) {
  return list && std::find(list->begin(), list->end(), v) != list->end();
}

}  // namespace

Selection::Selection(Editor& canvas, TransformTool& frame, ConnectorSelector& handles, PageIndex& index)
    : canvas_(canvas), frame_(frame), handles_(handles), index_(index) {}

Selection::~Selection() {
  // The connected lambdas capture this object, so they are cut before its members go.
  for (auto& c : watches_) QObject::disconnect(c);
}

bool Selection::isTargetLocked(const ElementView* v) const {
  return v && attrText(v->xmlData(), Constants::PROP_EDIT_LOCKED.c_str()) == "true";
}

Views Selection::removeLockedTargets(const Views& views) const {
  // A single view is kept even when locked, so a locked shape can still be selected alone. Of two
  // views with one locked, one is left; with both locked the result is empty.
  if (views.size() <= 1) return views;
  Views out;
  for (auto* v : views)
    if (!isTargetLocked(v)) out.push_back(v);
  return out;
}

void Selection::showTransformTool(const Views* views, bool updatePanel) {
  if (views) {
    frame_.deactivate();
    Views result = removeLockedTargets(*views);
    if (!result.empty()) {
      // Emptying the handles also blanks the panel, so this has to come before updateProperties()
      // below fills it. `result` is a copy and stays valid even if `views` was the handles' own
      // list.
      if (handles_.targets()) showConnectorSelector(nullptr);
      frame_.setTargets(&result);
      watchTargets();
      currentSelector_ = &frame_;
      frame_.activate();
      canvas_.exchangeWithTopmost(&frame_);
      handles_.deactivate();
      updateProperties(&result);
    }
  } else {
    frame_.deactivate();
    frame_.setTargets(nullptr);
    watchTargets();
    // A caller about to show other targets passes false, so that the panel is not blanked in
    // between.
    if (updatePanel) updateProperties(nullptr);
  }
}

void Selection::showConnectorSelector(const Views* views) {
  if (views) {
    handles_.deactivate();
    if (!views->empty()) {
      // Copied first, because `views` may be the frame's own target list, which the next line
      // makes the frame give up.
      Views list = *views;
      if (frame_.targets()) showTransformTool(nullptr, false);
      handles_.setTargets(&list);
      watchTargets();
      updateProperties(&list);
      handles_.resetResizeMove();
      currentSelector_ = &handles_;
      canvas_.exchangeWithTopmost(&handles_);
      handles_.activate();
      frame_.deactivate();
    }
  } else {
    handles_.deactivate();
    handles_.setTargets(nullptr);
    watchTargets();
    updateProperties(nullptr);
  }
}

// Unlike clearShapeSelection(), this leaves the panel showing what it showed.
void Selection::dropShapeSelection() {
  frame_.deactivate();
  frame_.setTargets(nullptr);
  watchTargets();
}

void Selection::updateTransformToolBounds() {
  if (frame_.targets()) frame_.updateBounds();
}

void Selection::updateConnectorToolBounds() {
  if (handles_.targets()) handles_.updateBounds();
}

void Selection::updateProperties(const Views* views) {
  if (auto* p = Properties::get()) p->setTargets(views);
}

// Refreshes the panel from whichever tool has targets; with none in either, the panel is left
// alone.
void Selection::updateToolProperties() {
  if (auto* t = frame_.targets()) updateProperties(t);
  if (auto* c = handles_.targets()) updateProperties(c);
}

const Views* Selection::getSelectedAssets() const { return frame_.targets(); }

Ids Selection::getSelectedAssetsID(const Views& views) const {
  Ids out;
  for (auto* v : views) out.push_back(v->id());
  return out;
}

Ids Selection::getAllSelectedID() const {
  Ids out;
  if (auto* t = frame_.targets())
    for (auto* v : *t) out.push_back(v->id());
  if (auto* c = handles_.targets())
    for (auto* v : *c) out.push_back(v->id());
  return out;
}

Views Selection::getSelectedShapes() const {
  Views out;
  if (auto* t = frame_.targets())
    for (auto* v : *t)
      if (v->isShapeView()) out.push_back(v);
  return out;
}

Ids Selection::getSelectedShapeID() const { return getSelectedAssetsID(getSelectedShapes()); }

// The frame can hold connectors among shapes, so it is filtered by kind. The handles' targets are
// taken as they are, after those of the frame.
Views Selection::getSelectedConnectors() const {
  Views out;
  if (auto* t = frame_.targets())
    for (auto* v : *t)
      if (v->isConnectorView()) out.push_back(v);
  if (auto* c = handles_.targets())
    for (auto* v : *c) out.push_back(v);
  return out;
}

Ids Selection::getSelectedConnectorID() const { return getSelectedAssetsID(getSelectedConnectors()); }

// The first view speaks for the whole list; null or empty gives an empty string.
std::string Selection::getCurrentAssetType(const Views* views) const {
  if (!views || views->empty()) return {};
  return views->front()->getType();
}

std::vector<QRectF> Selection::getShapeBounds(const Views& views) const {
  std::vector<QRectF> out;
  for (auto* v : views) out.emplace_back(v->x(), v->y(), v->boxWidth(), v->boxHeight());
  return out;
}

// ---- Glue dots --------------------------------------------------------------------------

void Selection::showShapeGluePoints(bool show) {
  if (!canvas_.getCurrentPage()) return;
  if (!show) {
    dotsShown_.clear();
    // Run at the end of every resize and end drag: only a shape whose children take touches
    // or whose dots show has anything to change, and those are told apart without reading
    // the page tree.
    index_.forEachShape([this](ElementView* v) {
      if (!canvas_.isOnPage(v)) return;
      if (v->mouseChildren()) v->setMouseChildren(false);
      if (va::shapeGluePointsShown(v) && !v->xmlData().attribute("hasText")) va::showShapeGluePoints(v, false);
    });
    return;
  }
  // Showing visits every shape on the page. The dots of a shape with a hasText attribute are left
  // alone whatever its value, since only the attribute's presence is tested.
  for (ElementView* v : canvas_.pageViews()) {
    if (!v->isShapeView()) continue;
    v->setMouseChildren(show);
    if (show) v->isTextSelected = false;
    if (!v->xmlData().attribute("hasText")) va::showShapeGluePoints(v, show);
  }
}

void Selection::noteGlueDotsShown(ElementView* v) {
  // Each view is noted once, so hiding its dots takes a single removal.
  if (std::find(dotsShown_.begin(), dotsShown_.end(), v) == dotsShown_.end()) dotsShown_.emplace_back(v);
}

void Selection::hideGlueDotsOutside(const Views& inside) {
  for (auto it = dotsShown_.begin(); it != dotsShown_.end();) {
    ElementView* v = it->data();
    // A view that was freed or has left the page is dropped from the list without being asked to
    // hide anything. With dots noted on A and B and only B inside, A is hidden and removed while B
    // stays noted.
    if (!v || !canvas_.isOnPage(v)) {
      it = dotsShown_.erase(it);
    } else if (std::find(inside.begin(), inside.end(), v) == inside.end()) {
      va::showShapeGluePoints(v, false);
      it = dotsShown_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Views leaving ----------------------------------------------------------------------

void Selection::addHolder(Holder holder) { holders_.push_back(std::move(holder)); }

void Selection::clearShapeSelection() {
  showTransformTool(nullptr);
  frame_.deactivate();
}

void Selection::clearConnectorSelection() {
  showConnectorSelector(nullptr);
  handles_.deactivate();
}

// For a view that leaves while still alive. One leaving view clears the whole selection of the
// tool that holds it, not just its own place there. The holders are told last, once the tools have
// let go.
void Selection::forget(ElementView* v) {
  if (holds(frame_.targets(), v)) clearShapeSelection();
  if (holds(handles_.targets(), v)) clearConnectorSelection();
  for (const Holder& h : holders_) h(v);
}

void Selection::pageClosed() { dotsShown_.clear(); }

void Selection::watchTargets() {
  // Rebuilt from scratch each time, so that views no longer selected stop reporting.
  for (auto& c : watches_) QObject::disconnect(c);
  watches_.clear();
  auto watch = [this](const Views* list) {
    if (!list) return;
    for (ElementView* v : *list)
      watches_.push_back(QObject::connect(v, &QObject::destroyed, &watcher_, [this, v] { viewFreed(v); }));
  };
  watch(frame_.targets());
  watch(handles_.targets());
}

// Runs from the destroyed signal, when the ElementView part of the object is already gone: `v` is
// an address to compare, and the holders too must not read through it.
void Selection::viewFreed(ElementView* v) {
  // The view is gone: the selections drop it unread before they let go of the rest.
  const bool inFrame = frame_.letGo(v);
  // Both tools let go before either is cleared. Clearing one calls watchTargets(), which connects
  // to the targets of both and would otherwise reach the dying view through the other.
  const bool inHandles = handles_.letGo(v);
  if (inFrame) clearShapeSelection();
  if (inHandles) clearConnectorSelection();
  for (const Holder& h : holders_) h(v);
}

}  // namespace view
