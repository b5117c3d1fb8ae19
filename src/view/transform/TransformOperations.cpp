/*
 * Runs one drag at a time and hands its result to the operation factory on release. moveTargets or
 * scaleTargets clears what an earlier drag left, stores the targets and attaches canvas listeners.
 * The first move event records the starting boxes and offsets; later events calculate from these,
 * so rounding does not build up. The per-target vectors match arrTargets_ by index and must change
 * together with it. The gluing methods at the end also work outside a drag, reading positions and
 * glue from the XML of shape and connector.
 */
#include "view/transform/TransformOperations.h"

#include "connectors/DrawConnector.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "view/Editor.h"
#include "view/GlueGeometry.h"
#include "view/PageIndex.h"
#include "view/Selection.h"
#include "view/ViewAccess.h"
#include "view/events/TouchEvent.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace view {

namespace {

using platform::roundHalfUp;

std::string attr(pugi::xml_node e, const char* n) { return e.attribute(n).as_string(); }
double num(pugi::xml_node e, const char* n) { return glue::num(attr(e, n)); }

// An end counts as free when its attribute is missing, empty or holds the text "null".
bool isFreeEnd(pugi::xml_node e, const char* n) {
  std::string v = attr(e, n);
  return v.empty() || v == "null";
}

const char* kGlueAttributes[] = {"startShapeID", "endShapeID", "gluePositionStart",
                                 "gluePositionEnd", "glueStartPoint", "glueEndPoint"};

Attributes glueSnapshot(ElementView* c) {
  Attributes a;
  pugi::xml_node e = c->xmlData();
  // Only attributes that exist are recorded, so a missing one stays distinct from an empty one in
  // the snapshot.
  for (const char* n : kGlueAttributes)
    if (e.attribute(n)) a[n] = attr(e, n);
  return a;
}

Box boxOf(ElementView* v) { return Box::full(v->x(), v->y(), v->boxWidth(), v->boxHeight()); }

}  // namespace

const model::SingletonKey& TransformOperations::key() {
  static const model::SingletonKey k;
  return k;
}

namespace {
TransformOperations* gEngine = nullptr;
}

TransformOperations& TransformOperations::instance() {
  if (!gEngine) throw std::logic_error("The canvas has not made its drag engine yet");
  return *gEngine;
}

TransformOperations& TransformOperations::make(Editor& canvas, Selection& selection) {
  if (!gEngine) gEngine = new TransformOperations(key(), canvas, selection);
  return *gEngine;
}

TransformOperations::TransformOperations(const model::SingletonKey& k, Editor& canvas, Selection& selection)
    : canvas_(canvas), selection_(selection) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use TransformOperations.instance");
  // The callback captures this engine, so the engine has to live as long as the selection may call
  // it.
  selection_.addHolder([this](ElementView* v) { forget(v); });
}

void TransformOperations::forget(ElementView* v) {
  auto it = std::find(arrTargets_.begin(), arrTargets_.end(), v);
  if (it == arrTargets_.end()) return;
  // Targets stay listed after a release, but the vectors that run beside them are empty by then,
  // so one entry can be removed alone.
  if (!isDragging()) {
    arrTargets_.erase(it);
    return;
  }
  // The drag's views and boxes run in step, so the whole drag ends: until the release the
  // targets have not changed (a connector end has moved, but the connector is going).
  const bool endOrResize = scaleAttached_;
  putGhostAway();
  // Clearing also detaches the listeners, so the rest of the gesture reaches no handler here and
  // no operation is made.
  clearMoveData();
  clearScaleData();
  arrTargets_.clear();
  // The drag's moves switched these gestures off, and its release handler, now detached, can no
  // longer switch them on again.
  canvas_.addTwoFingerMoveEvents();
  canvas_.addTwoFingerResizeEvents();
  if (endOrResize) {
    canvas_.setConnectorSelected(false);
    selection_.showShapeGluePoints(false);
    if (canvas_.currSelectedGlueButton()) {
      selection_.handles().showConnectorJoint("");
      canvas_.currSelectedGlueButton() = {};
    }
  }
  canvas_.viewport()->update();
}

