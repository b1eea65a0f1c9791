// Window-message timers on a clock the test moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Timer.h"

namespace {

using engine::Timer;

// The clock starts at 1000 and the scheduler reads it through now. RunUntil steps one millisecond
// at a time, so each logged time is the exact millisecond a tick fired.
class TimerTest : public ::testing::Test {
 protected:
  // Moves the clock to t, one millisecond at a time, firing due timers after each step.
  void RunUntil(std::uint32_t t) {
    while (now < t) {
      ++now;
      scheduler.FireDue();
    }
  }
  std::uint32_t now = 1000;
  // The lambda reads now through this on every call, so the tests can move the clock by assigning
  // now.
  engine::TimerScheduler scheduler{[this] { return now; }};
  std::string log;  // "name@time " per tick
  std::function<void()> Logger(const std::string& name) {
    return [this, name] { log += name + "@" + std::to_string(now) + " "; };
  }
};

TEST_F(TimerTest, TicksEveryIntervalWhileEnabled) {
  Timer t(scheduler, 100, Logger("t"), true);
  RunUntil(1350);
  EXPECT_EQ(log, "t@1100 t@1200 t@1300 ");
}

TEST_F(TimerTest, EnablingARunningTimerDoesNotRestartIt) {
  Timer t(scheduler, 100, Logger("t"), true);
  RunUntil(1060);
  t.SetEnabled(true);
  RunUntil(1100);
  EXPECT_EQ(log, "t@1100 ");
}

// At 1060, the new interval restarts the timer, so the first tick is at 1060 + 200 = 1260. Setting
// 200 again at 1400 leaves it due at 1460 instead of restarting it for 1600.
TEST_F(TimerTest, ANewIntervalRestartsARunningTimer) {
  Timer t(scheduler, 100, Logger("t"), true);
  RunUntil(1060);
  t.SetInterval(200);
  RunUntil(1400);
  EXPECT_EQ(log, "t@1260 ");
  // The same interval again changes nothing.
  t.SetInterval(200);
  RunUntil(1460);
  EXPECT_EQ(log, "t@1260 t@1460 ");
}

TEST_F(TimerTest, SettingTheIntervalOfADisabledTimerDoesNotStartIt) {
  Timer t(scheduler, 100, Logger("t"));
  t.SetInterval(50);
  RunUntil(1200);
  EXPECT_EQ(log, "");
  t.SetEnabled(true);
  RunUntil(1260);
  EXPECT_EQ(log, "t@1250 ");
}

// Only one tick is logged at 1550, even with the repeated FireDue. The next tick is at 1650,
// counted from the late tick, not 1600 from the missed schedule.
TEST_F(TimerTest, ALateTimerFiresOnceAndCountsItsNextTickFromThen) {
  Timer t(scheduler, 100, Logger("t"), true);
  now = 1550;  // five intervals missed
  scheduler.FireDue();
  scheduler.FireDue();
  EXPECT_EQ(log, "t@1550 ");
  RunUntil(1700);
  EXPECT_EQ(log, "t@1550 t@1650 ");
}

// Re-enabled at 1500, the timer waits a full 100 ms until 1600; the 10 ms left at 1090 are not
// kept.
TEST_F(TimerTest, ADisabledTimerKeepsItsIntervalAndStartsAfreshWhenEnabled) {
  Timer t(scheduler, 100, Logger("t"), true);
  RunUntil(1090);
  t.SetEnabled(false);
  EXPECT_EQ(t.Interval(), 100u);
  EXPECT_FALSE(t.Enabled());
  RunUntil(1500);
  EXPECT_EQ(log, "");
  t.SetEnabled(true);
  RunUntil(1650);
  EXPECT_EQ(log, "t@1600 ");
}

TEST_F(TimerTest, HandlersMayStopThemselvesAndStartOthers) {
  Timer second(scheduler, 50, Logger("b"));
  Timer first(scheduler, 100, nullptr, true);
  first.SetHandler([&] {
    Logger("a")();
    first.SetEnabled(false);
    second.SetEnabled(true);
  });
  RunUntil(1300);
  EXPECT_EQ(log, "a@1100 b@1150 b@1200 b@1250 b@1300 ");
}

// The first tick at 1100 disables and re-enables the timer, so the next is due at 1200. The second
// tick sets 300 ms, so the third comes at 1500.
TEST_F(TimerTest, AHandlerMayRetimeAndReEnableItself) {
  Timer t(scheduler, 100, nullptr, true);
  int ticks = 0;
  t.SetHandler([&] {
    Logger("t")();
    if (++ticks == 1) {
      t.SetEnabled(false);
      t.SetEnabled(true);  // restarts from now: due at 1200
    } else {
      t.SetInterval(300);
    }
  });
  RunUntil(1600);
  EXPECT_EQ(log, "t@1100 t@1200 t@1500 ");
}

// b has been due since 1030, yet it fires only once at 1100. Timers fire in the order they were
// created, not in the order they came due.
TEST_F(TimerTest, DueTimersFireOnceEachInCreationOrder) {
  Timer a(scheduler, 100, Logger("a"), true);
  Timer b(scheduler, 30, Logger("b"), true);
  Timer c(scheduler, 100, Logger("c"), true);
  now = 1100;
  scheduler.FireDue();
  EXPECT_EQ(log, "a@1100 b@1100 c@1100 ");
}

// b is enabled at 1100 while a fires, so it counts from 1100 and is not run in the same pass.
TEST_F(TimerTest, ATimerEnabledByAnEarlierHandlerWaitsItsFullInterval) {
  Timer b(scheduler, 10, Logger("b"));
  Timer a(
      scheduler, 100, [&] { b.SetEnabled(true); }, true);
  now = 1100;
  scheduler.FireDue();
  EXPECT_EQ(log, "");
  RunUntil(1110);
  EXPECT_EQ(log, "b@1110 ");
}

// The reassignment destroys the first victim and puts a new one after killer and after. Killer
// then destroys it mid-pass, so its handler must not run.
TEST_F(TimerTest, AHandlerMayDestroyAnotherTimer) {
  auto victim = std::make_unique<Timer>(scheduler, 100, Logger("v"), true);
  Timer killer(
      scheduler, 100, [&] { victim.reset(); }, true);
  Timer after(scheduler, 100, Logger("after"), true);
  // Creation order: victim, killer, after. Make the victim come later by re-creating it.
  victim = std::make_unique<Timer>(scheduler, 100, Logger("v"), true);
  now = 1100;
  scheduler.FireDue();
  EXPECT_EQ(log, "after@1100 ");
}

TEST_F(TimerTest, ZeroIntervalOrNoHandlerNeverFires) {
  Timer zero(scheduler, 0, Logger("z"), true);
  Timer silent(scheduler, 10, nullptr, true);
  // -1 means no timer can fire: a zero interval and a missing handler both count as never due.
  EXPECT_EQ(scheduler.MsUntilNextDue(), -1);
  RunUntil(1100);
  EXPECT_EQ(log, "");
}

TEST_F(TimerTest, ReportsTheWaitUntilTheNextTick) {
  EXPECT_EQ(scheduler.MsUntilNextDue(), -1);
  Timer a(scheduler, 100, Logger("a"), true);
  Timer b(scheduler, 40, Logger("b"), true);
  Timer off(scheduler, 5, Logger("off"));
  EXPECT_EQ(scheduler.MsUntilNextDue(), 40);
  now = 1070;
  // b was due at 1040, so the wait stays at 0 instead of going negative. The disabled off timer is
  // never counted.
  EXPECT_EQ(scheduler.MsUntilNextDue(), 0);  // b is late
}

TEST_F(TimerTest, WorksAcrossTheClockWrapping) {
  now = 0xFFFFFFF0u;
  Timer t(scheduler, 100, Logger("t"), true);
  for (int i = 0; i < 100; ++i) {
    ++now;
    scheduler.FireDue();
  }
  // 0xFFFFFFF0 + 100 wraps to 84, and the timer fires there, not at a value near the top of the
  // range.
  EXPECT_EQ(log, "t@84 ");
}

TEST(TimerLifetimeTest, ATimerMayOutliveItsScheduler) {
  std::uint32_t now = 0;
  auto scheduler = std::make_unique<engine::TimerScheduler>([&] { return now; });
  Timer t(
      *scheduler, 10, [] {}, true);
  // The timer is enabled and disabled after its scheduler is gone. The test passes if neither call
  // crashes.
  scheduler.reset();
  t.SetEnabled(false);
  t.SetEnabled(true);
  SUCCEED();
}

}  // namespace
