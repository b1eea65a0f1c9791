#pragma once
// One gamepad as the game sees it: A, B and Start sent when pressed, and one direction from the
// D-pad or the left stick, sent when it is pushed and repeated while it is held. No SDL here: the
// SDL backend feeds it the pad's events, tests feed it by hand.
#include <array>
#include <cstdint>
#include <optional>

#include "Engine.h"

namespace engine {

// A held direction is sent again after PadRepeatDelayMs, then every PadRepeatIntervalMs: slow
// enough to stop on the slot or row wanted, quick enough to cross the board.
constexpr std::uint32_t PadRepeatDelayMs = 400;
constexpr std::uint32_t PadRepeatIntervalMs = 120;
// The stick counts as pushed beyond half way, so a stick resting off centre sends nothing.
constexpr int PadStickThreshold = 16384;

// The direction of the left stick (axes -32768..32767, y grows downwards): the axis pushed
// further decides; none while neither is beyond the threshold.
std::optional<PadButton> StickDirection(int x, int y);

class PadState {
 public:
  // Each returns what to send now, if anything. `button` is any PadButton: a D-pad direction
  // or A, B, Start.
  std::optional<PadButton> Button(PadButton button, bool down, std::uint32_t now);
  std::optional<PadButton> Stick(int x, int y, std::uint32_t now);
  // The held direction once its repeat is due.
  std::optional<PadButton> Repeat(std::uint32_t now);
  // When the next repeat is due; none while no direction is held.
  std::optional<std::uint32_t> NextRepeatAt() const;
  // Forgets what is held: the window lost the focus, and the releases may never arrive.
  void ReleaseAll() { *this = PadState{}; }

 private:
  std::optional<PadButton> Update(std::uint32_t now);
  std::array<bool, 4> dpad_{};         // Up, Down, Left, Right held
  std::optional<PadButton> lastDpad_;  // the D-pad direction pressed last
  std::optional<PadButton> stick_;     // where the stick points
  std::optional<PadButton> held_;      // the direction sent, repeating
  std::uint32_t nextRepeat_ = 0;
};

}  // namespace engine
