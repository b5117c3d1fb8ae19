/*
 * Interpolates up to five channels of a widget (x, y, opacity, width, height) from a start to an
 * end value. play() fixes the start values, sends the start event and sets two clock callbacks:
 * one writes a value at each frame, the other finishes the tween when the duration is over.
 * Configure the channels before play(), since that is where their start values are worked out.
 */
#include "platform/ui/Tween.h"

#include "platform/Clock.h"
#include "platform/ui/DisplayEffect.h"

#include <cmath>
#include <numbers>

namespace platform::ui {

namespace easing {
double linear(double t) { return t; }
double sineInOut(double t) { return 0.5 - 0.5 * std::cos(t * std::numbers::pi); }
double sineIn(double t) { return 1 - std::cos(t * std::numbers::pi / 2); }
double sineOut(double t) { return std::sin(t * std::numbers::pi / 2); }
// Fast at first, then slowing: t = 0.25 already gives 0.4375.
double quadOut(double t) { return t * (2 - t); }
}  // namespace easing

Tween::Tween(QWidget* target) : target_(target) {}

// Both clock callbacks capture `this`, so they must be cleared before the object goes.
Tween::~Tween() {
  if (playing_) --playingCount_;
  Clock& c = Clock::instance();
  if (frameTimer_) c.clear(frameTimer_);
  if (endTimer_) c.clear(endTimer_);
}

// The last member, start, is only a placeholder until play() fills it from `from` or from the
// widget.
void Tween::moveX(std::optional<double> from, double to) { ch_[X] = {true, from, to, 0}; }
void Tween::moveY(std::optional<double> from, double to) { ch_[Y] = {true, from, to, 0}; }
void Tween::fade(std::optional<double> from, double to) { ch_[Alpha] = {true, from, to, 0}; }
void Tween::resizeWidth(std::optional<double> from, double to) { ch_[W] = {true, from, to, 0}; }
void Tween::resizeHeight(std::optional<double> from, double to) { ch_[H] = {true, from, to, 0}; }

void Tween::clearProperties() {
  for (Channel& c : ch_) c = Channel{};
}

double Tween::current(int which) const {
  if (!target_) return 0;
  switch (which) {
    case X: return target_->x();
    case Y: return target_->y();
    case Alpha: return platform::ui::alpha(target_);
    case W: return target_->width();
    case H: return target_->height();
  }
  return 0;
}

void Tween::apply(double progress) {
  if (!target_) return;
  // At the end the easing is bypassed, so rounding inside it cannot keep the widget from its exact
  // end value. Moving x from 100 to 200 with quadOut gives 0.75 at half time, hence 175.
  const double e = progress >= 1 ? 1.0 : (easing_ ? easing_(progress) : progress);
  auto value = [&](int i) { return ch_[i].start + (ch_[i].to - ch_[i].start) * e; };
  QPoint pos = target_->pos();
  QSize size = target_->size();
  if (ch_[X].active) pos.setX(static_cast<int>(std::lround(value(X))));
  if (ch_[Y].active) pos.setY(static_cast<int>(std::lround(value(Y))));
  if (ch_[W].active) size.setWidth(static_cast<int>(std::lround(value(W))));
  if (ch_[H].active) size.setHeight(static_cast<int>(std::lround(value(H))));
  // Both axes are collected first, so a diagonal move is one move() call, and none when rounding
  // leaves the position unchanged.
  if (pos != target_->pos()) target_->move(pos);
  if (size != target_->size()) target_->resize(size);
  if (ch_[Alpha].active) platform::ui::setAlpha(target_, value(Alpha));
}

void Tween::play() {
  if (playing_) stop();
  for (int i = 0; i < Count; ++i)
    if (ch_[i].active) ch_[i].start = ch_[i].from ? *ch_[i].from : current(i);
  Clock& c = Clock::instance();
  playing_ = true;
  ++playingCount_;
  startTime_ = c.now();
  dispatchEvent(EVENT_EFFECT_START);
  // A listener of the start event may have stopped the tween; then no callbacks are set.
  if (!playing_) return;
  apply(0);
  const double d = duration_ >= 0 ? duration_ : DEFAULT_DURATION;
  endTimer_ = c.setTimeout(d, [this] {
    // This timer has fired already, so its id is forgotten before finish() calls stop(), which
    // would clear it.
    endTimer_ = 0;
    finish(true);
  });
  frameTimer_ = c.onEnterFrame([this] {
    // A zero duration would divide by zero, so 1 stands in. From p = 1 on the frame writes nothing
    // and leaves the end values to the end timer.
    const double d = duration_ > 0 ? duration_ : 1;
    double p = (Clock::instance().now() - startTime_) / d;
    if (p < 1) apply(p);
  });
}

void Tween::stop() {
  Clock& c = Clock::instance();
  if (frameTimer_) c.clear(frameTimer_);
  if (endTimer_) c.clear(endTimer_);
  frameTimer_ = endTimer_ = 0;
  // Counted down only while playing, so repeated stop() calls cannot upset the shared count.
  if (playing_) --playingCount_;
  playing_ = false;
}

void Tween::end() {
  if (!playing_) return;
  finish(true);
}

void Tween::finish(bool notify) {
  // Stopping first lets an "effectEnd" listener call play() again without its new run being
  // cancelled here.
  stop();
  apply(1);
  if (notify) dispatchEvent(EVENT_EFFECT_END);
}

EventDispatcher::ListenerId Tween::onEnd(std::function<void()> fn) {
  return addEventListener(EVENT_EFFECT_END, [fn = std::move(fn)](Event&) { fn(); });
}

}  // namespace platform::ui
