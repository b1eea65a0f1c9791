// The computer players: the choice at their turn and the move a second later.
#include "Computer.h"
#include "Didada.h"
#include "Rules.h"

void TForm1::ordinateurreflechis(std::uint8_t colour) {
  play.computerMove = {};
  effaceselection(play.board);
  play.computerMove = ChooseComputerMove(play.board, colour, play.difficulty);
  // The creature about to move blinks while the move waits.
  play.SelectedCell = play.computerMove.source;
  play.moverColour = colour;
  TimerOrdiAction.SetEnabled(true);
}

void TForm1::TimerOrdiActionTimer() {
  const ComputerMove& m = play.computerMove;
  // A player without a move has already passed; its delay only ends here.
  if (m.kind == MoveClone || m.kind == MoveJump) {
    ExecuteMove(play.moverColour, m.source, m.target, m.kind == MoveJump, false);
  }
  TimerOrdiAction.SetEnabled(false);
}