void TransformOperations::moveTargets(const Views& views) {
  // Both kinds of drag share the listener ids and before_, so both are cleared before a new one
  // starts; otherwise the old listeners would stay attached with their ids overwritten.
  clearMoveData();
  clearScaleData();
  arrTargets_ = views;
  targetLocked_ = views.size() == 1 && selection_.isTargetLocked(views.front());
  firstMove_ = true;
  ptPress_ = {canvas_.mouseX(), canvas_.mouseY()};
  moveAttached_ = true;
  moveId_ = canvas_.addEventListener(TouchEventTypes::MOUSE_MOVE,
                                [this](platform::Event& e) { mouseMoveShapes(static_cast<TouchEvent&>(e)); }, this);
  upId_ = canvas_.addEventListener(TouchEventTypes::MOUSE_UP, [this](platform::Event&) { mouseUpShapes(); }, this);
  // Leaving the canvas ends the drag just as a release does, with the operation recorded.
  outId_ = canvas_.addEventListener(TouchEventTypes::ROLL_OUT, [this](platform::Event&) { mouseUpShapes(); }, this);
}

void TransformOperations::mouseMoveShapes(const TouchEvent& e) {
  canvas_.removeTwoFingerMoveEvents();
  canvas_.removeTwoFingerResizeEvents();
  platform::Point finger{e.stageX, e.stageY};
  TransformTool& frame = selection_.frame();
  if (firstMove_) {
    ptStart_ = finger;
    ptStartTool_ = {frame.x(), frame.y()};
  }
  // Leaving here keeps hasAfter_ false, so the release records nothing, and the long click is not
  // reset by movement on a locked target.
  if (targetLocked_) {
    firstMove_ = false;
    return;
  }
  QGraphicsObject* selector = selection_.currentSelector() ? selection_.currentSelector() : &frame;
  // Keeps the grip constant: with the finger at 50 and the selector at 40 the offset is -10, so a
  // finger at 70 puts the selector at 60.
  if (firstMove_) ptOffset_ = {selector->x() - finger.x, selector->y() - finger.y};
  // Measured from the first move and from the press as well: a finger whose first reported
  // move is already far from the press has started a drag, so the hold ends.
  auto beyond = [&](platform::Point from) {
    // Either axis is enough, and the limit itself does not count: 5 pixels keeps the hold, 6 ends
    // it.
    return std::fabs(finger.x - from.x) > 5 || std::fabs(finger.y - from.y) > 5;
  };
  if (beyond(ptStart_) || beyond(ptPress_)) {
    canvas_.resetLongClick();
    canvas_.removeListPopup();
  }
  if (firstMove_) {
    before_.clear();
    for (auto* v : arrTargets_) before_.push_back(boxOf(v));
  }
  // On the first move this puts the selector back exactly where it was, so p below is its starting
  // place on the page and the offsets taken from it are true.
  selector->setPos(finger.x + ptOffset_.x, finger.y + ptOffset_.y);
  platform::Point p = canvas_.toPage({selector->x(), selector->y()});
  if (firstMove_) {
    arrAssetMovePoints_.clear();
    // A target at 30 with the selector at 28 stores 2; once the selector reaches 48, the target
    // belongs at 50.
    for (auto& b : before_) arrAssetMovePoints_.push_back({b.x - p.x, b.y - p.y});
  }
  bool oneConnector = arrTargets_.size() == 1 && arrTargets_.front()->isConnectorView();
  // A single connector gets no grey box; any other selection is represented by one the size of the
  // frame.
  if (!oneConnector) {
    if (!uiMoveShape_) {
      // The box of an earlier drag comes back, drawn anew: taking an item out of the scene
      // searches every item of the page.
      if (spareGhost_ && spareGhost_->scene() == canvas_.canvasScene()) {
        uiMoveShape_ = spareGhost_.data();
        // The slot must be emptied, because putGhostAway deletes what it holds before storing the
        // current box there, and that would be this same item.
        spareGhost_.clear();
        uiMoveShape_->graphics().clear();
        uiMoveShape_->setVisible(true);
      } else {
        uiMoveShape_ = new DrawItem("uiMoveShape");
        uiMoveShape_->setTouchable(false);
      }
      auto& g = uiMoveShape_->graphics();
      g.lineStyle(1, 0x000000, 0.2);
      g.beginFill(0xCCCCCC, 0.2);
      g.drawRect(0, 0, frame.frameWidth(), frame.frameHeight());
      g.endFill();
      uiMoveShape_->graphicsChanged();
      canvas_.addCanvasChild(uiMoveShape_);
    }
    // The box travels by the finger's distance from the first move: a frame at 100 with the finger
    // going from 120 to 150 gives 130.
    uiMoveShape_->setPos(ptStartTool_.x + finger.x - ptStart_.x, ptStartTool_.y + finger.y - ptStart_.y);
  }
  // An entry left empty means that the drag sets no position for that target, as for a connector
  // glued at both ends.
  afterMove_.assign(arrTargets_.size(), std::nullopt);
  for (size_t i = 0; i < arrTargets_.size(); ++i) {
    ElementView* v = arrTargets_[i];
    platform::Point n{roundHalfUp(arrAssetMovePoints_[i].x + p.x), roundHalfUp(arrAssetMovePoints_[i].y + p.y)};
    if (v->isConnectorView()) {
      pugi::xml_node el = v->xmlData();
      // A connector with two free ends moves at once. With one end glued, that end is put back
      // onto its shape's glue point instead.
      bool startFree = isFreeEnd(el, "startShapeID"), endFree = isFreeEnd(el, "endShapeID");
      if (startFree && endFree) {
        v->setBox(Box::full(n.x, n.y, v->boxWidth(), v->boxHeight()));
        afterMove_[i] = Box::position(n.x, n.y);
      } else if (startFree || endFree) {
        reglueConnector(v);
        afterMove_[i] = Box::position(n.x, n.y);
      }
    } else {
      // A shape's own box is not changed here; the position is only noted for the operation made
      // on release.
      afterMove_[i] = Box::position(n.x, n.y);
    }
  }
  hasAfter_ = true;
  frame.updateBounds();
  firstMove_ = false;
}

