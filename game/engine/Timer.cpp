#include "Timer.h"

#include <algorithm>

namespace engine {

namespace {

// Signed distance on the wrapping millisecond clock.
std::int32_t Until(std::uint32_t due, std::uint32_t now) {
  return std::int32_t(due - now);
}

}  // namespace

Timer::Timer(TimerScheduler& scheduler, std::uint32_t intervalMs, std::function<void()> handler,
             bool enabled)
    : scheduler_(&scheduler), interval_(intervalMs), handler_(std::move(handler)) {
  scheduler.timers_.push_back(this);
  SetEnabled(enabled);
}

Timer::~Timer() {
  if (scheduler_) std::erase(scheduler_->timers_, this);
}

void Timer::Restart() {
  if (scheduler_) due_ = scheduler_->Now() + interval_;
}

void Timer::SetEnabled(bool enabled) {
  if (enabled && !enabled_) Restart();
  enabled_ = enabled;
}

void Timer::SetInterval(std::uint32_t intervalMs) {
  if (intervalMs == interval_) return;
  interval_ = intervalMs;
  if (enabled_) Restart();
}

TimerScheduler::~TimerScheduler() {
  for (Timer* timer : timers_) timer->scheduler_ = nullptr;
}

void TimerScheduler::FireDue() {
  // Handlers may create or destroy timers, so walk a copy and skip the ones that are gone.
  const std::vector<Timer*> snapshot = timers_;
  for (Timer* timer : snapshot) {
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) continue;
    if (!timer->enabled_ || timer->interval_ == 0 || !timer->handler_) continue;
    const std::uint32_t now = Now();
    if (Until(timer->due_, now) > 0) continue;
    // The next tick counts from now: a late timer fires once, not once per missed interval.
    timer->due_ = now + timer->interval_;
    // Copy: the handler may replace itself.
    const std::function<void()> handler = timer->handler_;
    if (invoker_) {
      invoker_(handler);
    } else {
      handler();
    }
  }
}

std::int64_t TimerScheduler::MsUntilNextDue() const {
  std::int64_t best = -1;
  const std::uint32_t now = Now();
  for (const Timer* timer : timers_) {
    if (!timer->enabled_ || timer->interval_ == 0 || !timer->handler_) continue;
    const std::int64_t wait = std::max<std::int32_t>(Until(timer->due_, now), 0);
    if (best < 0 || wait < best) best = wait;
  }
  return best;
}

}  // namespace engine
