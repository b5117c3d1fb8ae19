/*
 * Times one hold with a single clock timeout, using completed_ as the gate that start() closes and
 * reset() opens again.
 */
#include "view/events/LongClick.h"

namespace view {

LongClick::~LongClick() { stop(); }

void LongClick::start(QGraphicsObject* view) {
  if (!completed_) return;
  completed_ = false;
  // stop() nulls target_, so it must run before the new view is stored.
  stop();
  target_ = view;
  timer_ = platform::Clock::instance().setTimeout(HOLD_MS, [this] { tick(); });
}

void LongClick::stop() {
  if (timer_) platform::Clock::instance().clear(timer_);
  timer_ = 0;
  target_ = nullptr;
}

void LongClick::reset() {
  completed_ = true;
  stop();
}

void LongClick::tick() {
  timer_ = 0;
  QGraphicsObject* held = target_;
  // The held view went away: there is nothing to report on.
  if (held) dispatchEvent(LongClickEvent(LongClickEvent::EVENT_LONG_CLICK, held, true, true));
  reset();
}

}  // namespace view
