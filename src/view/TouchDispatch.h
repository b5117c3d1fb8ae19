#pragma once

// Touch input on the canvas. It owns the state of the finger (where it is, whether it is
// down, whether it left the canvas), the one- and two-finger tracking that turns Qt's mouse,
// touch, wheel and native gesture events into the canvas's TouchEvent and TouchGesture
// notices, and the canvas's own handlers of those notices with their listener ids: the
// touch-down decision tree, the insertion of the palette pick (dropped or dragged out as a
// box), the rubber band (a drag from the free page selects what its box holds), and
// two-finger pan and pinch. It also owns the box drawing that insertion and the rubber band
// show, and the scratch document in which sources for new shapes are built.
//
// The canvas owns it, forwards its Qt input events and its input members here, and stays
// the dispatcher the handlers are attached to. Sources: TouchDispatch.cpp (delivery and
// listeners), TouchHandlers.cpp (touch-down, rubber band, two fingers), TouchInsertion.cpp.

#include "platform/EventDispatcher.h"
#include "platform/Matrix.h"
#include "view/events/TouchEvent.h"
#include "view/services/EditorServices.h"

#include <QPointF>
#include <QRectF>
#include <pugixml.hpp>

#include <optional>
#include <string>

class QEvent;
class QGraphicsItem;
class QMouseEvent;
class QWheelEvent;

namespace view {

class ConnectorDrawing;
class DrawItem;
class Editor;
class LongPressMenu;

class TouchDispatch {
 public:
  TouchDispatch(Editor& canvas, ConnectorDrawing& connectors, LongPressMenu& longPress);
  TouchDispatch(const TouchDispatch&) = delete;
  TouchDispatch& operator=(const TouchDispatch&) = delete;

  // Makes the box drawing, one of the canvas's children (made in the canvas's stacking order).
  void createBoxDrawing();
  DrawItem* boxDrawing() const { return shGroupSelector_; }

  // The canvas's Qt input events. Those returning bool say whether the canvas's own handling
  // (QGraphicsView's) follows; viewportEvent says whether the event was taken here.
  bool mousePress(QMouseEvent* event);
  void mouseMove(QMouseEvent* event);
  bool mouseRelease(QMouseEvent* event);
  bool mouseDoubleClick(QMouseEvent* event);
  void leave();
  void wheel(QWheelEvent* event);
  bool viewportEvent(QEvent* event);

  // The finger position in canvas units.
  platform::Point mouse() const { return mouse_; }

  // The canvas's handlers (the long press's listener goes with them, on the canvas's side).
  void addEvents();
  void removeEvents();
  bool isInputAttached() const { return isEvent_; }
  void addMouseDownEvent();
  void removeMouseDownEvent();
  void addMouseMoveEvents();
  void removeMouseMoveEvents();
  void addTwoFingerMoveEvents();
  void removeTwoFingerMoveEvents();
  void addTwoFingerResizeEvents();
  void removeTwoFingerResizeEvents();
  void removeMouseMoveGroupControls();

  // Sources for new shapes (see the canvas's members of the same names).
  pugi::xml_node buildShapeSource(pugi::xml_node element, platform::Point p);
  pugi::xml_node buildFittedShape(const std::string& name, double x, double y, double w, double h);
  pugi::xml_node copyLibraryShape(const std::string& name);
  pugi::xml_node scratchCopy(pugi::xml_node node);

 private:
  // Delivery.
  void pointerDown(QPointF pos);
  void pointerMove(QPointF pos);
  void pointerUp(QPointF pos);
  void pointerRollOut();
  QGraphicsItem* touchTargetAt(QPointF pos, std::string& name) const;
  void dispatchTouch(const std::string& type, QPointF pos, QGraphicsItem* target, const std::string& name);
  void dispatchGesture(const std::string& type, TouchGesture::Phase phase, double dx, double dy, double scale);
  bool handleTouch(QEvent* event);

  // Handlers.
  void mouseDownEditor(const TouchEvent& e);
  void mouseMoveEditor(const TouchEvent& e);
  void mouseUpEditor(const TouchEvent& e);
  void insertionRollOut(const TouchEvent& e);
  void groupControls(platform::Point p);
  void mouseMoveEditorGroup(const TouchEvent& e);
  void mouseUpEditorGroup(const TouchEvent& e);
  void twoFingerMoveHandler(const TouchGesture& g);
  void twoFingerResizeHandler(const TouchGesture& g);
  void gestureBegin(bool pan);
  void clearGroup();
  void clearDragDraw();
  void drawBox(platform::Point from, platform::Point to);
  QRectF boxBoundsInPage() const;
  void addSelected(pugi::xml_node element);

  using ListenerId = platform::EventDispatcher::ListenerId;

  Editor& canvas_;
  ConnectorDrawing& connectors_;
  LongPressMenu& longPress_;
  DrawItem* shGroupSelector_ = nullptr;
  pugi::xml_document scratch_;

  // The finger.
  platform::Point mouse_;
  bool pressed_ = false;
  bool rolledOut_ = false;
  int touchMode_ = 0;  // 0 none, 1 one finger, 2 two fingers, 3 the rest of a two-finger touch
  int twoFingerKind_ = 0;  // 0 undecided, 1 pan, 2 pinch
  QPointF twoStartCentre_, twoLastCentre_;
  double twoStartDistance_ = 0, twoLastDistance_ = 0;
  bool nativeZoomActive_ = false;

  // Insertion and the rubber band.
  std::optional<platform::Point> ptDragDrawStart_;
  bool isDragDraw_ = false;
  std::optional<platform::Point> ptGroupStart_;
  bool isGrouped_ = false;

  // The handlers attached.
  bool isEvent_ = false;
  bool isMouseDownEvent_ = false;
  bool isMouseMoveEvent_ = false;
  bool isTwofingerEvent_ = false;
  bool isTwofingerResizeEvent_ = false;
  bool isGroupEvents_ = false;
  ListenerId downId_ = 0, insMoveId_ = 0, insUpId_ = 0, insOutId_ = 0, panId_ = 0, pinchId_ = 0;
  ListenerId grpMoveId_ = 0, grpUpId_ = 0, grpOutId_ = 0;
};

}  // namespace view
