/*
 * Builds, copies and prints the recogniser's events, with type, flags and payload kept by the base
 * class.
 */
#include "view/gesture/GestureEvent.h"

namespace view {

GestureEvent::GestureEvent(std::string type, bool bubbles, bool cancelable, platform::Value data)
    : platform::Event(std::move(type), bubbles, cancelable, std::move(data)) {}

std::unique_ptr<platform::Event> GestureEvent::clone() const {
  return std::make_unique<GestureEvent>(type(), bubbles(), cancelable(), data());
}

// Only the type and flags are printed; the payload, datas and fiability are left out.
std::string GestureEvent::toString() const {
  return "[GestureEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
         " cancelable=" + (cancelable() ? "true" : "false") + "]";
}

}  // namespace view
