#pragma once

// The sketch layer of sketch mode. It draws the finger's stroke as ink on the canvas's ink
// layer, feeds the stroke to its recogniser and acts on the label: "RECTANGLE",
// "ELLIPSE", "TRIANGLE" and "DIAMOND" insert the mapped library shape fitted to the
// stroke's box (one undoable add), "Z" deletes the topmost object that the box overlaps
// (one undoable delete), anything else, and any stroke whose box is both narrower and
// lower than 25 canvas pixels, does nothing. The ink of an insertion stays 200 ms so that
// the new shape and the stroke are seen together; every other result clears it at once.
//
// The ink is no part of the document: never saved, published or undone. The layer builds
// no operation itself; the canvas does (createShapes, deleteGestureShapes).

#include "platform/Clock.h"
#include "platform/EventDispatcher.h"
#include "view/services/EditorServices.h"

#include <QRectF>

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace view {

class DrawItem;
class MouseGesture;

class Gesture : public SketchLayer {
 public:
  static constexpr double TOO_SMALL = 25;       // canvas pixels, both sides
  static constexpr double INK_HOLD_MS = 200;    // ink after an insertion

  Gesture(unsigned color, double numLineThickness);
  ~Gesture() override;

  QGraphicsItem* item() override;
  // Keeps the canvas and the ink layer, makes the recogniser on the canvas and registers
  // the built-in gesture library (once).
  void init(Editor* canvas, QGraphicsItem* inkLayer) override;
  void addEvents() override;
  void removeEvents();
  void startCapture() override;
  // Ink follows the pointer's moves over the canvas (attaching twice draws once).
  void addMouseMoveEvent() override;
  void removeMouseMoveEvent();
  void stopCapture() override { removeMouseMoveEvent(); }
  // Stops drawing, clears the ink and abandons a capture without a result.
  void clearAll() override;
  void removeAllItems() override;
  // Acts on a recognised label with the current stroke box.
  void drawObject(const std::string& label);

  MouseGesture* mouseGesture() const { return mouseGesture_.get(); }
  const QRectF& rectDraw() const { return rectDraw_; }
  unsigned color() const { return color_; }
  double numLineThickness() const { return numLineThickness_; }
  bool isInkClearPending() const { return timer_ != 0; }
  // The single component that a label inserts, or a null node.
  static pugi::xml_node getControls(const std::string& label);

 private:
  void onStartCapture();
  void onMatch(const std::string& label);
  void onNoMatch();
  void inkTo();
  void clearInk();
  void cancelInkTimer();

  Editor* interactiveDispObj_ = nullptr;
  DrawItem* spMarker_ = nullptr;
  std::unique_ptr<DrawItem> self_;
  std::unique_ptr<MouseGesture> mouseGesture_;
  pugi::xml_node xmlGestures_;
  unsigned color_;
  double numLineThickness_;
  QRectF rectDraw_;
  platform::Clock::TimerId timer_ = 0;
  bool listening_ = false;
  bool drawing_ = false;
  platform::EventDispatcher::ListenerId moveId_ = 0;
};

}  // namespace view
