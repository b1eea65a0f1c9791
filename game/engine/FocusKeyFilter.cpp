/*
 * Remembers, per scan code, the keys already held when the window gained the focus, so that their
 * downs and repeats are swallowed until each key's up; any non-key event ends the run of such
 * downs.
 */
#include "FocusKeyFilter.h"

#include <utility>

namespace engine {

namespace {
bool InRange(int scancode) {
  return scancode >= 0 && scancode < FocusKeyFilter::KeyCount;
}
}  // namespace

void FocusKeyFilter::FocusGained(std::uint32_t timestamp) {
  focusJustGained_ = true;
  focusGainedAt_ = timestamp;
}

bool FocusKeyFilter::KeyDown(int scancode, std::uint32_t timestamp, bool repeat) {
  const bool afterFocusGained = std::exchange(focusJustGained_, false);
  if (!InRange(scancode)) return true;
  bool& elsewhere = heldFromElsewhere_[scancode];
  if (afterFocusGained && !repeat && timestamp - focusGainedAt_ <= HeldAtFocusMs) elsewhere = true;
  if (!elsewhere) return true;
  // Restored only for a swallowed down, so the next held key may still join the run.
  focusJustGained_ = afterFocusGained;  // more keys held may follow
  return false;
}

void FocusKeyFilter::KeyUp(int scancode) {
  focusJustGained_ = false;
  if (InRange(scancode)) heldFromElsewhere_[scancode] = false;
}

void FocusKeyFilter::OtherEvent() {
  focusJustGained_ = false;
}

}  // namespace engine
