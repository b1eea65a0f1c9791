#pragma once
// Window-message style timers driven by a millisecond clock that the host (or a test) pushes in.
//
// Rules: enabling a timer that already runs does not restart its interval; setting a new interval
// restarts it; a timer that is late fires once, never in a burst; a disabled timer keeps its
// interval. A timer with interval 0 or without a handler never fires.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class TimerScheduler;

class Timer {
 public:
  Timer(TimerScheduler& scheduler, std::uint32_t intervalMs, std::function<void()> handler,
        bool enabled = false);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::uint32_t Interval() const { return interval_; }
  // A different interval restarts a running timer; the same interval changes nothing.
  void SetInterval(std::uint32_t intervalMs);
  void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }

 private:
  friend class TimerScheduler;
  void Restart();
  TimerScheduler* scheduler_;  // null once the scheduler is gone
  std::uint32_t interval_;
  std::function<void()> handler_;
  bool enabled_ = false;
  std::uint32_t due_ = 0;  // clock value at which the next tick is due
};

class TimerScheduler {
 public:
  explicit TimerScheduler(std::function<std::uint32_t()> clock) : clock_(std::move(clock)) {}
  ~TimerScheduler();
  TimerScheduler(const TimerScheduler&) = delete;
  TimerScheduler& operator=(const TimerScheduler&) = delete;

  // Fires every timer that is due now, each at most once, in the order they were created.
  // A handler may enable, disable or re-time any timer, its own included.
  void FireDue();
  // Milliseconds until the next enabled timer is due (0 when one is late); -1 when none is enabled.
  std::int64_t MsUntilNextDue() const;
  std::uint32_t Now() const { return clock_(); }
  // Runs each handler through invoker (the engine uses it to end a failing handler with a beep).
  void SetInvoker(std::function<void(const std::function<void()>&)> invoker) {
    invoker_ = std::move(invoker);
  }

 private:
  friend class Timer;
  std::function<std::uint32_t()> clock_;
  std::function<void(const std::function<void()>&)> invoker_;
  std::vector<Timer*> timers_;
};

}  // namespace engine
