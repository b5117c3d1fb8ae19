#include "platform/EventDispatcher.h"

#include <algorithm>

namespace platform {

EventDispatcher::EventDispatcher() : alive_(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() {
  *alive_ = false;
  for (auto& [type, list] : listeners_)
    for (auto& e : list) e->removed = true;
}

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& type, Listener handler,
                                                              const void* owner) {
  auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(handler), owner});
  listeners_[type].push_back(entry);
  return entry->id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::shared_ptr<Entry>& e) {
                              if (e->id != id) return false;
                              e->removed = true;
                              return true;
                            }),
             list.end());
}

void EventDispatcher::removeEventListeners(const std::string& type, const void* owner) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::shared_ptr<Entry>& e) {
                              if (e->owner != owner) return false;
                              e->removed = true;
                              return true;
                            }),
             list.end());
}

void EventDispatcher::removeEventListeners(const void* owner) {
  for (auto& [type, list] : listeners_) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::shared_ptr<Entry>& e) {
                                if (e->owner != owner) return false;
                                e->removed = true;
                                return true;
                              }),
               list.end());
  }
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& [type, list] : listeners_)
    for (auto& e : list) e->removed = true;
  listeners_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::dispatchEvent(const std::string& type, Value data, bool bubbles) {
  dispatchEvent(Event(type, bubbles, false, std::move(data)));
}

void EventDispatcher::dispatchEvent(const Event& sent) {
  // The event object is mutable during dispatch (target fields); a sent event that is
  // still being handled elsewhere travels on as a clone.
  std::unique_ptr<Event> event = sent.clone();
  // Keep the concrete type's own state: clone() of a subclass returns that subclass.
  event->target_ = this;
  event->dispatching_ = true;
  std::shared_ptr<bool> alive = alive_;
  event->currentTarget_ = this;
  runHandlers(*event);
  if (event->bubbles() && *alive) {
    for (EventDispatcher* p = parentDispatcher(); p; p = p->parentDispatcher()) {
      std::shared_ptr<bool> parentAlive = p->alive_;
      event->currentTarget_ = p;
      p->runHandlers(*event);
      if (!*parentAlive) break;
    }
  }
  event->dispatching_ = false;
}

void EventDispatcher::runHandlers(Event& event) {
  auto it = listeners_.find(event.type());
  if (it == listeners_.end() || it->second.empty()) return;
  // Snapshot: handlers attached during this dispatch are not called.
  EntryList snapshot = it->second;
  std::shared_ptr<bool> alive = alive_;
  for (auto& entry : snapshot) {
    if (entry->removed) continue;
    Listener handler = entry->handler;  // the entry may go away inside the call
    handler(event);
    if (!*alive) {
      // The dispatcher was destroyed by a handler; stop touching it. Handlers of
      // the same snapshot are all marked removed by the destructor.
    }
  }
}

}  // namespace platform
