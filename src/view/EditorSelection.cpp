// The rubber band and the shape and connector selections.

#include "view/Editor.h"

#include "model/constants/Constants.h"
#include "view/EditorSupport.h"
#include "view/PageIndex.h"
#include "view/ViewAccess.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

namespace view {

using namespace editor_support;
using model::Constants;

// ---- Rubber band ------------------------------------------------------------------------

void Editor::groupControls(platform::Point p) {
  isGrouped_ = false;
  ptGroupStart_ = p;
  removeMouseMoveGroupControls();
  isGroupEvents_ = true;
  grpMoveId_ = addEventListener(
      TouchEventTypes::MOUSE_MOVE, [this](platform::Event& e) { mouseMoveEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
  grpUpId_ = addEventListener(
      TouchEventTypes::MOUSE_UP, [this](platform::Event& e) { mouseUpEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
  grpOutId_ = addEventListener(
      TouchEventTypes::ROLL_OUT, [this](platform::Event& e) { mouseUpEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
}

void Editor::removeMouseMoveGroupControls() {
  if (!isGroupEvents_) return;
  isGroupEvents_ = false;
  removeEventListener(TouchEventTypes::MOUSE_MOVE, grpMoveId_);
  removeEventListener(TouchEventTypes::MOUSE_UP, grpUpId_);
  removeEventListener(TouchEventTypes::ROLL_OUT, grpOutId_);
}

void Editor::mouseMoveEditorGroup(const TouchEvent& e) {
  if (!ptGroupStart_) return;
  drawBox(*ptGroupStart_, {e.stageX, e.stageY});
  isGrouped_ = true;
}

void Editor::mouseUpEditorGroup(const TouchEvent&) {
  removeMouseMoveGroupControls();
  if (isGrouped_) {
    QRectF r = boxBoundsInPage();
    shGroupSelector_->graphics().clear();
    shGroupSelector_->graphicsChanged();
    Views found = getObjectsUnderRectangle(r);
    if (found.size() == 1 && va::isConnector(found.front()))
      showConnectorSelector(&found);
    else if (!found.empty())
      showTransformTool(&found);
    viewport()->update();
  }
  ptGroupStart_.reset();
  isGrouped_ = false;
}

// ---- Selections -------------------------------------------------------------------------

bool Editor::isTargetLocked(const ElementView* v) const {
  return v && attrText(va::xml(v), Constants::PROP_EDIT_LOCKED.c_str()) == "true";
}

Views Editor::removeLockedTargets(const Views& views) const {
  if (views.size() <= 1) return views;
  Views out;
  for (auto* v : views)
    if (!isTargetLocked(v)) out.push_back(v);
  return out;
}

void Editor::showTransformTool(const Views* views, bool updatePanel) {
  if (views) {
    transformTool_->deactivate();
    Views result = removeLockedTargets(*views);
    if (!result.empty()) {
      if (connectorSelector_->targets()) showConnectorSelector(nullptr);
      transformTool_->setTargets(&result);
      uiCurrentSelector = transformTool_;
      transformTool_->activate();
      exchangeWithTopmost(transformTool_);
      connectorSelector_->deactivate();
      updateProperties(&result);
    }
  } else {
    transformTool_->deactivate();
    transformTool_->setTargets(nullptr);
    if (updatePanel) updateProperties(nullptr);
  }
}

void Editor::showConnectorSelector(const Views* views) {
  if (views) {
    connectorSelector_->deactivate();
    if (!views->empty()) {
      Views list = *views;
      if (transformTool_->targets()) showTransformTool(nullptr, false);
      connectorSelector_->setTargets(&list);
      updateProperties(&list);
      connectorSelector_->resetResizeMove();
      uiCurrentSelector = connectorSelector_;
      exchangeWithTopmost(connectorSelector_);
      connectorSelector_->activate();
      transformTool_->deactivate();
    }
  } else {
    connectorSelector_->deactivate();
    connectorSelector_->setTargets(nullptr);
    updateProperties(nullptr);
  }
}

void Editor::updateTransformToolBounds() {
  if (transformTool_->targets()) transformTool_->updateBounds();
}

void Editor::updateConnectorToolBounds() {
  if (connectorSelector_->targets()) connectorSelector_->updateBounds();
}

void Editor::updateProperties(const Views* views) {
  if (auto* p = Properties::get()) p->setTargets(views);
}

void Editor::updateToolProperties() {
  if (auto* t = transformTool_->targets()) updateProperties(t);
  if (auto* c = connectorSelector_->targets()) updateProperties(c);
}

void Editor::showShapeGluePoints(bool show) {
  if (!uiPage_) return;
  if (!show) {
    dotsShown_.clear();
    // Run at the end of every resize and end drag: only a shape whose children take touches
    // or whose dots show has anything to change, and those are told apart without reading
    // the page tree.
    pageIndex_->forEachShape([this](ElementView* v) {
      if (!isOnPage(v)) return;
      if (va::childrenTouchable(v)) va::setChildrenTouchable(v, false);
      if (va::shapeGluePointsShown(v) && !va::xml(v).attribute("hasText")) va::showShapeGluePoints(v, false);
    });
    return;
  }
  for (ElementView* v : pageViews()) {
    if (!va::isShape(v)) continue;
    va::setChildrenTouchable(v, show);
    if (show) va::setTextSelected(v, false);
    if (!va::xml(v).attribute("hasText")) va::showShapeGluePoints(v, show);
  }
}

const Views* Editor::getSelectedAssets() const { return transformTool_->targets(); }

Ids Editor::getSelectedAssetsID(const Views& views) const {
  Ids out;
  for (auto* v : views) out.push_back(va::id(v));
  return out;
}

Ids Editor::getAllSelectedID() const {
  Ids out;
  if (auto* t = transformTool_->targets())
    for (auto* v : *t) out.push_back(va::id(v));
  if (auto* c = connectorSelector_->targets())
    for (auto* v : *c) out.push_back(va::id(v));
  return out;
}

Views Editor::getSelectedShapes() const {
  Views out;
  if (auto* t = transformTool_->targets())
    for (auto* v : *t)
      if (va::isShape(v)) out.push_back(v);
  return out;
}

Ids Editor::getSelectedShapeID() const { return getSelectedAssetsID(getSelectedShapes()); }

Views Editor::getSelectedConnectors() const {
  Views out;
  if (auto* t = transformTool_->targets())
    for (auto* v : *t)
      if (va::isConnector(v)) out.push_back(v);
  if (auto* c = connectorSelector_->targets())
    for (auto* v : *c) out.push_back(v);
  return out;
}

Ids Editor::getSelectedConnectorID() const { return getSelectedAssetsID(getSelectedConnectors()); }

std::string Editor::getCurrentAssetType(const Views* views) const {
  if (!views || views->empty()) return {};
  return va::type(views->front());
}

std::vector<QRectF> Editor::getShapeBounds(const Views& views) const {
  std::vector<QRectF> out;
  for (auto* v : views) out.emplace_back(va::x(v), va::y(v), va::width(v), va::height(v));
  return out;
}

}  // namespace view
