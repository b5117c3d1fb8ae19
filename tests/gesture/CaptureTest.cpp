// Whole strokes: pointer positions moved between ticks of the manual clock, the lift sent
// by the zone, and the recogniser's events in their order.

#include "GestureTestSupport.h"

#include <memory>

using gesture_test::codes;
using gesture_test::runs;
using platform::Point;
using view::GestureEvent;
using view::MouseGesture;

namespace {

class Capture : public gesture_test::ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    rec.attach(g);
  }
  // A press at p, then one pointer position per tick.
  void stroke(Point p, const std::vector<Point>& ticks) {
    zone.moveTo(p.x, p.y);
    g.startCapture();
    for (Point q : ticks) {
      zone.moveTo(q.x, q.y);
      tick();
    }
  }
  // Relative moves, one per tick.
  std::vector<Point> path(Point from, std::initializer_list<std::pair<Point, int>> legs) {
    std::vector<Point> out;
    for (auto [d, n] : legs)
      for (int k = 0; k < n; ++k) out.push_back(from = {from.x + d.x, from.y + d.y});
    return out;
  }

  gesture_test::Zone zone;
  MouseGesture g{zone};
  gesture_test::Recorder rec;
};

class BuiltCapture : public Capture {
 protected:
  void SetUp() override {
    Capture::SetUp();
    view::addBuiltInGestures(g);
  }
};

TEST_F(BuiltCapture, RectangleStrokeReportsInOrder) {
  EXPECT_FALSE(zone.hasEventListener(view::TouchEventTypes::MOUSE_UP));
  stroke({100, 100}, path({100, 100}, {{{10, 0}, 4}, {{0, -10}, 4}, {{-10, 0}, 4}, {{0, 10}, 4}}));
  EXPECT_TRUE(g.isCapturing());
  EXPECT_TRUE(zone.hasEventListener(view::TouchEventTypes::MOUSE_UP));
  EXPECT_EQ(g.moves(), runs({{0, 4}, {6, 4}, {4, 4}, {2, 4}}));
  zone.lift();
  EXPECT_EQ(rec.folded(), (std::vector<std::string>{"startCapture", "capturing*16", "gestureMatch", "stopCapture"}));
  EXPECT_TRUE(rec.seen.front().data.toBool());
  ASSERT_NE(rec.result(), nullptr);
  EXPECT_EQ(rec.result()->label, "RECTANGLE");
  EXPECT_EQ(rec.result()->fiability, 0u);
  // Back to idle: no lift listener, no ticks.
  EXPECT_FALSE(g.isCapturing());
  EXPECT_FALSE(zone.hasEventListener(view::TouchEventTypes::MOUSE_UP));
  const std::size_t n = rec.seen.size();
  tick();
  zone.lift();
  EXPECT_EQ(rec.seen.size(), n);
}

TEST_F(BuiltCapture, ExampleStrokes) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<Point, int>> legs;
    const char* type;
    const char* label;
    unsigned fiability;
  } cases[] = {
      {"line", {{{12, 0}, 6}}, "gestureMatch", "CONNECTOR", 0},
      {"rectangle ccw from top-right", {{{-10, 0}, 4}, {{0, -10}, 4}, {{10, 0}, 4}, {{0, 10}, 4}}, "gestureMatch",
       "RECTANGLE", 0},
      {"z", {{{10, 0}, 4}, {{-10, 10}, 4}, {{10, 0}, 5}}, "gestureMatch", "Z", 1},
      {"triangle", {{{10, -10}, 4}, {{10, 10}, 4}, {{-10, 0}, 4}}, "gestureMatch", "TRIANGLE", 2},
      {"jitter", {{{5, 0}, 1}, {{-5, 3}, 1}, {{4, -4}, 1}, {{0, 3}, 1}, {{-3, 0}, 1}}, "noMatch", "", 0},
  };
  for (const Case& c : cases) {
    rec.seen.clear();
    stroke({200, 200}, path({200, 200}, c.legs));
    zone.lift();
    ASSERT_NE(rec.result(), nullptr) << c.name;
    EXPECT_EQ(rec.result()->type, c.type) << c.name;
    EXPECT_EQ(rec.result()->label, c.label) << c.name;
    EXPECT_EQ(rec.result()->fiability, c.fiability) << c.name;
    EXPECT_EQ(rec.seen.back().type, "stopCapture") << c.name;
  }
}

