// Recognising sketched strokes: 10,000 recorded strokes (the pointer position at every
// 20 ms tick of a finger drawing rectangles, ellipses, triangles, diamonds, "Z" marks and
// lines of many sizes, speeds and wobbles) fed through the recogniser on the manual
// clock, and the matching step alone on the codes those strokes gave.

#include "platform/Clock.h"
#include "platform/EventDispatcher.h"
#include "view/events/TouchEvent.h"
#include "view/gesture/GestureEvent.h"
#include "view/gesture/MouseGesture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::Point;
using view::MouseGesture;

// The recogniser is built on this object. The pointer does not move by itself: draw() writes x and
// y, and the release is dispatched through the same object.
struct Zone : platform::EventDispatcher {
  double x = 0, y = 0;
  double mouseX() const { return x; }
  double mouseY() const { return y; }
};

// Positions are one time step apart, so the spacing between them stands for the speed of the
// finger.
struct Stroke {
  std::string intended;
  std::vector<Point> ticks;  // ticks[0] is the press
};

constexpr int kStrokes = 10000;

// The first letter alone selects the outline, so a new kind needs a letter of its own; "ELLIPSE"
// takes the default branch. Closed outlines repeat their first point at the end, while Z and the
// connector line stay open.
std::vector<Point> outline(const std::string& kind, double w, double h) {
  switch (kind[0]) {
    case 'R': return {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    case 'T': return {{0, h}, {w / 2, 0}, {w, h}, {0, h}};
    case 'D': return {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}, {w / 2, 0}};
    case 'Z': return {{0, 0}, {w, 0}, {0, h}, {w, h}};
    case 'C': return {{0, 0}, {w, h / 4}};
    default: {  // ellipse, clockwise from the bottom
      std::vector<Point> pts;
      for (int k = 0; k <= 48; ++k) {
        // With y growing downwards, the angle π/2 is the bottom point. At k = 12 the angle is π,
        // the left point, and k = 48 returns to the start to close the ellipse.
        const double a = std::numbers::pi / 2 + 2 * std::numbers::pi * k / 48;
        pts.push_back({w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a)});
      }
      return pts;
    }
  }
}

std::vector<Stroke> record() {
  // The fixed seed gives the same strokes on every run of a build. Adding, removing or reordering
  // draws from rng changes all strokes after that place.
  std::mt19937 rng(2026);
  std::uniform_real_distribution<double> size(60, 600), speed(6, 30), wobble(0, 3), unit(0, 1);
  const std::string kinds[] = {"RECTANGLE", "ELLIPSE", "TRIANGLE", "DIAMOND", "Z", "CONNECTOR"};
  std::vector<Stroke> out;
  out.reserve(kStrokes);
  for (int s = 0; s < kStrokes; ++s) {
    Stroke st;
    // The kinds take turns, so 10,000 strokes give 1,667 of each of the first four and 1,666 of Z
    // and CONNECTOR.
    st.intended = kinds[s % 6];
    // The smaller factor keeps connector lines flat. As outline() uses a quarter of the height,
    // the largest drop is 600 × 0.3 / 4 = 45.
    const double w = size(rng), h = size(rng) * (st.intended == "CONNECTOR" ? 0.3 : 1);
    const double perTick = speed(rng), noise = wobble(rng);
    const double ox = 50 + unit(rng) * 400, oy = 50 + unit(rng) * 400;
    const std::vector<Point> line = outline(st.intended, w, h);
    st.ticks.push_back({ox + line[0].x, oy + line[0].y});
    // carry is the distance from the start of the next segment to the next tick. It keeps the
    // spacing even around corners instead of starting afresh at each one.
    double carry = perTick;
    for (std::size_t k = 1; k < line.size(); ++k) {
      const Point a = line[k - 1], b = line[k];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      double at = carry;
      // At 20 per tick, a segment of 110 gets ticks at 20 to 100 and leaves a carry of 10. A
      // segment shorter than the carry, as on a small ellipse, gets none and just reduces it. The
      // wobble shifts x and y separately, by at most the noise value either way.
      for (; at <= len; at += perTick)
        st.ticks.push_back({ox + a.x + (b.x - a.x) * at / len + noise * (unit(rng) - 0.5) * 2,
                            oy + a.y + (b.y - a.y) * at / len + noise * (unit(rng) - 0.5) * 2});
      carry = at - len;
    }
    out.push_back(std::move(st));
  }
  return out;
}

