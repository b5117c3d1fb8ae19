#pragma once

// A touch (or mouse) event of the canvas: where it happened in canvas units and which
// object took it. Two-finger pan and pinch come as TouchGesture events with a phase.

#include "platform/Event.h"

#include <string>

class QGraphicsItem;

namespace view {

struct TouchEventTypes {
  static inline const std::string MOUSE_DOWN = "mouseDown";
  static inline const std::string MOUSE_MOVE = "mouseMove";
  static inline const std::string MOUSE_UP = "mouseUp";
  static inline const std::string ROLL_OUT = "rollOut";
  static inline const std::string DOUBLE_CLICK = "doubleClick";
  static inline const std::string GESTURE_PAN = "gesturePan";
  static inline const std::string GESTURE_ZOOM = "gestureZoom";
};

class TouchEvent : public platform::Event {
 public:
  TouchEvent(std::string type, double stageX, double stageY, QGraphicsItem* target, std::string targetName)
      : platform::Event(std::move(type), false, false),
        stageX(stageX),
        stageY(stageY),
        touchTarget(target),
        targetName(std::move(targetName)) {}
  std::unique_ptr<platform::Event> clone() const override { return std::make_unique<TouchEvent>(*this); }

  double stageX;  // canvas units
  double stageY;
  QGraphicsItem* touchTarget;  // null: the canvas itself
  std::string targetName;      // display name of the target ("" for the canvas)
};

class TouchGesture : public platform::Event {
 public:
  enum class Phase { Begin, Update, End };
  TouchGesture(std::string type, Phase phase, double offsetX, double offsetY, double scale)
      : platform::Event(std::move(type), false, false), phase(phase), offsetX(offsetX), offsetY(offsetY),
        scaleX(scale), scaleY(scale) {}
  std::unique_ptr<platform::Event> clone() const override { return std::make_unique<TouchGesture>(*this); }

  Phase phase;
  double offsetX, offsetY;  // pan offset of this step, canvas units
  double scaleX, scaleY;    // zoom factor of this step
};

}  // namespace view