TEST_F(BuiltCapture, EllipseLoopClockwiseFromTheBottom) {
  // Codes 4,4,5,5,6,6,7,7,0,0,1,1,2,2,3,3,4: two steps per eighth of a turn.
  const Point dirs[] = {{-10, 0}, {-10, -10}, {0, -10}, {10, -10}, {10, 0}, {10, 10}, {0, 10}, {-10, 10}};
  std::vector<Point> ticks;
  Point at{300, 400};
  for (int k = 0; k < 17; ++k) {
    const Point d = dirs[(k / 2) % 8];
    ticks.push_back(at = {at.x + d.x, at.y + d.y});
  }
  stroke({300, 400}, ticks);
  EXPECT_EQ(g.moves(), codes("44556677001122334"));
  zone.lift();
  ASSERT_EQ(rec.result()->type, "gestureMatch");
  EXPECT_EQ(rec.result()->label, "ELLIPSE");
  EXPECT_EQ(rec.result()->fiability, 0u);
}

// A finger drawing a rectangle clockwise from its top-left corner often ends with a flick
// up and to the right, and its corners come out as diagonal steps where a tick falls on
// them. Such strokes lie nearest to the outline "023467", which used to be listed as a
// connector stroke as well; the connector list registers first, won the tie, and the
// sketch inserted nothing.
TEST_F(Capture, RectangleClockwiseFromTopLeft) {
  const std::vector<Point> corners{{100, 100}, {400, 100}, {400, 300}, {100, 300}, {100, 110}, {118, 92}};
  const std::vector<Point> ticks = gesture_test::samplePolyline(corners, 14);

  view::addBuiltInGestures(g);
  stroke(ticks.front(), ticks);
  zone.lift();
  ASSERT_EQ(rec.result()->type, "gestureMatch");
  EXPECT_EQ(rec.result()->label, "RECTANGLE");
  EXPECT_EQ(g.moves().back(), 7);

  // The same stroke against the library with the eight outlines also under "CONNECTOR".
  gesture_test::Zone zone2;
  MouseGesture old(zone2);
  for (const char* s : {"641210", "023467", "234560", "456012", "601324", "4210656", "06742", "64230"})
    old.addGesture("CONNECTOR", s);
  view::addBuiltInGestures(old);
  const MouseGesture::Match before = old.matchGesture(g.moves());
  EXPECT_EQ(before.datas.toText(), "CONNECTOR");
  EXPECT_EQ(before.fiability, rec.result()->fiability);
}

TEST_F(Capture, FirstTickComesTwentyMillisecondsAfterThePress) {
  zone.moveTo(50, 50);
  g.startCapture();
  zone.moveTo(80, 50);
  platform::Clock::instance().advance(19);
  EXPECT_TRUE(g.moves().empty());
  EXPECT_EQ(rec.folded(), (std::vector<std::string>{"startCapture"}));
  platform::Clock::instance().advance(1);
  EXPECT_EQ(g.moves(), codes("0"));
  EXPECT_EQ(rec.folded(), (std::vector<std::string>{"startCapture", "capturing*1"}));
  platform::Clock::instance().advance(60);
  EXPECT_EQ(rec.folded(), (std::vector<std::string>{"startCapture", "capturing*4"}));
}

