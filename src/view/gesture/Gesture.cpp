/*
 * Turns pointer strokes into ink and recognised labels into edits of the canvas. init() must come
 * first, since addEvents() and startCapture() do nothing until a recogniser exists; addEvents()
 * then links the recogniser's events to the private handlers. The start of a capture opens the ink
 * path, pointer moves extend it while the move listener is attached, and a match at the lift leads
 * to drawObject(). Size and position come from the bounds of the drawn ink, not from the
 * recogniser's samples.
 */
#include "view/gesture/Gesture.h"

#include "model/KVDiagramModel.h"
#include "view/DrawItem.h"
#include "view/Editor.h"
#include "view/ModelAccess.h"
#include "view/events/TouchEvent.h"
#include "view/gesture/GestureEvent.h"
#include "view/gesture/MouseGesture.h"

#include <QGraphicsScene>

namespace view {

Gesture::Gesture(unsigned color, double numLineThickness)
    : self_(std::make_unique<DrawItem>("gesture")), color_(color), numLineThickness_(numLineThickness) {
  self_->setTouchable(false);
}

// Teardown runs first because the ink timeout and the canvas's move listener capture this object
// and must be gone before it is.
Gesture::~Gesture() {
  removeAllItems();
  // The canvas may still hold the layer in its scene.
  if (self_ && self_->scene()) self_->scene()->removeItem(self_.get());
}

QGraphicsItem* Gesture::item() { return self_.get(); }

void Gesture::init(Editor* canvas, QGraphicsItem* inkLayer) {
  interactiveDispObj_ = canvas;
  // An item that is no DrawItem leaves spMarker_ null: nothing is inked, and a match then has an
  // empty box, which drawObject() drops as too small.
  spMarker_ = dynamic_cast<DrawItem*>(inkLayer);
  if (!mouseGesture_ && canvas) mouseGesture_ = std::make_unique<MouseGesture>(*canvas);
  if (!xmlGestures_ && mouseGesture_) {
    xmlGestures_ = model::KVDiagramModel::instance().xmlGestures();
    addGestureLibrary(*mouseGesture_, xmlGestures_);
  }
}

void Gesture::addEvents() {
  if (listening_ || !mouseGesture_) return;
  listening_ = true;
  mouseGesture_->addEventListener(
      GestureEvent::GESTURE_MATCH,
      [this](platform::Event& e) { onMatch(static_cast<GestureEvent&>(e).datas.toText()); }, this);
  mouseGesture_->addEventListener(GestureEvent::NO_MATCH, [this](platform::Event&) { onNoMatch(); }, this);
  mouseGesture_->addEventListener(GestureEvent::START_CAPTURE, [this](platform::Event&) { onStartCapture(); },
                                  this);
  mouseGesture_->addEventListener(GestureEvent::STOP_CAPTURE, [this](platform::Event&) { removeMouseMoveEvent(); },
                                  this);
}

void Gesture::removeEvents() {
  if (!mouseGesture_) return;
  listening_ = false;
  mouseGesture_->removeEventListeners(this);
  mouseGesture_->removeEvents();
}

void Gesture::startCapture() {
  if (mouseGesture_) mouseGesture_->startCapture();
}

void Gesture::addMouseMoveEvent() {
  if (drawing_ || !interactiveDispObj_) return;
  drawing_ = true;
  moveId_ = interactiveDispObj_->addEventListener(TouchEventTypes::MOUSE_MOVE, [this](platform::Event&) { inkTo(); },
                                                  this);
}

void Gesture::removeMouseMoveEvent() {
  if (!drawing_) return;
  drawing_ = false;
  if (interactiveDispObj_) interactiveDispObj_->removeEventListener(TouchEventTypes::MOUSE_MOVE, moveId_);
}

void Gesture::onStartCapture() {
  rectDraw_ = QRectF();
  // A clear still pending from the last insertion would otherwise wipe the new stroke midway.
  cancelInkTimer();
  if (!spMarker_ || !interactiveDispObj_) return;
  auto& g = spMarker_->graphics();
  g.clear();
  g.lineStyle(numLineThickness_, color_, 1, false, "normal", "round", "round");
  QPointF at = spMarker_->mapFromScene(QPointF(interactiveDispObj_->mouseX(), interactiveDispObj_->mouseY()));
  g.moveTo(at.x(), at.y());
  spMarker_->graphicsChanged();
}

void Gesture::inkTo() {
  if (!spMarker_ || !interactiveDispObj_) return;
  QPointF at = spMarker_->mapFromScene(QPointF(interactiveDispObj_->mouseX(), interactiveDispObj_->mouseY()));
  spMarker_->graphics().lineTo(at.x(), at.y());
  spMarker_->graphicsChanged();
}

void Gesture::onNoMatch() {
  rectDraw_ = QRectF();
  clearInk();
}

void Gesture::onMatch(const std::string& label) {
  // The ink is stored in the marker's own coordinates, so its bounds are mapped back to the scene
  // here.
  rectDraw_ = spMarker_ ? spMarker_->mapRectToScene(spMarker_->graphics().bounds()) : QRectF();
  drawObject(label);
}

// Counts pairs of a default component and a library row with equal names. One default that matches
// two rows gives 2 and so a null node, just as no match does.
pugi::xml_node Gesture::getControls(const std::string& label) {
  auto& m = model::KVDiagramModel::instance();
  pugi::xml_node gesture = m.xmlComponentGestures().find_child_by_attribute("gesture", "label", label.c_str());
  if (!gesture) return {};
  pugi::xml_node found;
  int count = 0;
  for (pugi::xml_node c : gesture.children("component")) {
    if (std::string_view(c.attribute("defaultcontrol").as_string()) != "true") continue;
    const std::string_view name = c.attribute("name").as_string();
    for (pugi::xml_node row : m.xmlComponents().children("shape")) {
      if (name != row.attribute("name").as_string()) continue;
      found = row;
      ++count;
    }
  }
  return count == 1 ? found : pugi::xml_node();
}

void Gesture::drawObject(const std::string& label) {
  Editor* ed = interactiveDispObj_;
  // Both sides must fall short: a 10 by 60 stroke goes on, while a 24 by 24 one is dropped
  // whatever its label, "Z" included.
  const bool tooSmall = rectDraw_.width() < TOO_SMALL && rectDraw_.height() < TOO_SMALL;
  if (!ed || tooSmall) {
    clearInk();
    return;
  }
  if (label == "RECTANGLE" || label == "ELLIPSE" || label == "TRIANGLE" || label == "DIAMOND") {
    pugi::xml_node component = getControls(label);
    // Without exactly one component the ink stays until the next stroke starts.
    if (!component) return;
    const double zoom = ed->zoomPage();
    const platform::Point page = ed->pagePosition();
    // Scene box to page units: with the page at x 100 and zoom 2, a box at x 300 that is 80 wide
    // becomes x 100 and width 40.
    const double x = (rectDraw_.x() - page.x) / zoom, y = (rectDraw_.y() - page.y) / zoom;
    const double w = rectDraw_.width() / zoom, h = rectDraw_.height() / zoom;
    pugi::xml_node fitted = ed->buildFittedShape(component.attribute("name").as_string(), x, y, w, h);
    if (!fitted) return;
    ed->createShapes({fitted}, true, true, true, false);
    cancelInkTimer();
    timer_ = platform::Clock::instance().setTimeout(INK_HOLD_MS, [this] {
      // The timeout has fired, so its id is dropped and isInkClearPending() turns false.
      timer_ = 0;
      clearInk();
    });
    return;
  }
  // Deletion takes the box in scene coordinates, without the page conversion used for insertion.
  if (label == "Z") ed->deleteGestureShapes(rectDraw_);
  clearInk();
}

void Gesture::clearInk() {
  if (!spMarker_) return;
  spMarker_->graphics().clear();
  spMarker_->graphicsChanged();
}

void Gesture::cancelInkTimer() {
  if (timer_) platform::Clock::instance().clear(timer_);
  timer_ = 0;
}

void Gesture::clearAll() {
  removeMouseMoveEvent();
  clearInk();
  if (mouseGesture_) mouseGesture_->clearAll();
}

void Gesture::removeAllItems() {
  cancelInkTimer();
  self_->graphics().clear();
  self_->graphicsChanged();
  removeMouseMoveEvent();
  rectDraw_ = QRectF();
  if (mouseGesture_) {
    mouseGesture_->clearAll();
    removeEvents();
  }
  // With both the library node and the recogniser emptied, a later init() makes a new recogniser
  // and registers the templates again.
  xmlGestures_ = pugi::xml_node();
  mouseGesture_.reset();
  spMarker_ = nullptr;
}

}  // namespace view
