#pragma once

// Tween effects on the application clock: move, fade and resize a widget over a duration,
// with easing. Intermediate values are set at every frame of the frame pump; the end
// values are set exactly when the duration has passed (a one-shot timer), after which the
// tween sends "effectEnd". stop() halts where the tween is and sends nothing; end() jumps
// to the end values and sends "effectEnd".

#include "platform/EventDispatcher.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform::ui {

using Easing = std::function<double(double)>;

namespace easing {
double linear(double t);
double sineInOut(double t);  // the default
double sineIn(double t);
double sineOut(double t);
double quadOut(double t);
}  // namespace easing

class Tween : public EventDispatcher {
 public:
  static inline const std::string EVENT_EFFECT_START = "effectStart";
  static inline const std::string EVENT_EFFECT_END = "effectEnd";
  // Used when no duration is given.
  static constexpr double DEFAULT_DURATION = 500;

  explicit Tween(QWidget* target = nullptr);
  ~Tween() override;

  void setTarget(QWidget* target) { target_ = target; }
  QWidget* target() const { return target_; }
  void setDuration(double ms) { duration_ = ms; }
  double duration() const { return duration_; }
  void setEasing(Easing e) { easing_ = std::move(e); }

  // Each pair is (from, to); a missing from starts at the target's current value when the
  // tween plays.
  void moveX(std::optional<double> from, double to);
  void moveY(std::optional<double> from, double to);
  void fade(std::optional<double> from, double to);
  void resizeWidth(std::optional<double> from, double to);
  void resizeHeight(std::optional<double> from, double to);
  void clearProperties();

  void play();
  void stop();
  void end();
  bool isPlaying() const { return playing_; }
  // Whether any tween of the process is playing: the screen is still moving.
  static bool anyPlaying() { return playingCount_ > 0; }
  // Convenience for one end handler (same as an "effectEnd" listener).
  ListenerId onEnd(std::function<void()> fn);

 private:
  struct Channel {
    bool active = false;
    std::optional<double> from;
    double to = 0;
    double start = 0;
  };
  enum { X, Y, Alpha, W, H, Count };
  void apply(double progress);
  void finish(bool notify);
  double current(int which) const;

  QPointer<QWidget> target_;
  double duration_ = DEFAULT_DURATION;
  Easing easing_ = easing::sineInOut;
  Channel ch_[Count];
  bool playing_ = false;
  static inline int playingCount_ = 0;
  double startTime_ = 0;
  std::uint64_t frameTimer_ = 0;
  std::uint64_t endTimer_ = 0;
};

}  // namespace platform::ui
