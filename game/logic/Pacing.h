#pragma once
// The game's pacing timers and what each holds back. The game window reads them live from its
// timers in one place (TForm1::Pacing); the rules tick keeps a snapshot from its start
// (PlayState::InputHeld) for the steps of the frame that must see the value the tick began with.

struct PacingHolds {
  bool capture = false;        // captured creatures still changing colour
  bool computerDelay = false;  // a computer's move waiting for its delay to end
  bool celebration = false;    // the end-of-level celebration
  bool demoClock = false;      // the demo's run or pause, or the wait after a decided level

  // A move is under way: the next turn waits for it, and the hover mark is not drawn.
  bool MoveUnderWay() const { return capture || computerDelay; }
  // The players' clicks, keys and the pointer's hover test wait.
  bool InputHeld() const { return MoveUnderWay() || celebration || demoClock; }
};
