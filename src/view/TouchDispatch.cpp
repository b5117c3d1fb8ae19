// Touch delivery on the canvas: Qt's mouse, touch, wheel and native gesture events become
// the canvas's touch and gesture notices; and the canvas's own handlers attached and detached.

#include "view/TouchDispatch.h"

#include "view/Editor.h"

#include "platform/Text.h"
#include "svg/DisplayNode.h"
#include "view/DrawItem.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace view {

TouchDispatch::TouchDispatch(Editor& canvas, ConnectorDrawing& connectors, LongPressMenu& longPress)
    : canvas_(canvas), connectors_(connectors), longPress_(longPress) {}

// Has to run before a rubber band is drawn, because mouseUpEditorGroup uses shGroupSelector_
// without asking whether it exists.
void TouchDispatch::createBoxDrawing() {
  shGroupSelector_ = new DrawItem("shGroupSelector");
  shGroupSelector_->setTouchable(false);
  canvas_.addCanvasChild(shGroupSelector_);
}

// ---- Delivery --------------------------------------------------------------------------

void TouchDispatch::dispatchTouch(const std::string& type, QPointF pos, QGraphicsItem* target, const std::string& name) {
  // The event lives only for the length of this call, so a listener must copy what it wants to
  // keep.
  TouchEvent e(type, pos.x(), pos.y(), target, name);
  canvas_.dispatchEvent(e);
}

void TouchDispatch::dispatchGesture(const std::string& type, TouchGesture::Phase phase, double dx, double dy,
                                    double scale) {
  TouchGesture g(type, phase, dx, dy, scale);
  canvas_.dispatchEvent(g);
}

// The finger's state is set before the notice goes out, so a handler that asks for mouse() already
// gets the new position.
void TouchDispatch::pointerDown(QPointF pos) {
  pressed_ = true;
  rolledOut_ = false;
  mouse_ = {pos.x(), pos.y()};
  std::string name;
  canvas_.cullFarViews();  // a view moved next to the finger since the last paint takes the touch
  QGraphicsItem* target = touchTargetAt(pos, name);
  dispatchTouch(TouchEventTypes::MOUSE_DOWN, pos, target, name);
}

// Moves without a press are dropped, so hovering sends nothing. Crossing the edge sends one
// ROLL_OUT however long the finger stays outside; coming back clears rolledOut_, so moves resume
// and a second crossing is told again.
void TouchDispatch::pointerMove(QPointF pos) {
  if (!pressed_) return;
  mouse_ = {pos.x(), pos.y()};
  if (!canvas_.viewport()->rect().contains(pos.toPoint())) {
    if (!rolledOut_) pointerRollOut();
    return;
  }
  rolledOut_ = false;
  dispatchTouch(TouchEventTypes::MOUSE_MOVE, pos, nullptr, "");
}

// Each press ends in MOUSE_UP inside the canvas or ROLL_OUT outside it. The ROLL_OUT is skipped if
// the move that crossed the edge has already sent it.
void TouchDispatch::pointerUp(QPointF pos) {
  if (!pressed_) return;
  pressed_ = false;
  mouse_ = {pos.x(), pos.y()};
  // A release outside the canvas does not reach it.
  if (!canvas_.viewport()->rect().contains(pos.toPoint())) {
    if (!rolledOut_) pointerRollOut();
    return;
  }
  std::string name;
  canvas_.cullFarViews();
  QGraphicsItem* target = touchTargetAt(pos, name);
  dispatchTouch(TouchEventTypes::MOUSE_UP, pos, target, name);
}

void TouchDispatch::pointerRollOut() {
  rolledOut_ = true;
  dispatchTouch(TouchEventTypes::ROLL_OUT, {mouse_.x, mouse_.y}, nullptr, "");
}

bool TouchDispatch::mousePress(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  pointerDown(event->position());
  return true;
}

void TouchDispatch::mouseMove(QMouseEvent* event) { pointerMove(event->position()); }

bool TouchDispatch::mouseRelease(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  pointerUp(event->position());
  return true;
}

