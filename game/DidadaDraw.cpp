// The game tick's drawing: the board scan that also counts the creatures, the demo notice, the
// overlays of a player's game, and the 300 ms blink.
#include "Catalogue.h"
#include "Didada.h"
#include "UnitJoy.h"

namespace {

// The old colour's image of a creature waiting to change colour; 0 for any other code.
int CapturedImage(std::uint8_t code) {
  // Each of the six colour-change codes maps to the creature image of its first colour. For
  // example, CellPurpleToBlue gives Creature[2], the same index the purple player's creatures use.
  switch (code) {
    case CellRedToPurple:
    case CellRedToBlue:
      return image::Creature[1];
    case CellPurpleToRed:
    case CellPurpleToBlue:
      return image::Creature[2];
    case CellBlueToPurple:
    case CellBlueToRed:
      return image::Creature[3];
    default:
      return 0;
  }
}

// These are the x positions of one player's score panel: the human or computer icon, the creature
// count and the panel background. Index 0 is never read, because players are numbered 1 to 3.
struct PanelPlace {
  int iconX, countX, panelX;
};
constexpr PanelPlace Panels[4] = {{0, 0, 0}, {120, 10, 0}, {257, 350, 245}, {600, 490, 480}};
// This is the x of the current player's name at y 440, indexed by player like Panels.
constexpr int NameX[4] = {0, -7, 230, 470};

}  // namespace

// The order matters. DrawBoardAndCount adds to CreatureCount, and DrawGameOverlays then reads
// those counts to choose which names and panels to show.
void TForm1::jeuencours() {
  DrawBoardAndCount();
  // The notice is drawn only while BlinkPhase is false, so it flashes at the 300 ms blink rate.
  if (phase.DemoRunning && !blink.BlinkPhase && !phase.OptionsShown) {
    Affichetexte(210, 400, "DEMO MODE");
  }
  if (phase.GameInProgress && !phase.DemoRunning) DrawGameOverlays();
  RulesTick();
}

void TForm1::DrawBoardAndCount() {
  // The hover highlight is hidden while a computer move waits, while the capture delay runs, or
  // during the demo.
  const bool hoverAllowed =
      !TimerOrdiAction.Enabled() && !TimerCapture.Enabled() && !phase.DemoRunning;
  for (int r = 1; r <= BoardSide; ++r) {
    for (int c = 1; c <= BoardSide; ++c) {
      const int x = CellScreenX(c, r, settings.SIZEX);
      const int y = CellScreenY(c, r, settings.SIZEY);
      const std::uint8_t code = play.board[c][r];
      // This test relies on the order of the cell codes: every code from CellPurpleToRed upward
      // also gets an empty slot drawn under it.
      if (code == CellEmpty || IsCreature(code) || code >= CellPurpleToRed) {
        engine.Draw(x, y, image::Slot, true);
      }
      if (play.HoverGrid[c][r] == 1 && hoverAllowed) engine.Draw(x, y, image::HoveredSlot, true);
      if (code == CellCloneTarget) engine.Draw(x, y, image::CloneMark, true);
      if (code == CellJumpTarget) engine.Draw(x, y, image::JumpMark, true);
      // Each creature is counted and drawn 15 px above its cell. When Bounce[p] is above 1, a
      // further random lift from engine.Random is added.
      if (const int p = PlayerOf(code); p != 0) {
        ++play.CreatureCount[p];
        const int bounce = play.Bounce[p] > 1 ? engine.Random(play.Bounce[p]) : 0;
        const bool selected = play.SelectedCell == CellPos{std::uint8_t(c), std::uint8_t(r)};
        // The selected creature is drawn only while BlinkPhase is true, so it blinks; the others
        // always show.
        if (!selected || blink.BlinkPhase) {
          engine.Draw(x, y - 15 - bounce, image::Creature[p], true);
        }
      }
      // A creature changing colour shows its old colour 23 px above the cell.
      if (const int image = CapturedImage(code); image != 0) engine.Draw(x, y - 23, image, true);
    }
  }
}

void TForm1::DrawGameOverlays() {
  engine.Draw(pointerX, pointerY, image::Pointer, true);

  // No level heading is drawn while the menu is shown. Game types 1 and 2 show levelNumber, type 3
  // shows ChallengeLevel, and any other type shows nothing.
  if (!phase.MenuShown) {
    switch (settings.options.gameType) {
      case 2:
        Affichetexte(150, 4, "USER LEVEL " + std::to_string(play.levelNumber));
        break;
      case 3:
        Affichetexte(200, 4, "LEVEL " + std::to_string(play.ChallengeLevel));
        break;
      case 1:
        Affichetexte(200, 4, "LEVEL " + std::to_string(play.levelNumber));
        break;
      default:
        break;
    }
  }

  const int turn = play.turn;
  if (turn >= 1 && turn <= 3 && play.CreatureCount[turn] > 0) {
    Affichetexte(NameX[turn], 440, PlayerNameShown(turn));
  }

  for (int p = 1; p <= 3; ++p) {
    if (play.CreatureCount[p] == 0) continue;
    // The third panel appears only when three players are in the game, even if player 3 has
    // creatures on the board.
    if (p == 3 && play.playersInGame != 3) continue;
    engine.Draw(Panels[p].iconX, 390, play.isComputer[p] ? image::ComputerIcon : image::HumanIcon,
                true);
    Affichenombre(Panels[p].countX, 390, play.CreatureCount[p]);
    engine.Draw(Panels[p].panelX, 365, image::ScorePanel[p], true);
  }
}

std::string TForm1::PlayerNameShown(int player) const {
  // Names typed in the game have at most 7 characters, exactly what fits at the blue player's
  // place; a longer one from an edited settings file is cut there.
  const std::string& name = settings.playerName[player];
  return name.size() > PlayerNameMax ? name.substr(0, PlayerNameMax) : name;
}

void TForm1::TimerClignoteTimer() {
  // RampStep climbs by 10 on each 300 ms tick. Starting from 0, it passes 155 at 160 on the 16th
  // tick (4.8 s), which advances RampColour and restarts the step at 0. RampColour cycles through
  // 1 to 3.
  blink.RampStep += 10;
  if (blink.RampStep > 155) {
    ++blink.RampColour;
    blink.RampStep = 0;
  }
  if (blink.RampColour > 3) blink.RampColour = 1;
  blink.BlinkPhase = !blink.BlinkPhase;
}
