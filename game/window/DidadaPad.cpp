// Gamepads: their buttons act as the keys of the same meaning (arrows, Enter, Esc), in the menus
// and on the board; B on the board lets go of the selection, as Delete does.
#include "Didada.h"
#include "Rules.h"

namespace reefwar {

void TForm1::ClearBoardSelection() {
  if (!BoardTakesKeys()) return;
  ClearHint();  // letting go is the player's own choice
  play.SelectedCell = {};
  play.MoveSource = {};
  effaceselection(play.board);
}

void TForm1::PadKey(int key) {
  struct Release {
    int& key;
    ~Release() { key = 0; }
  } release{padKeyDown};
  padKeyDown = key;
  trouve(key);
}

void TForm1::OnPadButton(engine::PadButton button) {
  switch (button) {
    case engine::PadButton::Up:
      PadKey(engine::vk::Up);
      break;
    case engine::PadButton::Down:
      PadKey(engine::vk::Down);
      break;
    case engine::PadButton::Left:
      PadKey(engine::vk::Left);
      break;
    case engine::PadButton::Right:
      PadKey(engine::vk::Right);
      break;
    case engine::PadButton::A:
      PadKey(engine::vk::Return);
      break;
    case engine::PadButton::Start:
      PadKey(engine::vk::Escape);
      break;
    case engine::PadButton::B:
      // On the board B lets go of the selection; elsewhere it goes back as Esc does.
      if (phase.GameInProgress && !phase.MenuShown) {
        ClearBoardSelection();
      } else {
        PadKey(engine::vk::Escape);
      }
      break;
  }
}

}  // namespace reefwar
