#pragma once

// Events are identified by their text. Handlers run synchronously in the order they were
// attached; a handler attached while an event is being dispatched does not hear that event;
// a handler removed during a dispatch (itself or another) is not called afterwards. A
// bubbling event travels on to the containers named by parentDispatcher().

#include "platform/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

using Listener = std::function<void(Event&)>;

class EventDispatcher {
 public:
  using ListenerId = std::uint64_t;

  EventDispatcher();
  virtual ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // `owner` tags the handler so that all of an owner's handlers can be removed at once.
  ListenerId addEventListener(const std::string& type, Listener handler, const void* owner = nullptr);
  void removeEventListener(const std::string& type, ListenerId id);
  void removeEventListeners(const std::string& type, const void* owner);
  void removeEventListeners(const void* owner);
  void removeAllEventListeners();
  bool hasEventListener(const std::string& type) const;

  // Sends the event itself: its handlers receive this very object, with its target
  // fields set. An event sent again while its own handlers still run (passed on from one
  // of them) travels on as a clone, so the first dispatch keeps its targets.
  void dispatchEvent(Event& event);
  void dispatchEvent(Event&& event) { dispatchEvent(static_cast<Event&>(event)); }
  void dispatchEvent(const std::string& type, Value data = {}, bool bubbles = false);

 protected:
  // The container that a bubbling event reaches next; none by default.
  virtual EventDispatcher* parentDispatcher() const { return nullptr; }

 private:
  struct Entry {
    ListenerId id;
    Listener handler;
    const void* owner;
    bool removed = false;
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;

  void runHandlers(Event& event);

  std::unordered_map<std::string, EntryList> listeners_;
  ListenerId nextId_ = 1;
  std::shared_ptr<bool> alive_;
};

}  // namespace platform
