#pragma once

// The event type of nearly every notice in the system: a name, two flags and an untyped
// payload held by reference (a clone refers to the same payload).

#include "platform/Event.h"

namespace model {

class UIEvent : public platform::Event {
 public:
  explicit UIEvent(std::string type, bool bubbles = false, bool cancelable = false, platform::Value data = {})
      : platform::Event(std::move(type), bubbles, cancelable, std::move(data)) {}

  std::unique_ptr<platform::Event> clone() const override {
    return std::make_unique<UIEvent>(type(), bubbles(), cancelable(), data());
  }
  std::string toString() const override {
    return "[ComponentEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
           " cancelable=" + (cancelable() ? "true" : "false") + "]";
  }
};

}  // namespace model