void TransformOperations::mouseUpShapes() {
  canvas_.addTwoFingerMoveEvents();
  canvas_.addTwoFingerResizeEvents();
  canvas_.resetLongClick();
  putGhostAway();
  // hasAfter_ is set only by a completed move step, so a press without movement makes no
  // operation.
  if (hasAfter_ && Operations::get()) {
    OperationPtr op = Operations::get()->moveShapes(canvas_.xmlPage(), selection_.getSelectedAssetsID(arrTargets_), before_,
                                                   afterMove_);
    // Both flags are set before doOperation so that they already hold while it runs.
    op->setUndoable(true);
    op->setCollaboration(true);
    op->doOperation();
  }
  clearMoveData();
  canvas_.viewport()->update();
}

void TransformOperations::putGhostAway() {
  if (!uiMoveShape_) return;
  // Off the canvas: hidden and no longer one of its children, kept for the next drag.
  uiMoveShape_->setVisible(false);
  canvas_.removeCanvasChild(uiMoveShape_);
  // At most one spare is kept. The QPointer reads as null if the item was destroyed elsewhere, and
  // deleting null does nothing.
  delete spareGhost_.data();
  spareGhost_ = uiMoveShape_;
  uiMoveShape_ = nullptr;
}

void TransformOperations::clearMoveData() {
  ptStart_ = ptStartTool_ = ptOffset_ = {};
  before_.clear();
  afterMove_.clear();
  arrAssetMovePoints_.clear();
  hasAfter_ = false;
  // The ids may belong to a resize drag instead, so the flag decides whether they are this drag's
  // to remove.
  if (moveAttached_) {
      canvas_.removeEventListener(TouchEventTypes::MOUSE_MOVE, moveId_);
    canvas_.removeEventListener(TouchEventTypes::MOUSE_UP, upId_);
    canvas_.removeEventListener(TouchEventTypes::ROLL_OUT, outId_);
    moveAttached_ = false;
  }
}

void TransformOperations::scaleTargets(const Views& views, const std::string& scaleType, bool undoable) {
  clearMoveData();
  clearScaleData();
  arrTargets_ = views;
  // Set after clearScaleData, which empties the type.
  strScaleType_ = scaleType;
  isUndoable_ = undoable;
  firstMove_ = true;
  scaleAttached_ = true;
  moveId_ = canvas_.addEventListener(
      TouchEventTypes::MOUSE_MOVE, [this](platform::Event& e) { mouseMoveShapeScale(static_cast<TouchEvent&>(e)); },
      this);
  upId_ = canvas_.addEventListener(TouchEventTypes::MOUSE_UP, [this](platform::Event&) { mouseUpShapeScale(); }, this);
  outId_ = canvas_.addEventListener(TouchEventTypes::ROLL_OUT, [this](platform::Event&) { mouseUpShapeScale(); }, this);
}

