// The board cursor: the arrow keys, Enter and Space play a game as the mouse does. The cursor is
// HoveredCell; moving it places the pointer picture on its slot, so hover, selection and marks
// look as with the mouse.
#include <algorithm>
#include <optional>

#include "BoardCursor.h"
#include "Didada.h"
#include "Rules.h"
#include "UnitJoy.h"

namespace reefwar {

namespace {

std::optional<CursorMove> CursorMoveOfKey(int key) {
  switch (key) {
    case engine::vk::Left:
      return CursorMove::Left;
    case engine::vk::Right:
      return CursorMove::Right;
    case engine::vk::Up:
      return CursorMove::Up;
    case engine::vk::Down:
      return CursorMove::Down;
    default:
      return std::nullopt;
  }
}

// The pointer picture's place on a slot: the middle of the slot's hit box.
constexpr std::int32_t PointerInSlotX = 25;
constexpr std::int32_t PointerInSlotY = 20;

}  // namespace

bool TForm1::BoardTakesKeys() const {
  // The holds that keep mouse clicks waiting, read live: a move made in this frame has started
  // the capture delay before the next tick takes its snapshot.
  const int turn = play.turn;
  return phase.GameInProgress && !phase.MenuShown && !Pacing().InputHeld() &&
         play.LevelResult == ResultUndecided && turn >= 1 && turn <= PlayerCountMax &&
         !play.isComputer[turn];
}

void TForm1::BoardKey(int key) {
  if (key == engine::vk::Delete) {
    ClearBoardSelection();  // lets go of the selected creature
    return;
  }
  const std::optional<CursorMove> move = CursorMoveOfKey(key);
  const bool click = key == engine::vk::Return || key == engine::vk::Space;
  if ((!move && !click) || !BoardTakesKeys()) return;
  cursor.keysDriving = true;
  // The first key of a turn only shows where the cursor starts.
  if (cursor.placedInTurn != play.turnSerial || play.HoveredCell.IsNone()) {
    PlaceBoardCursor(FirstCellHolding(play.board, CreatureCodeOf(play.turn)));
    return;
  }
  if (click) {
    play.ClickPending = true;  // taken by the next tick at HoveredCell, as a mouse click
    return;
  }
  // The tick takes a click where the cursor is then: an arrow right behind Enter, in the same
  // frame, would move the click; it is dropped instead.
  if (play.ClickPending) return;
  PlaceBoardCursor(
      BoardCursorStep(play.board, play.HoveredCell, *move, settings.SIZEX, settings.SIZEY));
}

void TForm1::PlaceBoardCursor(CellPos cell) {
  if (cell.IsNone()) return;
  // The pointer picture goes where a mouse would point at the slot; a spacing from an edited
  // settings file may put the slot off the screen, where no mouse can be.
  const std::int64_t x =
      std::int64_t(CellScreenX(cell.col, cell.row, settings.SIZEX)) + PointerInSlotX;
  const std::int64_t y =
      std::int64_t(CellScreenY(cell.col, cell.row, settings.SIZEY)) + PointerInSlotY;
  pointerX = std::int32_t(std::clamp<std::int64_t>(x, 0, engine::ScreenWidth - 1));
  pointerY = std::int32_t(std::clamp<std::int64_t>(y, 0, engine::ScreenHeight - 1));
  // The board steps of a pointer move, with the cell known instead of hit-tested.
  if (play.MoveSource.IsNone()) effaceselection(play.board);
  ForEachCell([&](int c, int r) { play.HoverGrid[c][r] = 0; });
  play.HoveredCell = cell;
  if (At(play.board, cell) != CellNone) At(play.HoverGrid, cell) = 1;
  cursor.placedInTurn = play.turnSerial;
}

void TForm1::CursorToTurnStart() {
  if (!cursor.keysDriving || cursor.placedInTurn == play.turnSerial || !BoardTakesKeys()) return;
  PlaceBoardCursor(FirstCellHolding(play.board, CreatureCodeOf(play.turn)));
}

}  // namespace reefwar