// Qt sends a double click in place of the second press, so the press is delivered here too;
// without it the release that follows would be ignored by pointerUp.
bool TouchDispatch::mouseDoubleClick(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  pointerDown(event->position());
  // The double tap goes to the view that the touch itself went to (the canvas's hit test
  // of what is drawn), not to whichever item's box lies topmost there: a connector's box
  // reaches far over the shapes it joins.
  if (canvas_.isInteractive()) {
    std::string name;
    canvas_.cullFarViews();
    ElementView* v = qgraphicsitem_cast<ElementView*>(touchTargetAt(event->position(), name));
    if (v && !v->isTextSelected) {
      v->startLabelEditing();
      event->accept();
      // False keeps the canvas's own double-click handling from running after label editing has
      // started.
      return false;
    }
  }
  return true;
}

void TouchDispatch::leave() {
  if (pressed_ && !rolledOut_) pointerRollOut();
}

void TouchDispatch::wheel(QWheelEvent* event) {
  using P = TouchGesture::Phase;
  if (event->modifiers() & Qt::ControlModifier) {
    // One notch of a common wheel is 120, so a notch up gives 1.1 and two notches down give 1.1 to
    // the power -2, about 0.83.
    double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    double factor = std::pow(1.1, steps);
    // Each wheel event is a whole gesture. Begin takes the touch-down listener off the canvas and
    // End puts it back, so the three must stay together. Begin and End carry the neutral factor 1
    // because the handler applies the factor in every phase.
    dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::Begin, 0, 0, 1);
    dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::Update, 0, 0, factor);
    dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::End, 0, 0, 1);
  } else {
    // Exact pixel distances are preferred where the device gives them. Otherwise the angle is
    // divided by 4, so a notch of 120 pans by 30.
    QPointF d = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 4.0;
    if (d.isNull()) return;
    dispatchGesture(TouchEventTypes::GESTURE_PAN, P::Begin, 0, 0, 1);
    dispatchGesture(TouchEventTypes::GESTURE_PAN, P::Update, d.x(), d.y(), 1);
    dispatchGesture(TouchEventTypes::GESTURE_PAN, P::End, 0, 0, 1);
  }
  event->accept();
}

bool TouchDispatch::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      return handleTouch(event);
    case QEvent::NativeGesture: {
      auto* g = static_cast<QNativeGestureEvent*>(event);
      using P = TouchGesture::Phase;
      if (g->gestureType() == Qt::ZoomNativeGesture) {
        // The first zoom step opens the gesture, so Begin is sent once and only when there is
        // something to zoom. An end that follows no zoom step sends nothing.
        if (!nativeZoomActive_) {
          nativeZoomActive_ = true;
          dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::Begin, 0, 0, 1);
        }
        // The value is the change since the last step, so 0.02 becomes the factor 1.02.
        dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::Update, 0, 0, 1 + g->value());
      } else if (g->gestureType() == Qt::EndNativeGesture && nativeZoomActive_) {
        nativeZoomActive_ = false;
        dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::End, 0, 0, 1);
      }
      return true;
    }
    default:
      return false;
  }
}

