/*
 * Builds events and copies them; a clone goes through the constructor, so it starts with null
 * targets and no dispatch under way, whatever the source's state.
 */
#include "platform/Event.h"

namespace platform {

Event::Event(std::string type, bool bubbles, bool cancelable, Value data)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable), data_(std::move(data)) {}

std::unique_ptr<Event> Event::clone() const {
  return std::make_unique<Event>(type_, bubbles_, cancelable_, data_);
}

std::string Event::toString() const {
  return "[Event type=\"" + type_ + "\" bubbles=" + (bubbles_ ? "true" : "false") +
         " cancelable=" + (cancelable_ ? "true" : "false") + "]";
}

}  // namespace platform
