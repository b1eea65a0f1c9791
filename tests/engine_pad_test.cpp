// A gamepad's buttons, D-pad and left stick as the game receives them: presses, the direction
// held, and its repeat. Times and expected events are worked out by hand from the delay (400 ms)
// and the interval (120 ms).
#include <gtest/gtest.h>

#include <optional>

#include "engine/PadState.h"

namespace {

using engine::PadButton;
using engine::PadState;

constexpr std::optional<PadButton> None = std::nullopt;

TEST(PadStick, TheAxisPushedFurtherBeyondHalfWayDecides) {
  struct Case {
    int x, y;
    std::optional<PadButton> direction;
  };
  const Case cases[] = {
      {0, 0, None},
      {16384, 0, None},  // half way is not beyond it
      {0, -16384, None},
      {16385, 0, PadButton::Right},
      {-32768, 0, PadButton::Left},
      {0, 32767, PadButton::Down},
      {0, -20000, PadButton::Up},
      {-20000, 10000, PadButton::Left},
      {10000, -20000, PadButton::Up},
      {20000, 20000, PadButton::Down},  // an exact diagonal goes up or down
      {15000, 15000, None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::StickDirection(c.x, c.y), c.direction) << c.x << ", " << c.y;
  }
}

TEST(PadState, ButtonsAreSentWhenPressedOnly) {
  PadState pad;
  for (const PadButton b : {PadButton::A, PadButton::B, PadButton::Start}) {
    EXPECT_EQ(pad.Button(b, true, 100), b);
    EXPECT_EQ(pad.Button(b, false, 150), None);
  }
  EXPECT_FALSE(pad.NextRepeatAt().has_value()) << "buttons do not repeat";
  EXPECT_EQ(pad.Repeat(5000), None);
}

TEST(PadState, AHeldDirectionRepeatsAfterTheDelayThenAtTheInterval) {
  PadState pad;
  EXPECT_EQ(pad.Button(PadButton::Down, true, 1000), PadButton::Down);
  EXPECT_EQ(pad.NextRepeatAt(), 1400u);
  EXPECT_EQ(pad.Repeat(1399), None);
  EXPECT_EQ(pad.Repeat(1400), PadButton::Down);
  EXPECT_EQ(pad.Repeat(1519), None);
  EXPECT_EQ(pad.Repeat(1520), PadButton::Down);
  // A late call sends one repeat, and the next is an interval after it.
  EXPECT_EQ(pad.Repeat(2000), PadButton::Down);
  EXPECT_EQ(pad.Repeat(2001), None);
  EXPECT_EQ(pad.NextRepeatAt(), 2120u);
  EXPECT_EQ(pad.Button(PadButton::Down, false, 2050), None);
  EXPECT_FALSE(pad.NextRepeatAt().has_value());
  EXPECT_EQ(pad.Repeat(3000), None);
}

TEST(PadState, TheDpadComesBeforeTheStickAndTheLastDpadPressBeforeAnEarlierOne) {
  PadState pad;
  EXPECT_EQ(pad.Stick(0, -30000, 0), PadButton::Up);
  EXPECT_EQ(pad.Stick(1000, -31000, 5), None) << "still up: nothing new";
  EXPECT_EQ(pad.Button(PadButton::Down, true, 10), PadButton::Down);
  EXPECT_EQ(pad.Button(PadButton::Right, true, 20), PadButton::Right);
  EXPECT_EQ(pad.Button(PadButton::Right, false, 30), PadButton::Down);
  EXPECT_EQ(pad.NextRepeatAt(), 430u) << "a new direction starts its own delay";
  EXPECT_EQ(pad.Button(PadButton::Down, false, 40), PadButton::Up) << "the stick again";
  EXPECT_EQ(pad.Stick(0, 0, 50), None);
  EXPECT_FALSE(pad.NextRepeatAt().has_value());
  // Pushed again after letting go: sent again.
  EXPECT_EQ(pad.Stick(0, -30000, 60), PadButton::Up);
}

TEST(PadState, ReleasingAllStopsTheRepeatAndAPushAfterItIsSentAgain) {
  PadState pad;
  EXPECT_EQ(pad.Button(PadButton::Left, true, 0), PadButton::Left);
  pad.ReleaseAll();
  EXPECT_FALSE(pad.NextRepeatAt().has_value());
  EXPECT_EQ(pad.Repeat(1000), None);
  EXPECT_EQ(pad.Button(PadButton::Left, false, 1100), None) << "its late release";
  EXPECT_EQ(pad.Stick(-30000, 0, 1200), PadButton::Left);
}

}  // namespace
