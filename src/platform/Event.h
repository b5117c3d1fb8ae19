#pragma once

// The runtime's base event: a name and two flags, with an untyped payload that an event
// and its clones share.

#include "platform/Value.h"

#include <memory>
#include <string>

namespace platform {

class EventDispatcher;

class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false, Value data = {});
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  const Value& data() const { return data_; }

  // The dispatcher the event was sent on, and the one whose handlers run now (a container
  // while the event bubbles).
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }

  // A copy with the same name, flags and (shared) payload.
  virtual std::unique_ptr<Event> clone() const;
  virtual std::string toString() const;

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  Value data_;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool dispatching_ = false;
};

}  // namespace platform
