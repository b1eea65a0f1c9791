#pragma once
// Keys already held when the window takes the focus: the display reports them as pressed right
// after the focus arrives. Pressed for another window (the Enter that chose START GAME in the
// start window, say), they do nothing in the game until released.
//
// A key-down counts as held from elsewhere when both hold:
//   1. it comes straight after the focus arrived, or straight after another key-down held from
//      elsewhere (any other event in between ends the run), and
//   2. it is not a repeat and its time stamp is at most HeldAtFocusMs after the focus arrived.
// The key then stays held from elsewhere until its key-up; every repeat of it is ignored too.
#include <array>
#include <cstdint>

namespace engine {

class FocusKeyFilter {
 public:
  static constexpr std::uint32_t HeldAtFocusMs = 50;
  static constexpr int KeyCount = 512;  // scan codes 0..511; others always act

  // Each event the window receives goes to exactly one of these, in order.
  void FocusGained(std::uint32_t timestamp);
  // Whether the key-down acts in the game.
  bool KeyDown(int scancode, std::uint32_t timestamp, bool repeat);
  void KeyUp(int scancode);
  void OtherEvent();

 private:
  std::array<bool, KeyCount> heldFromElsewhere_{};
  bool focusJustGained_ = false;
  std::uint32_t focusGainedAt_ = 0;
};

}  // namespace engine
