#pragma once

// The notices of the stroke recogniser: a capture starting and stopping, every sampling
// tick, and the result at the lift (the label of the nearest template, or no match).

#include "platform/Event.h"

#include <string>

namespace view {

class GestureEvent : public platform::Event {
 public:
  static inline const std::string START_CAPTURE = "startCapture";
  static inline const std::string STOP_CAPTURE = "stopCapture";
  static inline const std::string CAPTURING = "capturing";
  static inline const std::string GESTURE_MATCH = "gestureMatch";
  static inline const std::string NO_MATCH = "noMatch";

  explicit GestureEvent(std::string type, bool bubbles = false, bool cancelable = false,
                        platform::Value data = {});

  // A copy with the type, the two flags and the payload; the result fields stay behind.
  // Handlers receive the sent event itself, so only an event passed on again from one of
  // its own handlers is copied.
  std::unique_ptr<platform::Event> clone() const override;
  std::string toString() const override;

  // The label of the gesture that won ("gestureMatch" only).
  platform::Value datas;
  // The winning distance, 0 to 20 ("gestureMatch" only).
  unsigned fiability = 0;
};

}  // namespace view