void TransformOperations::mouseMoveShapeScale(const TouchEvent& e) {
  canvas_.removeTwoFingerMoveEvents();
  canvas_.removeTwoFingerResizeEvents();
  canvas_.resetLongClick();
  if (arrTargets_.empty()) return;
  double z = canvas_.zoomPage();
  auto o = canvas_.pagePosition();
  platform::Point finger{e.stageX, e.stageY};
  if (strScaleType_ == TransformTool::SCALE_BOTTOM_RIGHT) {
    TransformTool& frame = selection_.frame();
    platform::Point f{finger.x - frame.x(), finger.y - frame.y()};
    if (firstMove_) {
      // Remembers where in the handle the finger took hold: at 205 on a frame 200 wide the offset
      // is 5, so a finger at 255 asks for a width of 250.
      ptScaleOffset_ = {f.x - frame.frameWidth(), f.y - frame.frameHeight()};
      before_.clear();
      for (auto* v : arrTargets_) before_.push_back(boxOf(v));
      // Stored relative to the page's origin but still in zoomed pixels, the unit in which the
      // target boxes are compared with it below.
      rectBeforeScale_ = QRectF(frame.x() - o.x, frame.y() - o.y, frame.frameWidth(), frame.frameHeight());
      hasBefore_ = true;
    }
    double nw = f.x - ptScaleOffset_.x, nh = f.y - ptScaleOffset_.y;
    // The smallest frame side in canvas pixels, larger for a group; it also stops the size from
    // turning negative when the finger passes the top left corner.
    double minimum = arrTargets_.size() == 1 ? 10 : 30;
    QRectF b0 = rectBeforeScale_;
    QRectF b(b0.x(), b0.y(), std::max(nw, minimum), std::max(nh, minimum));
    // A frame without width or height (targets of zero size) scales nothing on that axis
    // rather than dividing by zero.
    double fx = b0.width() != 0 ? b.width() / b0.width() : 1;
    double fy = b0.height() != 0 ? b.height() / b0.height() : 1;
    afterScale_.assign(arrTargets_.size(), std::nullopt);
    for (size_t i = 0; i < arrTargets_.size(); ++i) {
      ElementView* v = arrTargets_[i];
      const Box& vb = before_[i];
      double w = roundHalfUp(vb.w * z * fx), h = roundHalfUp(vb.h * z * fy);
      // Each target scales about the frame's top left corner. At zoom 2 with the frame at 100 and
      // factor 1.5, a target at x 70 and width 20 is 140 and 40 in pixels, becomes 160 and 60, and
      // is stored as 80 and 30.
      double x = roundHalfUp(b.x() + (vb.x * z - b.x()) * fx), y = roundHalfUp(b.y() + (vb.y * z - b.y()) * fy);
      pugi::xml_node el = v->xmlData();
      // A connector glued at both ends keeps an empty entry, so the operation receives no box for
      // it.
      if (v->isConnectorView() && !isFreeEnd(el, "startShapeID") && !isFreeEnd(el, "endShapeID")) continue;
      afterScale_[i] = Box::full(x / z, y / z, w / z, h / z);
    }
    // During the drag only the frame is resized; the targets' new boxes wait for the operation on
    // release.
    frame.setFrameSize(b.width(), b.height());
    frame.resize();
  } else {
    ElementView* c = arrTargets_.front();
    ConnectorSelector& cs = selection_.handles();
    canvas_.setConnectorSelected(true);
    if (firstMove_) {
      // Box and glue are captured before this event changes either, since undo needs the state
      // from before the drag.
      before_ = {boxOf(c)};
      glueBefore_ = glueSnapshot(c);
      hasBefore_ = true;
    }
    // The previous event's match is dropped before looking again, so a finger that has left a glue
    // dot does not stay glued to it.
    if (canvas_.currSelectedGlueButton()) {
      cs.showConnectorJoint("");
      canvas_.currSelectedGlueButton() = {};
    }
    bool start = strScaleType_ == ConnectorSelector::CONNECTOR_START_SCALE;
    GlueMatch m = canvas_.checkConnectorShapeMatch(finger);
    if (m) {
      cs.showConnectorJoint(start ? "start" : "end");
      canvas_.currSelectedGlueButton() = m;
    }
    if (start)
      cs.setCoordinates({finger.x, finger.y, std::nullopt, std::nullopt});
    else
      cs.setCoordinates({std::nullopt, std::nullopt, finger.x, finger.y});
    // Needs the coordinates just set. At zoom 2 with the page at 10, x1 = 111 gives 55.5, rounded
    // to 56, less 5 is 51; x2 = 211 gives a width of 50. An end to the left of the start gives a
    // negative width.
    Box box = Box::full(roundHalfUp(cs.x1 / z) - o.x / z, roundHalfUp(cs.y1 / z) - o.y / z,
                        roundHalfUp(cs.x2 / z - cs.x1 / z), roundHalfUp(cs.y2 / z - cs.y1 / z));
    afterScale_ = {box};
    assignConnectorShapes();
    c->setBox(box, true);
  }
  firstMove_ = false;
  canvas_.viewport()->update();
}