TEST_F(Capture, StepAcceptance) {
  struct Case {
    const char* name;
    Point press;
    std::vector<Point> ticks;
    MouseGesture::Codes moves;
    Point last;
  } cases[] = {
      {"exactly 8 is too short", {0, 0}, {{8, 0}}, {}, {0, 0}},
      {"65 is more than 64", {0, 0}, {{8, 1}}, codes("0"), {8, 1}},
      {"fractions are dropped", {0.9, 0.9}, {{8.99, 0.5}}, {}, {0, 0}},
      {"negative fractions toward zero", {-0.9, 0}, {{-8.9, 0}}, {}, {0, 0}},
      {"a short step measures on", {0, 0}, {{5, 0}, {10, 0}, {14, 4}}, codes("0"), {10, 0}},
      {"diagonal steps", {0, 0}, {{10, 10}, {0, 20}, {0, 5}}, codes("136"), {0, 5}},
      {"only tick positions count", {0, 0}, {{0, 0}, {0, 0}}, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    stroke(c.press, c.ticks);
    EXPECT_EQ(g.moves(), c.moves) << c.name;
    EXPECT_EQ(g.lastPoint(), c.last) << c.name;
    g.clearAll();
  }
}

TEST_F(BuiltCapture, MovementBetweenTicksAndAfterTheLastIsNotSeen) {
  zone.moveTo(0, 0);
  g.startCapture();
  zone.moveTo(300, 300);  // wanders off and back before the tick
  zone.moveTo(4, 0);
  tick();
  zone.moveTo(200, 0);  // lift before the next tick: no step of its own
  zone.lift();
  EXPECT_TRUE(g.moves().empty());
  EXPECT_EQ(rec.folded(), (std::vector<std::string>{"startCapture", "capturing*1", "noMatch", "stopCapture"}));
}

TEST_F(BuiltCapture, TapGivesNoMatch) {
  zone.moveTo(10, 10);
  g.startCapture();
  zone.lift();
  EXPECT_EQ(rec.folded(), (std::vector<std::string>{"startCapture", "noMatch", "stopCapture"}));
}

TEST_F(Capture, TapTemplateMatchesATap) {
  g.addGesture("TAP", ".");
  g.addGesture("RIGHT", "0");
  stroke({10, 10}, {{12, 10}, {15, 12}});
  zone.lift();
  ASSERT_EQ(rec.result()->type, "gestureMatch");
  EXPECT_EQ(rec.result()->label, "TAP");
  rec.seen.clear();
  stroke({10, 10}, {{30, 10}});
  zone.lift();
  EXPECT_EQ(rec.result()->label, "RIGHT");
}

TEST_F(BuiltCapture, ClearAllAbandonsTheCapture) {
  stroke({0, 0}, path({0, 0}, {{{10, 0}, 5}}));
  g.clearAll();
  EXPECT_FALSE(g.isCapturing());
  EXPECT_FALSE(zone.hasEventListener(view::TouchEventTypes::MOUSE_UP));
  const auto before = rec.folded();
  tick();
  tick();
  zone.lift();
  EXPECT_EQ(rec.folded(), before);
  EXPECT_EQ(before, (std::vector<std::string>{"startCapture", "capturing*5"}));
  g.clearAll();  // a second time is harmless

  // The templates stay; the next stroke works as before.
  stroke({0, 0}, path({0, 0}, {{{10, 0}, 5}}));
  zone.lift();
  EXPECT_EQ(rec.result()->label, "CONNECTOR");
}

TEST_F(BuiltCapture, StartingAgainDropsTheEarlierCodes) {
  stroke({0, 0}, path({0, 0}, {{{0, 10}, 5}}));
  EXPECT_EQ(g.moves(), codes("22222"));
  stroke({100, 0}, path({100, 0}, {{{10, 0}, 3}}));
  EXPECT_EQ(g.moves(), codes("000"));
  EXPECT_EQ(g.lastPoint(), (Point{130, 0}));
  zone.lift();
  // One timer and one lift listener, however often the capture was started.
  EXPECT_EQ(rec.folded(), (std::vector<std::string>{"startCapture", "capturing*5", "startCapture", "capturing*3",
                                                    "gestureMatch", "stopCapture"}));
}

TEST_F(BuiltCapture, LiftElsewhereLeavesTheCaptureRunning) {
  // A release over a control above the canvas never reaches the zone.
  stroke({0, 0}, path({0, 0}, {{{10, 0}, 3}}));
  tick();
  tick();
  EXPECT_TRUE(g.isCapturing());
  EXPECT_EQ(rec.folded(), (std::vector<std::string>{"startCapture", "capturing*5"}));
  // The next press starts afresh.
  stroke({50, 50}, path({50, 50}, {{{0, -10}, 3}}));
  zone.lift();
  EXPECT_EQ(g.moves(), codes("666"));
  EXPECT_EQ(rec.result()->label, "CONNECTOR");
}

TEST_F(Capture, AHandlerMayDropTheRecogniser) {
  auto owned = std::make_unique<MouseGesture>(zone);
  owned->addGesture("RIGHT", "0");
  std::vector<std::string> seen;
  owned->addEventListener(GestureEvent::GESTURE_MATCH, [&](platform::Event& e) {
    seen.push_back(e.type());
    owned.reset();  // sketch mode switched off on the result
  });
  owned->addEventListener(GestureEvent::STOP_CAPTURE, [&](platform::Event& e) { seen.push_back(e.type()); });
  zone.moveTo(0, 0);
  owned->startCapture();
  zone.moveTo(20, 0);
  tick();
  zone.lift();
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"gestureMatch"}));
  EXPECT_FALSE(zone.hasEventListener(view::TouchEventTypes::MOUSE_UP));
  tick();  // its timer is gone
}

