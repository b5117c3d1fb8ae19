#pragma once

// The long-press detector of the canvas: start() begins timing a hold on a view, and 400 ms
// later, unless the hold was cancelled (reset) in between, the detector sends one
// "eventLongClick" naming the held view. While a hold is pending a further start() is
// ignored, so a second finger or a repeated press does not restart the timing.

#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/EventDispatcher.h"

#include <QGraphicsObject>
#include <QPointer>

#include <memory>
#include <string>

namespace view {

class LongClickEvent : public platform::Event {
 public:
  static inline const std::string EVENT_LONG_CLICK = "eventLongClick";
  LongClickEvent(std::string type, QGraphicsObject* target, bool bubbles = false, bool cancelable = false)
      : platform::Event(std::move(type), bubbles, cancelable), targetLongClick(target) {}
  std::unique_ptr<platform::Event> clone() const override {
    return std::make_unique<LongClickEvent>(type(), targetLongClick, bubbles(), cancelable());
  }

  QGraphicsObject* targetLongClick;
};

class LongClick : public platform::EventDispatcher {
 public:
  static constexpr double HOLD_MS = 400;

  LongClick() = default;
  ~LongClick() override;

  void start(QGraphicsObject* view);
  // Stops the timing and forgets the view; leaves `completed` as it is.
  void stop();
  // Cancels a pending hold.
  void reset();

  bool completed() const { return completed_; }
  QGraphicsObject* targetLongClick() const { return target_; }
  bool isTiming() const { return timer_ != 0; }

 private:
  void tick();

  // A view can leave the page (undo, a collaborator's delete) while it is held.
  QPointer<QGraphicsObject> target_;
  bool completed_ = true;
  platform::Clock::TimerId timer_ = 0;
};

}  // namespace view