// Follows a touch through touchMode_: one finger is passed on as a pointer, a second finger turns
// the touch into a pan or pinch, and once that ends the touch never goes back to being a pointer.
bool TouchDispatch::handleTouch(QEvent* event) {
  using P = TouchGesture::Phase;
  auto* te = static_cast<QTouchEvent*>(event);
  const auto& pts = te->points();
  // A lifted finger is still listed in the event that reports its release, so only the others
  // count as down.
  std::vector<QPointF> down;
  for (const auto& p : pts)
    if (p.state() != QEventPoint::Released) down.push_back(p.position());
  bool ending = event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel;

  if (touchMode_ == 2) {
    if (ending || down.size() < 2) {
      // An undecided touch (kind 0) has sent no Begin and therefore gets no End.
      if (twoFingerKind_ == 1) dispatchGesture(TouchEventTypes::GESTURE_PAN, P::End, 0, 0, 1);
      if (twoFingerKind_ == 2) dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::End, 0, 0, 1);
      twoFingerKind_ = 0;
      if (ending) touchMode_ = 0;
      else touchMode_ = 3;  // the remaining finger is ignored until all are lifted
      return true;
    }
    QPointF centre = (down[0] + down[1]) / 2;
    double dist = std::hypot(down[0].x() - down[1].x(), down[0].y() - down[1].y());
    if (twoFingerKind_ == 0) {
      // The fingers must move a little before the touch is given a kind, which it then keeps until
      // one lifts. From 200 apart, 212 is a change of 6% and makes a pinch, while 208 is 4% and
      // does not. Pinch is tested first and wins when both limits are passed. A start distance of
      // 0 can only become a pan.
      bool pinch = twoStartDistance_ > 0 && std::fabs(dist / twoStartDistance_ - 1) > 0.05;
      bool pan = std::hypot(centre.x() - twoStartCentre_.x(), centre.y() - twoStartCentre_.y()) > 8;
      if (pinch) {
        twoFingerKind_ = 2;
        dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::Begin, 0, 0, 1);
        // The first update covers everything since the start, so the movement spent on deciding is
        // not lost.
        dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::Update, 0, 0, dist / twoStartDistance_);
      } else if (pan) {
        twoFingerKind_ = 1;
        dispatchGesture(TouchEventTypes::GESTURE_PAN, P::Begin, 0, 0, 1);
        dispatchGesture(TouchEventTypes::GESTURE_PAN, P::Update, centre.x() - twoStartCentre_.x(),
                        centre.y() - twoStartCentre_.y(), 1);
      }
    } else if (twoFingerKind_ == 1) {
      dispatchGesture(TouchEventTypes::GESTURE_PAN, P::Update, centre.x() - twoLastCentre_.x(),
                      centre.y() - twoLastCentre_.y(), 1);
    } else if (twoLastDistance_ > 0) {
      // Factors are relative to the previous event and multiply up: from 200 to 212 and then 220
      // gives 1.06 * 1.038, which is 220 / 200. A last distance of 0 is skipped because it cannot
      // be divided by.
      dispatchGesture(TouchEventTypes::GESTURE_ZOOM, P::Update, 0, 0, dist / twoLastDistance_);
    }
    twoLastCentre_ = centre;
    twoLastDistance_ = dist;
    return true;
  }
  if (touchMode_ == 3) {
    if (ending) touchMode_ = 0;
    return true;
  }
  if (down.size() >= 2) {
    // The ROLL_OUT lets a drag or rubber band begun by the first finger finish before the gesture
    // starts. Clearing pressed_ then keeps later pointer moves and releases from being delivered.
    if (touchMode_ == 1 && pressed_) {
      // The first finger's touch ends where the second one lands.
      if (!rolledOut_) pointerRollOut();
      pressed_ = false;
    }
    touchMode_ = 2;
    twoFingerKind_ = 0;
    twoStartCentre_ = twoLastCentre_ = (down[0] + down[1]) / 2;
    twoStartDistance_ = twoLastDistance_ = std::hypot(down[0].x() - down[1].x(), down[0].y() - down[1].y());
    return true;
  }
  if (pts.isEmpty()) return true;
  QPointF pos = pts.front().position();
  if (event->type() == QEvent::TouchBegin) {
    touchMode_ = 1;
    pointerDown(pos);
  } else if (ending) {
    touchMode_ = 0;
    pointerUp(pos);
  } else {
    pointerMove(pos);
  }
  return true;
}


// Finds what a touch at `pos` belongs to, going from the topmost item down. `pos` is a viewport
// position used directly as a scene position, so the two must share coordinates. The name stays
// empty when nothing is hit or the target is not a QGraphicsObject.
QGraphicsItem* TouchDispatch::touchTargetAt(QPointF pos, std::string& name) const {
  name.clear();
  for (QGraphicsItem* item : canvas_.canvasScene()->items(pos, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)) {
    if (item->acceptedMouseButtons() == Qt::NoButton) continue;
    // The scene's search compares bounding boxes only; this tests the item's real shape, so a
    // touch inside the box but off the drawing falls through to the item below.
    if (!item->contains(item->mapFromScene(pos))) continue;
    bool blocked = false;
    QGraphicsItem* target = item;
    // The walk goes all the way up, so the outermost ancestor that qualifies becomes the target. A
    // view whose text is being edited does not claim the touch, which leaves it with the item
    // inside.
    for (QGraphicsItem* a = item->parentItem(); a; a = a->parentItem()) {
      if (!a->isVisible()) blocked = true;
      // A container whose children take no touches takes them itself.
      if (auto* node = dynamic_cast<svg::DisplayNode*>(a); node && !node->mouseChildren()) target = a;
      if (auto* v = qgraphicsitem_cast<ElementView*>(a); v && !v->isTextSelected) target = v;
    }
    if (blocked) continue;
    if (auto* obj = target->toGraphicsObject()) name = platform::fromQString(obj->objectName());
    return target;
  }
  return nullptr;
}

