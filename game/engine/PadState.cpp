/*
 * Turns raw pad events into what the game receives: A, B and Start pass through on press, while
 * the D-pad buttons and the left stick feed one combined direction that is sent when it changes
 * and repeated by polling Repeat, with NextRepeatAt telling when.
 */
#include "PadState.h"

#include <cstdlib>

namespace engine {

namespace {

bool IsDirection(PadButton b) {
  return b == PadButton::Up || b == PadButton::Down || b == PadButton::Left ||
         b == PadButton::Right;
}

constexpr PadButton DpadOrder[4] = {PadButton::Up, PadButton::Down, PadButton::Left,
                                    PadButton::Right};

int DpadIndex(PadButton b) {
  for (int i = 0; i < 4; ++i) {
    if (DpadOrder[i] == b) return i;
  }
  // Reached only for A, B or Start, which the callers here never pass.
  return 0;
}

}  // namespace

std::optional<PadButton> StickDirection(int x, int y) {
  const int ax = std::abs(x);
  const int ay = std::abs(y);
  if (ax <= PadStickThreshold && ay <= PadStickThreshold) return std::nullopt;
  // Ties go to the vertical axis: StickDirection(20000, -20000) gives Up.
  if (ax > ay) return x < 0 ? PadButton::Left : PadButton::Right;
  return y < 0 ? PadButton::Up : PadButton::Down;
}

std::optional<PadButton> PadState::Button(PadButton button, bool down, std::uint32_t now) {
  if (!IsDirection(button)) {
    if (down) return button;
    return std::nullopt;
  }
  dpad_[DpadIndex(button)] = down;
  if (down) lastDpad_ = button;
  return Update(now);
}

std::optional<PadButton> PadState::Stick(int x, int y, std::uint32_t now) {
  stick_ = StickDirection(x, y);
  return Update(now);
}

std::optional<PadButton> PadState::Update(std::uint32_t now) {
  // The D-pad before the stick; of two D-pad directions held, the one pressed last.
  std::optional<PadButton> direction;
  if (lastDpad_ && dpad_[DpadIndex(*lastDpad_)]) {
    direction = lastDpad_;
  } else {
    for (int i = 0; i < 4 && !direction; ++i) {
      if (dpad_[i]) direction = DpadOrder[i];
    }
  }
  if (!direction) direction = stick_;
  // An unchanged direction sends nothing and keeps its repeat schedule; a return to centre clears
  // held_ and also sends nothing.
  if (direction == held_) return std::nullopt;
  held_ = direction;
  nextRepeat_ = now + PadRepeatDelayMs;
  return direction;
}

std::optional<PadButton> PadState::Repeat(std::uint32_t now) {
  // The signed difference keeps the due test right across the wrap of the 32-bit clock.
  if (!held_ || std::int32_t(now - nextRepeat_) < 0) return std::nullopt;
  // From now, not from when it was due: a late call sends one repeat, not a burst.
  nextRepeat_ = now + PadRepeatIntervalMs;
  return held_;
}

std::optional<std::uint32_t> PadState::NextRepeatAt() const {
  if (!held_) return std::nullopt;
  return nextRepeat_;
}

}  // namespace engine
