#pragma once

// The one clock of the application: timers, tweens and "next frame" calls all go through
// it, so that tests can move time forward deterministically instead of sleeping.
//
// In real mode a single QTimer wakes the clock at the earliest deadline. In manual mode
// (tests) time moves only through advance(), which fires every due callback in deadline
// order, callbacks scheduled while advancing included.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace platform {

class Clock : public QObject {
  Q_OBJECT
 public:
  using TimerId = std::uint64_t;

  static Clock& instance();

  // Milliseconds on the clock's own monotonic time line.
  double now() const;
  // Milliseconds since the epoch (real time, or a fixed base plus manual time).
  double epochMs() const;

  TimerId setTimeout(double ms, std::function<void()> fn);
  TimerId setInterval(double ms, std::function<void()> fn);
  // Runs at the next frame of the frame pump.
  TimerId callLater(std::function<void()> fn);
  // Runs at every frame until cleared.
  TimerId onEnterFrame(std::function<void()> fn);
  void clear(TimerId id);
  bool isPending(TimerId id) const;

  void setFrameRate(double framesPerSecond);
  double frameRate() const { return fps_; }
  double framePeriod() const { return 1000.0 / fps_; }
  // The first frame after `after`: when a callLater() made at that time runs.
  double nextFrameTime(double after) const;

  // Test control.
  void setManual(bool manual, double epochBase = 1.7e12);
  bool isManual() const { return manual_; }
  void advance(double ms);
  // Drops every pending callback (between tests).
  void reset();

 private:
  Clock();
  struct Timer {
    double due;
    double interval;  // 0: one-shot
    bool frame;       // aligned to the frame pump
    std::function<void()> fn;
  };
  TimerId add(double due, double interval, bool frame, std::function<void()> fn);
  void fireDue(double until);
  void rearm();

  bool manual_ = false;
  double manualNow_ = 0;
  double epochBase_ = 0;
  double fps_ = 24;
  TimerId nextId_ = 1;
  std::map<TimerId, Timer> timers_;
  // Pending deadlines in firing order (due time, then scheduling order), so that finding the
  // next timer does not visit every pending one.
  std::set<std::pair<double, TimerId>> queue_;
  QTimer wake_;
  // The deadline wake_ was last started for.
  double armedDue_ = 0;
  bool firing_ = false;
};

}  // namespace platform