// ---- Handlers attached -----------------------------------------------------------------

void TouchDispatch::addEvents() {
  if (isEvent_) return;
  isEvent_ = true;
  addMouseDownEvent();
  addTwoFingerMoveEvents();
  addTwoFingerResizeEvents();
}

void TouchDispatch::removeEvents() {
  if (!isEvent_) return;
  isEvent_ = false;
  removeMouseDownEvent();
  // An insertion may be under way, so its listeners are taken off as well.
  removeMouseMoveEvents();
  removeTwoFingerMoveEvents();
  removeTwoFingerResizeEvents();
}

void TouchDispatch::addMouseDownEvent() {
  // Attaching twice would overwrite the id of the first listener, which could then no longer be
  // removed. The other add methods are guarded in the same way, so callers may repeat them freely.
  if (isMouseDownEvent_) return;
  isMouseDownEvent_ = true;
  downId_ = canvas_.addEventListener(
      TouchEventTypes::MOUSE_DOWN, [this](platform::Event& e) { mouseDownEditor(static_cast<TouchEvent&>(e)); },
      this);
}

void TouchDispatch::removeMouseDownEvent() {
  if (!isMouseDownEvent_) return;
  isMouseDownEvent_ = false;
  canvas_.removeEventListener(TouchEventTypes::MOUSE_DOWN, downId_);
}

void TouchDispatch::addMouseMoveEvents() {
  // One flag stands for all three listeners, so they must be attached and removed together.
  if (isMouseMoveEvent_) return;
  isMouseMoveEvent_ = true;
  insMoveId_ = canvas_.addEventListener(
      TouchEventTypes::MOUSE_MOVE, [this](platform::Event& e) { mouseMoveEditor(static_cast<TouchEvent&>(e)); },
      this);
  insUpId_ = canvas_.addEventListener(
      TouchEventTypes::MOUSE_UP, [this](platform::Event& e) { mouseUpEditor(static_cast<TouchEvent&>(e)); }, this);
  insOutId_ = canvas_.addEventListener(
      TouchEventTypes::ROLL_OUT, [this](platform::Event& e) { insertionRollOut(static_cast<TouchEvent&>(e)); },
      this);
}

void TouchDispatch::removeMouseMoveEvents() {
  if (!isMouseMoveEvent_) return;
  isMouseMoveEvent_ = false;
  canvas_.removeEventListener(TouchEventTypes::MOUSE_MOVE, insMoveId_);
  canvas_.removeEventListener(TouchEventTypes::MOUSE_UP, insUpId_);
  canvas_.removeEventListener(TouchEventTypes::ROLL_OUT, insOutId_);
}

void TouchDispatch::addTwoFingerMoveEvents() {
  // Pan and pinch have separate flags because gestureBegin removes just the one that is not
  // running, and End adds it again.
  if (isTwofingerEvent_) return;
  isTwofingerEvent_ = true;
  panId_ = canvas_.addEventListener(
      TouchEventTypes::GESTURE_PAN,
      [this](platform::Event& e) { twoFingerMoveHandler(static_cast<TouchGesture&>(e)); }, this);
}

void TouchDispatch::removeTwoFingerMoveEvents() {
  if (!isTwofingerEvent_) return;
  isTwofingerEvent_ = false;
  canvas_.removeEventListener(TouchEventTypes::GESTURE_PAN, panId_);
}

void TouchDispatch::addTwoFingerResizeEvents() {
  if (isTwofingerResizeEvent_) return;
  isTwofingerResizeEvent_ = true;
  pinchId_ = canvas_.addEventListener(
      TouchEventTypes::GESTURE_ZOOM,
      [this](platform::Event& e) { twoFingerResizeHandler(static_cast<TouchGesture&>(e)); }, this);
}

void TouchDispatch::removeTwoFingerResizeEvents() {
  if (!isTwofingerResizeEvent_) return;
  isTwofingerResizeEvent_ = false;
  canvas_.removeEventListener(TouchEventTypes::GESTURE_ZOOM, pinchId_);
}


}  // namespace view
