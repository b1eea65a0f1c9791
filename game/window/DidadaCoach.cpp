// The coach of a free or user-level game: H shows the move MASTER would make, Backspace or Ctrl+Z
// takes the game back to the start of the previous human turn. Neither works in a challenge (its
// best list stays earned) or in the demo.
#include "Catalogue.h"
#include "Didada.h"
#include "Rules.h"

namespace reefwar {

namespace {
constexpr int KeyH = 72, KeyZ = 90;

TurnStart TurnStartOf(const PlayState& play, std::uint32_t moves) {
  TurnStart s{play.board, play.turn, moves};
  effaceselection(s.board);
  return s;
}
}  // namespace

bool TForm1::CoachAvailable() const {
  // A table played over the network has no undo or hint: its host's table decides every move.
  return phase.GameInProgress && !phase.DemoRunning && !phase.MenuShown &&
         play.ChallengeLevel == 0 && play.LevelResult == ResultUndecided &&
         online.role == OnlineRole::None;
}

bool TForm1::HumanTurnStarted() const {
  return !Pacing().InputHeld() && play.turn >= 1 && play.turn <= PlayerCountMax &&
         !play.isComputer[play.turn];
}

void TForm1::CoachKey(int key) {
  if (!CoachAvailable()) return;
  if (key == KeyH) {
    HintKey();
  } else if (key == engine::vk::Back || (key == KeyZ && engine.IsKeyDown(engine::vk::Control))) {
    UndoKey();
  }
}

void TForm1::HintKey() {
  if (!HumanTurnStarted()) return;
  // A second H hides the hint, giving back the selection it replaced, or drops one still being
  // worked out.
  if (!coach.hintTarget.IsNone()) {
    RestoreSelectionBeforeHint();
    ClearHint();
    return;
  }
  if (coach.hintSearch.StartedNotTaken()) {
    ClearHint();
    return;
  }
  coach.hintTurn = play.turn;
  Board copy = play.board;
  effaceselection(copy);
  coach.hintSearch.Start(copy, CreatureCodeOf(play.turn), play.playersInGame);
}

void TForm1::RestoreSelectionBeforeHint() {
  play.SelectedCell = coach.selectedBeforeHint;
  play.MoveSource = coach.moveSourceBeforeHint;
  effaceselection(play.board);
  if (!play.MoveSource.IsNone()) MarkTargets(play.board, play.MoveSource);
}

void TForm1::ClearHint() {
  coach.hintSearch.Cancel();
  coach.hintTarget = {};
}

void TForm1::UndoKey() {
  const std::optional<TurnStart> back =
      coach.undo.StepBack(TurnStartOf(play, std::uint32_t(keep.kept.record.moves.size())));
  if (!back) return;
  ClearHint();
  masterSearch.Cancel();
  play.board = back->board;
  play.turn = back->turn;
  KeepUndo(back->moves);
  play.SelectedCell = {};
  play.MoveSource = {};
  play.computerMove = {};
  // A human turn starts with no move under way and no computer waiting to move.
  TimerCapture.SetEnabled(false);
  TimerOrdiAction.SetEnabled(false);
}

void TForm1::CoachTick() {
  if (!CoachAvailable()) return;
  if (HumanTurnStarted())
    coach.undo.Record(TurnStartOf(play, std::uint32_t(keep.kept.record.moves.size())));
  // The hint lasts while its player has not moved.
  if (play.turn != coach.hintTurn || TimerCapture.Enabled()) ClearHint();
  if (coach.hintSearch.Ready()) {
    const ComputerMove m = coach.hintSearch.Take();
    if (m.kind == MoveClone || m.kind == MoveJump) {
      coach.selectedBeforeHint = play.SelectedCell;
      coach.moveSourceBeforeHint = play.MoveSource;
      // The suggested creature is selected as a click selects it.
      play.SelectedCell = m.source;
      effaceselection(play.board);
      MarkTargets(play.board, m.source);
      play.MoveSource = m.source;
      coach.hintTarget = m.target;
      // A player on the keys finds the cursor on the target: Enter plays the hint.
      if (cursor.keysDriving) PlaceBoardCursor(m.target);
    }
  }
}

}  // namespace reefwar
