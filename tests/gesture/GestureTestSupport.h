#pragma once

// A stand-in for the canvas (a zone with a pointer that tests move) and a recorder of the
// recogniser's events, shared by the recogniser tests.

#include "platform/Clock.h"
#include "platform/EventDispatcher.h"
#include "view/events/TouchEvent.h"
#include "view/gesture/GestureEvent.h"
#include "view/gesture/MouseGesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gesture_test {

struct Zone : platform::EventDispatcher {
  double x = 0, y = 0;
  double mouseX() const { return x; }
  double mouseY() const { return y; }
  void moveTo(double nx, double ny) { x = nx, y = ny; }
  void lift() { dispatchEvent(view::TouchEvent(view::TouchEventTypes::MOUSE_UP, x, y, nullptr, "")); }
};

// What a handler saw: the type and, for results, the label and distance.
struct Seen {
  std::string type;
  std::string label;
  unsigned fiability = 0;
  platform::Value data;
};

struct Recorder {
  std::vector<Seen> seen;
  void attach(view::MouseGesture& g) {
    for (const std::string* t : {&view::GestureEvent::START_CAPTURE, &view::GestureEvent::CAPTURING,
                                 &view::GestureEvent::GESTURE_MATCH, &view::GestureEvent::NO_MATCH,
                                 &view::GestureEvent::STOP_CAPTURE}) {
      g.addEventListener(*t, [this](platform::Event& e) {
        Seen s{e.type(), "", 0, e.data()};
        if (auto* ge = dynamic_cast<view::GestureEvent*>(&e)) {
          s.label = ge->datas.toText();
          s.fiability = ge->fiability;
        }
        seen.push_back(s);
      });
    }
  }
  // The types seen, with runs of "capturing" folded into one "capturing*N".
  std::vector<std::string> folded() const {
    std::vector<std::string> out;
    int run = 0;
    for (const Seen& s : seen) {
      if (s.type == view::GestureEvent::CAPTURING) {
        ++run;
        continue;
      }
      if (run) out.push_back("capturing*" + std::to_string(run)), run = 0;
      out.push_back(s.type);
    }
    if (run) out.push_back("capturing*" + std::to_string(run));
    return out;
  }
  const Seen* result() const {
    for (const Seen& s : seen)
      if (s.type == view::GestureEvent::GESTURE_MATCH || s.type == view::GestureEvent::NO_MATCH) return &s;
    return nullptr;
  }
};

// Manual clock for the whole test; every pending timer dropped afterwards.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Clock::instance().setManual(true); }
  void TearDown() override { platform::Clock::instance().reset(); }
  static void tick() { platform::Clock::instance().advance(view::MouseGesture::DEFAULT_TIME_STEP); }
};

inline view::MouseGesture::Codes codes(std::string_view digits) {
  view::MouseGesture::Codes out;
  for (char c : digits) out.push_back(static_cast<std::int8_t>(c - '0'));
  return out;
}

// Codes repeated: runs({{0, 4}, {6, 4}}) is 0,0,0,0,6,6,6,6.
inline view::MouseGesture::Codes runs(std::initializer_list<std::pair<int, int>> parts) {
  view::MouseGesture::Codes out;
  for (auto [code, n] : parts)
    for (int k = 0; k < n; ++k) out.push_back(static_cast<std::int8_t>(code));
  return out;
}

// The pointer positions at the ticks of a finger moving along a polyline at a steady
// speed (pixels per tick), starting at its first point.
inline std::vector<platform::Point> samplePolyline(const std::vector<platform::Point>& line, double perTick) {
  std::vector<platform::Point> out;
  double carry = perTick;
  for (std::size_t k = 1; k < line.size(); ++k) {
    const platform::Point a = line[k - 1], b = line[k];
    const double len = platform::Point::distance(a, b);
    double at = carry;
    while (at <= len) {
      out.push_back({a.x + (b.x - a.x) * at / len, a.y + (b.y - a.y) * at / len});
      at += perTick;
    }
    carry = at - len;
  }
  if (!line.empty() && (out.empty() || out.back() != line.back())) out.push_back(line.back());
  return out;
}

}  // namespace gesture_test
