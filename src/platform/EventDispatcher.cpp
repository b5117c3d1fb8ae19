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

namespace {

// Drops the entries that match, marking them so that a dispatch in progress skips them.
template <typename Entries, typename Match>
void dropEntries(Entries& list, Match match) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const auto& e) {
                              if (!match(*e)) return false;
                              e->removed = true;
                              return true;
                            }),
             list.end());
}

}  // namespace

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
  auto it = listeners_.find(type);
  if (it != listeners_.end()) dropEntries(it->second, [&](const Entry& e) { return e.id == id; });
}

void EventDispatcher::removeEventListeners(const std::string& type, const void* owner) {
  auto it = listeners_.find(type);
  if (it != listeners_.end()) dropEntries(it->second, [&](const Entry& e) { return e.owner == owner; });
}

void EventDispatcher::removeEventListeners(const void* owner) {
  for (auto& [type, list] : listeners_) dropEntries(list, [&](const Entry& e) { return e.owner == owner; });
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

void EventDispatcher::dispatchEvent(Event& sent) {
  if (sent.dispatching_) {
    // Passed on from one of its own handlers: the copy carries what clone() copies.
    std::unique_ptr<Event> copy = sent.clone();
    copy->dispatching_ = false;
    dispatchEvent(*copy);
    return;
  }
  Event& event = sent;
  event.target_ = this;
  event.dispatching_ = true;
  std::shared_ptr<bool> alive = alive_;
  event.currentTarget_ = this;
  runHandlers(event);
  if (event.bubbles() && *alive) {
    for (EventDispatcher* p = parentDispatcher(); p; p = p->parentDispatcher()) {
      std::shared_ptr<bool> parentAlive = p->alive_;
      event.currentTarget_ = p;
      p->runHandlers(event);
      if (!*parentAlive) break;
    }
  }
  event.dispatching_ = false;
}

void EventDispatcher::runHandlers(Event& event) {
  auto it = listeners_.find(event.type());
  if (it == listeners_.end() || it->second.empty()) return;
  // The entries called are held here: one that is removed, or whose dispatcher goes, inside
  // the call lives on with its handler until the call returns.
  if (it->second.size() == 1) {
    std::shared_ptr<Entry> only = it->second.front();
    if (!only->removed) only->handler(event);
    return;
  }
  // Snapshot: handlers attached during this dispatch are not called.
  EntryList snapshot = it->second;
  std::shared_ptr<bool> alive = alive_;
  for (auto& entry : snapshot) {
    if (entry->removed) continue;
    entry->handler(event);
    // A handler may destroy this dispatcher; its destructor marked every entry removed.
    if (!*alive) return;
  }
}

}  // namespace platform
