// The game tick's drawing: the board scan that also counts the creatures, the demo notice, the
// overlays of a player's game, and the 300 ms blink.
#include "BitmapFont.h"
#include "Catalogue.h"
#include "CursorMark.h"
#include "Didada.h"
#include "Marks.h"
#include "Rules.h"
#include "UnitJoy.h"

namespace reefwar {

namespace {

// The old colour's player of a creature waiting to change colour; 0 for any other code.
int CapturedPlayer(std::uint8_t code) {
  switch (code) {
    case CellRedToPurple:
    case CellRedToBlue:
      return 1;
    case CellPurpleToRed:
    case CellPurpleToBlue:
      return 2;
    case CellBlueToPurple:
    case CellBlueToRed:
      return 3;
    default:
      return 0;
  }
}

struct PanelPlace {
  int iconX, countX, panelX;
};
constexpr PanelPlace Panels[4] = {{0, 0, 0}, {120, 10, 0}, {257, 350, 245}, {600, 490, 480}};
constexpr int NameX[4] = {0, -7, 230, 470};

// Board positions come from the spacing settings, which an edited settings file can make huge; a
// picture wholly off the screen is simply not drawn, so no position arithmetic can overflow.
void DrawTransparent(engine::Engine& engine, std::int64_t x, std::int64_t y, int image) {
  constexpr std::int64_t Margin = 1000;  // larger than any catalogue image
  if (x < -Margin || y < -Margin || x > engine::ScreenWidth || y > engine::ScreenHeight) return;
  engine.Draw(static_cast<int>(x), static_cast<int>(y), image, true);
}

}  // namespace

void TForm1::jeuencours() {
  DrawBoardAndCount();
  DrawCursorMark();
  if (phase.DemoRunning && !blink.BlinkPhase && !phase.OptionsShown) {
    Affichetexte(210, 400, "DEMO MODE");
  }
  if (phase.GameInProgress && !phase.DemoRunning) DrawGameOverlays();
  if (replay.active) {
    ReplayTick();
    return;
  }
  RulesTick();
}

void TForm1::DrawBoardAndCount() {
  const bool hoverAllowed = !Pacing().MoveUnderWay() && !phase.DemoRunning;
  const bool hintBlinks = !coach.hintTarget.IsNone() && blink.BlinkPhase && CoachAvailable();
  for (int r = 1; r <= BoardSide; ++r) {
    for (int c = 1; c <= BoardSide; ++c) {
      const std::int64_t x = CellScreenX(c, r, settings.SIZEX);
      const std::int64_t y = CellScreenY(c, r, settings.SIZEY);
      const std::uint8_t code = play.board[c][r];
      if (code == CellEmpty || IsCreature(code) || code >= CellPurpleToRed) {
        DrawTransparent(engine, x, y, image::Slot);
      }
      // The mark may be left from the pointer's last move over another level's board.
      if (play.HoverGrid[c][r] == 1 && hoverAllowed && code != CellNone)
        DrawTransparent(engine, x, y, image::HoveredSlot);
      if (hintBlinks && coach.hintTarget == CellPos{std::uint8_t(c), std::uint8_t(r)}) {
        DrawHintSlot(x, y, code);
      } else if (code == CellCloneTarget) {
        DrawTransparent(engine, x, y, image::CloneMark);
      } else if (code == CellJumpTarget) {
        DrawTransparent(engine, x, y, image::JumpMark);
      }
      if (const int p = PlayerOf(code); p != 0) {
        ++play.CreatureCount[p];
        const int bounce = play.Bounce[p] > 1 ? engine.Random(play.Bounce[p]) : 0;
        const bool selected = play.SelectedCell == CellPos{std::uint8_t(c), std::uint8_t(r)};
        if (!selected || blink.BlinkPhase) {
          DrawTransparent(engine, x, y - 15 - bounce, CreatureImage(p, settings.marks));
        }
      }
      if (const int old = CapturedPlayer(code); old != 0)
        DrawTransparent(engine, x, y - 23, CreatureImage(old, settings.marks));
    }
  }
}

void TForm1::DrawHintSlot(std::int64_t x, std::int64_t y, std::uint8_t code) {
  DrawTransparent(engine, x, y, image::HoveredSlot);
  if (code != CellJumpTarget) return;
  // The yellow outline of a jump target: what its picture adds to the plain slot.
  if (jumpRim.Empty()) {
    const engine::Surface& mark = engine.Image(image::JumpMark);
    const engine::Surface& slot = engine.Image(image::Slot);
    if (mark.Width() != slot.Width() || mark.Height() != slot.Height()) return;
    jumpRim = engine::PixelsThatDiffer(mark, slot);
  }
  if (x < -jumpRim.Width() || y < -jumpRim.Height() || x > engine::ScreenWidth ||
      y > engine::ScreenHeight) {
    return;
  }
  engine::Draw(engine.BackSurface(), int(x), int(y), jumpRim, true);
}

void TForm1::DrawCursorMark() {
  if (!cursor.keysDriving || !phase.GameInProgress || phase.DemoRunning || phase.MenuShown ||
      play.LevelResult != ResultUndecided) {
    return;
  }
  const int turn = play.turn;
  if (turn < 1 || turn > PlayerCountMax || play.isComputer[turn]) return;
  const CellPos at = play.HoveredCell;
  if (!InBoard(at.col, at.row) || At(play.board, at) == CellNone) return;
  const std::int64_t x = CellScreenX(at.col, at.row, settings.SIZEX);
  const std::int64_t y = CellScreenY(at.col, at.row, settings.SIZEY);
  if (x < -CursorRight || y < -CursorBottom || x > engine::ScreenWidth ||
      y > engine::ScreenHeight) {
    return;
  }
  // White with a black shadow, so that it shows on light slots and dark creatures alike.
  const std::uint8_t white = engine::NearestColour(engine.GetPalette(), {255, 255, 255});
  const std::uint8_t black = engine::NearestColour(engine.GetPalette(), {0, 0, 0});
  for (const auto& [colour, shift] : {std::pair{black, 1}, std::pair{white, 0}}) {
    for (const MarkBar& b : CursorMarkBars()) {
      engine::FillRect(engine.BackSurface(),
                       {int(x) + b.left + shift, int(y) + b.top + shift, int(x) + b.right + shift,
                        int(y) + b.bottom + shift},
                       colour);
    }
  }
}

void TForm1::DrawPassNotice() {
  const int p = passNotice.player;
  if (p == 0 || passNotice.turnSerial != play.turnSerial || play.LevelResult != ResultUndecided ||
      engine.Now() - passNotice.shownFrom >= PassNoticeMs) {
    return;
  }
  const std::string line = PlayerNameShown(p) + " CANNOT MOVE";
  // Centred: the bitmap font's glyphs start one advance after x.
  const std::int32_t x =
      (engine::ScreenWidth - GlyphWidth * std::int32_t(line.size())) / 2 - GlyphWidth;
  Affichetexte(x, PassNoticeY, line);
}

void TForm1::DrawGameOverlays() {
  engine.Draw(pointerX, pointerY, image::Pointer, true);

  if (!phase.MenuShown) {
    // A joined table's game is the host's, whatever this machine's options say.
    switch (online.role == OnlineRole::Joined ? online.gameType : settings.options.gameType) {
      case GameTypeUserLevel:
        Affichetexte(150, 4, "USER LEVEL " + std::to_string(play.levelNumber));
        break;
      case GameTypeChallenge:
        Affichetexte(200, 4, "LEVEL " + std::to_string(play.ChallengeLevel));
        break;
      case GameTypeFree:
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
    if (p == 3 && play.playersInGame != 3) continue;
    // At a network table every seat but this machine's waits for its moves; the icon still says
    // whether a person or a computer plays it.
    const bool computer =
        online.role == OnlineRole::None
            ? play.isComputer[p]
            : online.seats[p].kind == net::SeatKind::Computer || online.seats[p].standIn;
    engine.Draw(Panels[p].iconX, 390, computer ? image::ComputerIcon : image::HumanIcon, true);
    Affichenombre(Panels[p].countX, 390, play.CreatureCount[p]);
    engine.Draw(Panels[p].panelX, 365, ScorePanelImage(p, settings.marks), true);
  }
  DrawPassNotice();
}

std::string TForm1::PlayerNameShown(int player) const {
  // Names typed in the game have at most 7 characters, exactly what fits at the blue player's
  // place; a longer one from an edited settings file is cut there.
  // At a network table the seats' names are the table's (players joining bring their own).
  const bool tableName = online.role != OnlineRole::None && player >= 1 &&
                         player <= PlayerCountMax && !online.seats[player].name.empty();
  const std::string& name = tableName ? online.seats[player].name : settings.playerName[player];
  return name.size() > PlayerNameMax ? name.substr(0, PlayerNameMax) : name;
}

void TForm1::TimerClignoteTimer() {
  blink.RampStep += 10;
  if (blink.RampStep > 155) {
    ++blink.RampColour;
    blink.RampStep = 0;
  }
  if (blink.RampColour > 3) blink.RampColour = 1;
  blink.BlinkPhase = !blink.BlinkPhase;
}

}  // namespace reefwar