void TransformOperations::assignConnectorShapes() {
  if (strScaleType_ != ConnectorSelector::CONNECTOR_START_SCALE &&
      strScaleType_ != ConnectorSelector::CONNECTOR_END_SCALE)
    return;
  // With a match the dragged end is glued to it; without one its shape id is emptied, which makes
  // that end free. This runs on each move of an end and once more on release, and does nothing for
  // a frame resize.
  if (canvas_.currSelectedGlueButton()) {
    canvas_.setConnectorCoordinates(strScaleType_);
  } else if (auto* c = arrTargets_.empty() ? nullptr : va::asConnector(arrTargets_.front())) {
    if (strScaleType_ == ConnectorSelector::CONNECTOR_START_SCALE)
      c->setStartShapeID("");
    else
      c->setEndShapeID("");
  }
}

void TransformOperations::mouseUpShapeScale() {
  canvas_.addTwoFingerMoveEvents();
  canvas_.addTwoFingerResizeEvents();
  canvas_.resetLongClick();
  canvas_.setConnectorSelected(false);
  selection_.showShapeGluePoints(false);
  bool endDrag = strScaleType_ != TransformTool::SCALE_BOTTOM_RIGHT;
  // hasBefore_ is set by the first move, so pressing a handle without moving it records nothing.
  if (hasBefore_ && !arrTargets_.empty() && Operations::get()) {
    Ids ids = selection_.getSelectedAssetsID(arrTargets_);
    OperationPtr op;
    if (endDrag) {
      // The end is snapped and glued at its final place first, so that the operation holds
      // the connector's final box and glue: its undo puts back both.
      ElementView* c = arrTargets_.front();
      assignConnectorShapes();
      std::vector<std::optional<Box>> after{boxOf(c)};
      op = Operations::get()->scaleShapes(ids, before_, after, glueBefore_, glueSnapshot(c));
    } else {
      op = Operations::get()->scaleShapes(ids, before_, afterScale_);
    }
    op->setUndoable(isUndoable_);
    op->setCollaboration(true);
    op->doOperation();
  }
  if (endDrag && !arrTargets_.empty()) {
    ConnectorSelector& cs = selection_.handles();
    ElementView* c = arrTargets_.front();
    double z = canvas_.zoomPage();
    auto o = canvas_.pagePosition();
    // The handles followed the finger, so they are now set to the connector's actual box: at zoom
    // 2 with the page at 10, x 51 and width 50 give 112 and 212.
    cs.setCoordinates({c->x() * z + o.x, c->y() * z + o.y, (c->x() + c->boxWidth()) * z + o.x,
                       (c->y() + c->boxHeight()) * z + o.y});
  }
  // Cleared only now, because assignConnectorShapes above still needs the match to glue the end.
  if (canvas_.currSelectedGlueButton()) {
    selection_.handles().showConnectorJoint("");
    canvas_.currSelectedGlueButton() = {};
  }
  clearScaleData();
  canvas_.viewport()->update();
}

void TransformOperations::clearScaleData() {
  strScaleType_.clear();
  ptScaleOffset_ = {};
  rectBeforeScale_ = {};
  before_.clear();
  afterScale_.clear();
  glueBefore_.clear();
  hasBefore_ = false;
  // Guards the shared listener ids in the same way as clearMoveData does for a move.
  if (scaleAttached_) {
      canvas_.removeEventListener(TouchEventTypes::MOUSE_MOVE, moveId_);
    canvas_.removeEventListener(TouchEventTypes::MOUSE_UP, upId_);
    canvas_.removeEventListener(TouchEventTypes::ROLL_OUT, outId_);
    scaleAttached_ = false;
  }
}