// The strokes are recorded on the first call and shared afterwards. printRecognition() makes that
// call before the benchmarks start, so recording is not part of their times.
const std::vector<Stroke>& strokes() {
  static const std::vector<Stroke> s = record();
  return s;
}

// One stroke: the press, one clock tick per recorded position, the lift.
void draw(Zone& zone, MouseGesture& g, const Stroke& s) {
  platform::Clock& clock = platform::Clock::instance();
  // The press position has to be in place before the capture starts, since the stroke begins
  // there.
  zone.x = s.ticks[0].x, zone.y = s.ticks[0].y;
  g.startCapture();
  for (std::size_t k = 1; k < s.ticks.size(); ++k) {
    // The position is set before the clock moves, because the recogniser's timed work runs inside
    // advance() and reads the pointer then. One advance per position keeps one sample per tick.
    zone.x = s.ticks[k].x, zone.y = s.ticks[k].y;
    clock.advance(MouseGesture::DEFAULT_TIME_STEP);
  }
  zone.dispatchEvent(view::TouchEvent(view::TouchEventTypes::MOUSE_UP, zone.x, zone.y, nullptr, ""));
}

// The count relies on each iteration going through all kStrokes strokes, as both benchmarks do.
void perStroke(benchmark::State& state) {
  state.counters["time_per_stroke"] = benchmark::Counter(
      double(kStrokes) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RecogniseRecordedStrokes(benchmark::State& state) {
  Zone zone;
  MouseGesture g(zone);
  view::addBuiltInGestures(g);
  std::size_t matched = 0;
  // The recogniser reports through events, so counting matches gives the loop a result that can be
  // kept from the optimiser.
  g.addEventListener(view::GestureEvent::GESTURE_MATCH, [&](platform::Event&) { ++matched; });
  for (auto _ : state)
    for (const Stroke& s : strokes()) draw(zone, g, s);
  benchmark::DoNotOptimize(matched);
  perStroke(state);
}
BENCHMARK(BM_RecogniseRecordedStrokes)->Unit(benchmark::kMillisecond);

// Drawing is done once, before the timed loop. The codes are read after each lift and before the
// next stroke starts, and the loop then matches them without the clock or pointer events.
void BM_MatchRecordedCodes(benchmark::State& state) {
  Zone zone;
  MouseGesture g(zone);
  view::addBuiltInGestures(g);
  std::vector<MouseGesture::Codes> codes;
  g.addEventListener(view::GestureEvent::STOP_CAPTURE, [&](platform::Event&) {});
  for (const Stroke& s : strokes()) {
    draw(zone, g, s);
    codes.push_back(g.moves());
  }
  for (auto _ : state)
    for (const auto& c : codes) benchmark::DoNotOptimize(g.matchGesture(c));
  perStroke(state);
}
BENCHMARK(BM_MatchRecordedCodes)->Unit(benchmark::kMillisecond);

// What the recorded strokes are recognised as, by intended shape (printed once).
void printRecognition() {
  // The listeners write the label while draw() runs, so it is read straight after each stroke and
  // counted under the intended shape.
  Zone zone;
  MouseGesture g(zone);
  view::addBuiltInGestures(g);
  std::map<std::string, std::map<std::string, int>> table;
  std::string got;
  g.addEventListener(view::GestureEvent::GESTURE_MATCH,
                     [&](platform::Event& e) { got = static_cast<view::GestureEvent&>(e).datas.toText(); });
  g.addEventListener(view::GestureEvent::NO_MATCH, [&](platform::Event&) { got = "(none)"; });
  std::size_t codes = 0;
  for (const Stroke& s : strokes()) {
    draw(zone, g, s);
    codes += g.moves().size();
    ++table[s.intended][got];
  }
  std::printf("%d recorded strokes, %.1f codes per stroke on average\n", kStrokes, double(codes) / kStrokes);
  // Both maps are sorted by name, and a row lists only labels that occurred.
  for (const auto& [intended, row] : table) {
    std::printf("  %-10s ->", intended.c_str());
    for (const auto& [label, n] : row) std::printf(" %s %d", label.c_str(), n);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Manual time must be on before the first stroke, so that draw() alone decides when ticks happen
  // and strokes do not take their real duration.
  platform::Clock::instance().setManual(true);
  printRecognition();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
