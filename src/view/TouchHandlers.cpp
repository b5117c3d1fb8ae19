// The canvas's own touch handlers: the touch-down decision tree, the rubber band (a drag from
// the free page selects what its box holds), and two-finger pan and pinch.

#include "view/TouchDispatch.h"

#include "view/Editor.h"

#include "model/constants/Constants.h"
#include "view/DrawItem.h"
#include "view/EditorSupport.h"
#include "view/LongPressMenu.h"
#include "view/gesture/Gesture.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

#include <QGraphicsScene>

namespace view {

using namespace editor_support;
using model::Constants;

// ---- Touch-down decision tree ---------------------------------------------------------

void TouchDispatch::mouseDownEditor(const TouchEvent& e) {
  // The first branch that matches takes the touch, so the order matters: the sketch indicator, a
  // palette pick, the free page, the handles, a glue button, and last the views themselves.
  QGraphicsItem* t = e.touchTarget;
  const std::string& n = e.targetName;
  platform::Point p{e.stageX, e.stageY};
  TransformTool* tool = canvas_.transformTool();
  ConnectorSelector* selector = canvas_.connectorSelector();
  clearGroup();
  clearDragDraw();
  canvas_.removeListPopup();

  DrawItem* indicator = canvas_.gestureIndicator();
  if (indicator && t && (t == indicator || t->parentItem() == indicator)) {
    canvas_.setSketchMode(false);
    return;
  }
  // With a palette pick waiting, a touch anywhere starts the insertion, even on top of a shape.
  // The listeners added here carry it on.
  if (canvas_.xmlSelectedControl()) {
    canvas_.showTransformTool(nullptr);
    canvas_.showConnectorSelector(nullptr);
    ptDragDrawStart_ = p;
    isDragDraw_ = false;
    addMouseMoveEvents();
    return;
  }
  const Views* frame = tool->targets();
  if (!t || n == "Page") {
    canvas_.setFocus();
    // Taking the focus ends label editing in any view.
    if (QGraphicsItem* focus = canvas_.canvasScene()->focusItem()) focus->clearFocus();
    // A glue dot can match although the touch hit only the page. If the dot belongs to the one
    // selected shape, a connector is drawn from it, so this must be tested before the selection is
    // dropped below.
    GlueMatch m = canvas_.checkConnectorGlueMatch(p);
    if (m && frame && frame->size() == 1 && frame->front()->id() == m.control->id()) {
      canvas_.currSelectedGlueButton() = m;
      canvas_.setConnectorSelected(true);
      longPress_.reset();
      connectors_.drawConnector(m.control);
      return;
    }
    connectors_.setConnectorSelected(false);
    // A drag from here is either a sketch or a rubber band, never both.
    if (canvas_.sketchMode() && canvas_.gesture()) {
      canvas_.gesture()->addMouseMoveEvent();
      canvas_.gesture()->startCapture();
    } else if (!canvas_.sketchMode()) {
      groupControls(p);
    }
    if (tool->targets()) {
      canvas_.showTransformTool(nullptr);
      tool->deactivate();
    }
    if (selector->targets()) {
      canvas_.showConnectorSelector(nullptr);
      selector->deactivate();
    }
    addTwoFingerMoveEvents();
    return;
  }
  if (n.find(TransformTool::SCALE_TRANSFORM) != std::string::npos) {
    // The name of the touched handle is passed on, as it says which handle is dragged.
    if (frame) canvas_.scaleShapes(*frame, n);
    return;
  }
  if (n.find(ConnectorSelector::CONNECTOR_SCALE) != std::string::npos) {
    if (auto* c = selector->targets()) canvas_.scaleShapes(*c, n);
    return;
  }
  if (n == "glueButton") {
    if (frame && frame->size() == 1) {
      GlueMatch m = canvas_.checkConnectorGlueMatch(p);
      if (!canvas_.isConnectorSelected() && m) {
        canvas_.currSelectedGlueButton() = m;
        longPress_.reset();
        ElementView* start = frame->front();
        canvas_.setConnectorSelected(true);
        connectors_.drawConnector(start);
      }
    }
    return;
  }
  // Null for a target that is not a view, in which case nothing below applies.
  ElementView* v = qgraphicsitem_cast<ElementView*>(t);
  if (v && v->isShapeView() && !v->isTextSelected) {
    connectors_.setConnectorSelected(false);
    // The hold starts counting at once and is reset below if the touch turns out to draw a
    // connector.
    longPress_.start(v);
    if (frame && frame->size() == 1 && frame->front() == v) {
      GlueMatch m = canvas_.checkConnectorGlueMatch(p);
      if (m && m.control->id() == v->id()) {
        canvas_.currSelectedGlueButton() = m;
        canvas_.setConnectorSelected(true);
        longPress_.reset();
        connectors_.drawConnector(v);
        return;
      }
    }
    if (v->getType() == Constants::STR_ASSET_SHAPE || !v->isConnectorView()) {
      // Touching a shape that is already selected keeps the whole selection, so a drag moves all
      // of it. Touching another shape selects that one alone.
      if (tool->isTargetSelected(v->id()) < 0) {
        Views one{v};
        canvas_.showTransformTool(&one);
      }
      // The targets are read again because the selection may just have changed; `frame` was read
      // before that.
      if (tool->targets() && !tool->isTargetTextEdit()) canvas_.moveShapes(*tool->targets());
    }
    return;
  }
  if (v && v->isConnectorView() && !v->isTextSelected) {
    Views one{v};
    canvas_.showConnectorSelector(&one);
    pugi::xml_node el = v->xmlData();
    // Only a connector with neither end attached to a shape moves as a whole. With an empty
    // startShapeID and an endShapeID of 7 it is selected but stays in place.
    bool free = attrText(el, "startShapeID").empty() && attrText(el, "endShapeID").empty();
    if (free && !canvas_.isTargetLocked(v)) canvas_.moveShapes(one);
  }
}

// ---- Two-finger gestures ------------------------------------------------------------------

void TouchDispatch::gestureBegin(bool pan) {
  // A second finger turns the touch into a pan or pinch: it is no longer a hold.
  longPress_.reset();
  removeMouseMoveEvents();
  // Touch-downs stay off until the End phase attaches them again, so a gesture must always be
  // ended.
  removeMouseDownEvent();
  // Removes the listener of the other gesture, so that a pan cannot turn into a pinch midway. The
  // running gesture keeps its own, which it needs for Update and End.
  if (pan)
    removeTwoFingerResizeEvents();
  else
    removeTwoFingerMoveEvents();
  removeMouseMoveGroupControls();
  clearGroup();
  clearDragDraw();
  canvas_.showTransformTool(nullptr);
  canvas_.transformTool()->deactivate();
  canvas_.showConnectorSelector(nullptr);
  canvas_.connectorSelector()->deactivate();
  if (canvas_.sketchMode() && canvas_.gesture()) {
    // A stroke that the first finger began in sketch mode is given up.
    canvas_.gesture()->stopCapture();
    canvas_.gesture()->clearAll();
  }
}

void TouchDispatch::twoFingerMoveHandler(const TouchGesture& g) {
  if (g.phase == TouchGesture::Phase::Begin) gestureBegin(true);
  PageContainer* page = canvas_.getCurrentPage();
  if (editPermission() && page) {
    // Offsets are steps added to the current position in every phase: a page at x 100 with an
    // offset of 12 goes to 112. Begin and End are sent with 0 and so do not move it.
    canvas_.setPageBounds({page->x() + g.offsetX, page->y() + g.offsetY});
    canvas_.viewport()->update();
  }
  if (g.phase == TouchGesture::Phase::End) {
    // Runs even when the page may not be moved, because Begin has removed these listeners in any
    // case.
    addMouseDownEvent();
    addTwoFingerResizeEvents();
    canvas_.transformTool()->deactivate();
    canvas_.connectorSelector()->deactivate();
  }
}

void TouchDispatch::twoFingerResizeHandler(const TouchGesture& g) {
  if (g.phase == TouchGesture::Phase::Begin) gestureBegin(false);
  // The factor multiplies the present scale, so 1.5 with a factor of 1.1 becomes 1.65.
  if (PageContainer* page = canvas_.getCurrentPage()) canvas_.setZoomPage(page->scale() * g.scaleX);
  if (g.phase == TouchGesture::Phase::End) {
    addMouseDownEvent();
    addTwoFingerMoveEvents();
    canvas_.transformTool()->deactivate();
    canvas_.connectorSelector()->deactivate();
  }
}

// ---- Rubber band ----------------------------------------------------------------------------

void TouchDispatch::groupControls(platform::Point p) {
  isGrouped_ = false;
  ptGroupStart_ = p;
  // Listeners left from an earlier band are removed first, as their ids are about to be
  // overwritten.
  removeMouseMoveGroupControls();
  isGroupEvents_ = true;
  grpMoveId_ = canvas_.addEventListener(
      TouchEventTypes::MOUSE_MOVE, [this](platform::Event& e) { mouseMoveEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
  grpUpId_ = canvas_.addEventListener(
      TouchEventTypes::MOUSE_UP, [this](platform::Event& e) { mouseUpEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
  // Leaving the canvas ends the band like a release, and so does a second finger, whose landing
  // sends ROLL_OUT.
  grpOutId_ = canvas_.addEventListener(
      TouchEventTypes::ROLL_OUT, [this](platform::Event& e) { mouseUpEditorGroup(static_cast<TouchEvent&>(e)); },
      this);
}

void TouchDispatch::removeMouseMoveGroupControls() {
  if (!isGroupEvents_) return;
  isGroupEvents_ = false;
  canvas_.removeEventListener(TouchEventTypes::MOUSE_MOVE, grpMoveId_);
  canvas_.removeEventListener(TouchEventTypes::MOUSE_UP, grpUpId_);
  canvas_.removeEventListener(TouchEventTypes::ROLL_OUT, grpOutId_);
}

void TouchDispatch::mouseMoveEditorGroup(const TouchEvent& e) {
  if (!ptGroupStart_) return;
  drawBox(*ptGroupStart_, {e.stageX, e.stageY});
  // Marks the touch as a drag; without a single move the release selects nothing.
  isGrouped_ = true;
}

void TouchDispatch::mouseUpEditorGroup(const TouchEvent&) {
  removeMouseMoveGroupControls();
  if (isGrouped_) {
    QRectF r = boxBoundsInPage();
    shGroupSelector_->graphics().clear();
    shGroupSelector_->graphicsChanged();
    Views found = canvas_.getObjectsUnderRectangle(r);
    // A connector found alone gets its end handles. Anything else, such as a connector together
    // with a shape, gets the frame. If nothing is found the page stays without a selection, since
    // the touch-down has already dropped the old one.
    if (found.size() == 1 && found.front()->isConnectorView())
      canvas_.showConnectorSelector(&found);
    else if (!found.empty())
      canvas_.showTransformTool(&found);
    canvas_.viewport()->update();
  }
  ptGroupStart_.reset();
  isGrouped_ = false;
}

}  // namespace view