void TransformOperations::checkIfShapeHasConnectors(ElementView* shape, bool repick) {
  std::string id = shape->id();
  if (id.empty()) return;
  pugi::xml_node se = shape->xmlData();
  // The page's index holds the connectors whose start or end names this shape, in page order.
  const Views glued = canvas_.pageIndex().connectorsOf(id);
  for (ElementView* c : glued) {
    if (!c->isConnectorView()) continue;
    pugi::xml_node ce = c->xmlData();
    // The index is checked against the connector's current attributes; a connector may have both
    // ends on this shape.
    bool start = attr(ce, "startShapeID") == id, end = attr(ce, "endShapeID") == id;
    if (!start && !end) continue;
    if (repick) {
      // Finds the index again from the side name stored on the connector, because a position in
      // the list need not stand for the same side once the shape's points or size have changed. A
      // negative result keeps the stored index.
      auto sides = glue::sideIndices(attr(se, "gluepoints"), num(se, "width"), num(se, "height"));
      if (start) {
        int i = glue::indexForSide(sides, attr(ce, "gluePositionStart"));
        if (i >= 0) platform::xml::setAttr(ce, "glueStartPoint", static_cast<double>(i));
      } else {
        int i = glue::indexForSide(sides, attr(ce, "gluePositionEnd"));
        if (i >= 0) platform::xml::setAttr(ce, "glueEndPoint", static_cast<double>(i));
      }
    }
    resizeConnector(shape, c);
  }
}

void TransformOperations::reglueConnector(ElementView* connector) {
  pugi::xml_node el = connector->xmlData();
  // A connector with both ends on one shape is handled twice, which is harmless because the second
  // pass finds the ends already in place.
  for (const char* end : {"startShapeID", "endShapeID"}) {
    if (isFreeEnd(el, end)) continue;
    if (ElementView* s = canvas_.viewById(attr(el, end))) resizeConnector(s, connector);
  }
}

// Recomputes the connector's box in page units from the XML of both, moving only the ends that
// name this shape. Width and height are signed distances from start to end, not sizes.
void TransformOperations::resizeConnector(ElementView* shape, ElementView* connector) {
  std::string id = shape->id();
  pugi::xml_node se = shape->xmlData(), ce = connector->xmlData();
  auto pts = va::gluePoints(shape);
  double sx = num(se, "x"), sy = num(se, "y");
  double x = num(ce, "x"), y = num(ce, "y"), w = num(ce, "width"), h = num(ce, "height");
  // Points lie in the list as x, y pairs, so index 1 reads entries 2 and 3. With four entries
  // index 2 is refused, as are a missing, negative or fractional one. The outputs are written only
  // on success.
  auto point = [&](const char* indexAttr, double& gx, double& gy) {
    double i = glue::num(attr(ce, indexAttr));
    // A stored index that the shape's list does not hold leaves the end where it is.
    if (attr(ce, indexAttr).empty() || i < 0 || i != std::floor(i) || 2 * i + 1 >= pts.size()) return false;
    gx = roundHalfUp(pts[static_cast<size_t>(2 * i)]);
    gy = roundHalfUp(pts[static_cast<size_t>(2 * i + 1)]);
    return true;
  };
  bool changed = false;
  double gx, gy;
  if (attr(ce, "startShapeID") == id && point("glueStartPoint", gx, gy)) {
    double nx = sx + gx, ny = sy + gy;
    // Moving the start must not move the other end: x 100 with width 50 ends at 150, so a start at
    // 110 leaves a width of 40.
    w += x - nx;
    h += y - ny;
    x = nx;
    y = ny;
    changed = true;
  }
  if (attr(ce, "endShapeID") == id && point("glueEndPoint", gx, gy)) {
    // Comes after the start, whose new x and y it measures from: a start at 110 and a glue point
    // at 170 give a width of 60.
    w = sx + gx - x;
    h = sy + gy - y;
    changed = true;
  }
  // When no end was placed, the view is left untouched.
  if (changed) connector->setBox(Box::full(x, y, w, h));
}

}  // namespace view
