#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

using platform::Clock;

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock().setManual(true, 1.7e12);
    clock().reset();
  }
  void TearDown() override {
    clock().reset();
    clock().setManual(false);
  }
  static Clock& clock() { return Clock::instance(); }
};

}  // namespace

TEST_F(ClockTest, TimeoutsFireInDeadlineOrderWithTiesInScheduleOrder) {
  std::vector<std::string> fired;
  clock().setTimeout(30, [&] { fired.push_back("c30"); });
  clock().setTimeout(10, [&] { fired.push_back("a10"); });
  clock().setTimeout(10, [&] { fired.push_back("b10"); });
  clock().advance(9);
  EXPECT_TRUE(fired.empty());
  clock().advance(21);
  EXPECT_EQ(fired, (std::vector<std::string>{"a10", "b10", "c30"}));
}

TEST_F(ClockTest, CallbackSeesItsOwnDeadlineAsTheTime) {
  double start = clock().now();
  double seen = -1;
  double epochSeen = 0;
  clock().setTimeout(40, [&] {
    seen = clock().now() - start;
    epochSeen = clock().epochMs();
  });
  clock().advance(100);
  EXPECT_DOUBLE_EQ(seen, 40);
  EXPECT_DOUBLE_EQ(epochSeen, 1.7e12 + 40);
  EXPECT_DOUBLE_EQ(clock().epochMs(), 1.7e12 + 100);
}

TEST_F(ClockTest, IntervalRepeatsUntilClearedFromItsOwnCallback) {
  int ticks = 0;
  Clock::TimerId id = 0;
  id = clock().setInterval(20, [&] {
    if (++ticks == 3) clock().clear(id);
  });
  clock().advance(1000);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(clock().isPending(id));
}

TEST_F(ClockTest, TimersScheduledWhileAdvancingFireWhenDueWithinTheAdvance) {
  std::vector<int> fired;
  clock().setTimeout(10, [&] {
    fired.push_back(10);
    clock().setTimeout(15, [&] { fired.push_back(25); });  // due at 25
    clock().setTimeout(100, [&] { fired.push_back(110); });
  });
  clock().advance(50);
  EXPECT_EQ(fired, (std::vector<int>{10, 25}));
  clock().advance(60);
  EXPECT_EQ(fired, (std::vector<int>{10, 25, 110}));
}

TEST_F(ClockTest, ClearedTimeoutNeverFires) {
  bool fired = false;
  Clock::TimerId id = clock().setTimeout(5, [&] { fired = true; });
  EXPECT_TRUE(clock().isPending(id));
  clock().clear(id);
  clock().advance(10);
  EXPECT_FALSE(fired);
}

TEST_F(ClockTest, CallLaterRunsAtTheNextFrame) {
  clock().setFrameRate(25);  // 40 ms frames
  int calls = 0;
  clock().callLater([&] { ++calls; });
  clock().advance(clock().framePeriod() - 0.001 - std::fmod(clock().now(), clock().framePeriod()));
  EXPECT_EQ(calls, 0);
  clock().advance(0.002);
  EXPECT_EQ(calls, 1);
  clock().advance(200);
  EXPECT_EQ(calls, 1);
  clock().setFrameRate(24);
}

// Real time: the clock's one wake-up must not be started again by every timer scheduled for
// later, or work scheduled at every pass of the event loop keeps it from ever going off and
// no due callback runs.
TEST(ClockRealTimeTest, DueCallbacksRunWhileLaterTimersKeepComing) {
  Clock& clock = Clock::instance();
  const bool wasManual = clock.isManual();
  clock.reset();
  clock.setManual(false);
  bool ran = false;
  clock.callLater([&] { ran = true; });
  // Something else running at every pass of the event loop schedules later work each time.
  std::vector<Clock::TimerId> later;
  QTimer everyPass;
  QObject::connect(&everyPass, &QTimer::timeout, [&] { later.push_back(clock.setTimeout(60000, [] {})); });
  everyPass.start(0);
  QElapsedTimer waited;
  waited.start();
  // A frame is 42 ms; a clock that keeps its deadline runs the call well within the limit.
  while (!ran && waited.elapsed() < 3000) QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
  everyPass.stop();
  for (Clock::TimerId id : later) clock.clear(id);
  clock.reset();
  clock.setManual(wasManual);
}
