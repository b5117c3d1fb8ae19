#include "platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {
QElapsedTimer& monotonic() {
  static QElapsedTimer t = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  return t;
}
}  // namespace

Clock& Clock::instance() {
  static Clock clock;
  return clock;
}

Clock::Clock() {
  wake_.setSingleShot(true);
  connect(&wake_, &QTimer::timeout, this, [this] {
    fireDue(now());
    rearm();
  });
}

double Clock::now() const {
  return manual_ ? manualNow_ : static_cast<double>(monotonic().nsecsElapsed()) / 1e6;
}

double Clock::epochMs() const {
  return manual_ ? epochBase_ + manualNow_ : static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

Clock::TimerId Clock::add(double due, double interval, bool frame, std::function<void()> fn) {
  TimerId id = nextId_++;
  // Ids only grow, and most deadlines are the same next frame: both go in at the end,
  // where the hint saves the search from the root.
  timers_.emplace_hint(timers_.end(), id, Timer{due, interval, frame, std::move(fn)});
  if (queue_.empty() || queue_.rbegin()->first <= due)
    queue_.emplace_hint(queue_.end(), due, id);
  else
    queue_.emplace(due, id);
  // A page build schedules thousands of calls for the same frame: the wake-up is moved only
  // when this deadline comes before the one it waits for.
  if (!firing_ && (!wake_.isActive() || due < armedDue_)) rearm();
  return id;
}

double Clock::nextFrameTime(double after) const {
  double p = framePeriod();
  return (std::floor(after / p) + 1) * p;
}

Clock::TimerId Clock::setTimeout(double ms, std::function<void()> fn) {
  if (!(ms >= 0)) ms = 0;
  return add(now() + ms, 0, false, std::move(fn));
}

Clock::TimerId Clock::setInterval(double ms, std::function<void()> fn) {
  if (!(ms >= 1)) ms = 1;
  return add(now() + ms, ms, false, std::move(fn));
}

Clock::TimerId Clock::callLater(std::function<void()> fn) {
  return add(nextFrameTime(now()), 0, true, std::move(fn));
}

Clock::TimerId Clock::onEnterFrame(std::function<void()> fn) {
  return add(nextFrameTime(now()), framePeriod(), true, std::move(fn));
}

void Clock::clear(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  queue_.erase({it->second.due, id});
  timers_.erase(it);
}

bool Clock::isPending(TimerId id) const { return timers_.count(id) != 0; }

void Clock::setFrameRate(double framesPerSecond) {
  if (framesPerSecond > 0) fps_ = framesPerSecond;
}

void Clock::setManual(bool manual, double epochBase) {
  if (manual == manual_) return;
  // Manual time starts on a whole millisecond, so that advancing by whole milliseconds in
  // any steps reaches exactly the same deadlines (a fractional start loses low bits
  // whenever the sum crosses a power of two).
  manualNow_ = manual ? std::floor(now()) : now();
  manual_ = manual;
  epochBase_ = epochBase - manualNow_;
  if (manual_) wake_.stop();
  else rearm();
}

void Clock::advance(double ms) {
  if (!manual_) return;
  double target = manualNow_ + (ms > 0 ? ms : 0);
  fireDue(target);
  manualNow_ = target;
}

void Clock::reset() {
  timers_.clear();
  queue_.clear();
  wake_.stop();
}

void Clock::fireDue(double until) {
  firing_ = true;
  for (;;) {
    // The earliest due timer; ties go to the one scheduled first (lower id).
    if (queue_.empty()) break;
    auto [bestDue, best] = *queue_.begin();
    if (bestDue > until) break;
    queue_.erase(queue_.begin());
    if (manual_ && bestDue > manualNow_) manualNow_ = bestDue;
    auto at = timers_.find(best);
    Timer& t = at->second;
    std::function<void()> fn;
    if (t.interval > 0) {
      fn = t.fn;
      t.due += t.interval;
      queue_.emplace(t.due, best);
    } else {
      fn = std::move(t.fn);
      timers_.erase(at);
    }
    fn();
  }
  firing_ = false;
}

void Clock::rearm() {
  if (manual_) return;
  double earliest = queue_.empty() ? std::numeric_limits<double>::infinity() : queue_.begin()->first;
  if (std::isinf(earliest)) {
    wake_.stop();
    return;
  }
  armedDue_ = earliest;
  double wait = earliest - now();
  wake_.start(wait > 0 ? static_cast<int>(std::ceil(wait)) : 0);
}

}  // namespace platform