TEST_F(Capture, ResultHandlersSeeTheLabelAndDistance) {
  g.addGesture(platform::Value(std::string("DOWN")), "2");
  platform::Value label;
  unsigned fiability = 99;
  g.addEventListener(GestureEvent::GESTURE_MATCH, [&](platform::Event& e) {
    auto& ge = dynamic_cast<GestureEvent&>(e);
    label = ge.datas;
    fiability = ge.fiability;
    EXPECT_FALSE(e.bubbles());
  });
  stroke({0, 0}, {{0, 10}, {1, 20}, {12, 30}});  // 2, 2, 1
  zone.lift();
  EXPECT_EQ(label.toText(), "DOWN");
  EXPECT_EQ(fiability, 1u);
}

// A match passed on by a listener (as a container passing its child's report upwards)
// arrives as a copy: the payload travels, the result fields do not.
TEST_F(Capture, MatchPassedOnFromAHandlerArrivesWithoutTheResult) {
  g.addGesture(platform::Value(std::string("DOWN")), "2");
  platform::EventDispatcher owner;
  platform::Value passedLabel = platform::Value(std::string("unset"));
  bool passedIsGestureEvent = false;
  owner.addEventListener(GestureEvent::GESTURE_MATCH, [&](platform::Event& e) {
    auto* ge = dynamic_cast<GestureEvent*>(&e);
    passedIsGestureEvent = ge != nullptr;
    if (ge) passedLabel = ge->datas;
  });
  platform::Value directLabel;
  g.addEventListener(GestureEvent::GESTURE_MATCH, [&](platform::Event& e) {
    directLabel = dynamic_cast<GestureEvent&>(e).datas;
    owner.dispatchEvent(e);
  });
  stroke({0, 0}, {{0, 10}, {1, 20}, {12, 30}});
  zone.lift();
  EXPECT_EQ(directLabel.toText(), "DOWN");
  EXPECT_TRUE(passedIsGestureEvent);
  EXPECT_TRUE(passedLabel.isNone());
}

TEST(GestureEventTest, CloneCopiesTypeFlagsAndPayloadButNotTheResult) {
  GestureEvent e(GestureEvent::GESTURE_MATCH, true, true, 5);
  e.datas = "ELLIPSE";
  e.fiability = 7;
  auto copy = e.clone();
  auto* ge = dynamic_cast<GestureEvent*>(copy.get());
  ASSERT_NE(ge, nullptr);
  EXPECT_EQ(ge->type(), "gestureMatch");
  EXPECT_TRUE(ge->bubbles());
  EXPECT_TRUE(ge->cancelable());
  EXPECT_EQ(ge->data().toNumber(), 5);
  EXPECT_TRUE(ge->datas.isNone());
  EXPECT_EQ(ge->fiability, 0u);
  GestureEvent plain(GestureEvent::NO_MATCH);
  EXPECT_FALSE(plain.bubbles());
  EXPECT_FALSE(plain.cancelable());
  EXPECT_TRUE(plain.data().isNone());
  EXPECT_EQ(GestureEvent::START_CAPTURE, "startCapture");
  EXPECT_EQ(GestureEvent::STOP_CAPTURE, "stopCapture");
  EXPECT_EQ(GestureEvent::CAPTURING, "capturing");
  EXPECT_EQ(GestureEvent::NO_MATCH, "noMatch");
}

}  // namespace
