// The computer players: the choice at their turn and the move a second later. MASTER thinks on a
// worker thread during the move delay; the specified strengths choose at once.
#include "Computer.h"
#include "Didada.h"
#include "Rules.h"
#include "Search.h"

namespace reefwar {

void TForm1::ordinateurreflechis(std::uint8_t colour) {
  if (PlayedElsewhere(PlayerOf(colour))) {
    AwaitNetworkMove(colour);
    return;
  }
  play.computerMove = {};
  effaceselection(play.board);
  if (play.difficulty == DifficultyMaster) {
    // The creature to move blinks once the search has found it (TakeFinishedSearch).
    masterSearch.Start(play.board, colour, play.playersInGame);
  } else {
    masterSearch.Cancel();
    play.computerMove = ChooseComputerMove(play.board, colour, play.difficulty);
  }
  // The creature about to move blinks while the move waits.
  play.SelectedCell = play.computerMove.source;
  play.moverColour = colour;
  TimerOrdiAction.SetEnabled(true);
}

ComputerMove TForm1::TakeMasterMove() {
  const ComputerMove m = masterSearch.Take();
  if (m.kind != MoveNone) return m;
  // MASTER finds no move only when there is none, or when its search failed: the computer then
  // plays as EXPERT would, and the game goes on.
  return ChooseComputerMove(play.board, play.moverColour, DifficultyExpert);
}

void TForm1::TakeFinishedSearch() {
  // Only a search whose move delay still runs; a level start or end has dropped the others.
  if (!TimerOrdiAction.Enabled() || !masterSearch.Ready()) return;
  play.computerMove = TakeMasterMove();
  play.SelectedCell = play.computerMove.source;
}

void TForm1::TimerOrdiActionTimer() {
  // A search not finished by now is waited for: its move is due.
  if (masterSearch.StartedNotTaken()) {
    play.computerMove = TakeMasterMove();
    play.SelectedCell = {};
  }
  const ComputerMove& m = play.computerMove;
  // A player without a move has already passed; its delay only ends here.
  if (m.kind == MoveClone || m.kind == MoveJump) {
    ExecuteMove(play.moverColour, m.source, m.target, m.kind == MoveJump, false);
  }
  TimerOrdiAction.SetEnabled(false);
}

}  // namespace reefwar
