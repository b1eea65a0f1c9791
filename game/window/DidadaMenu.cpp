// The menu layer: the main menu and the options screen, drawn over whatever the frame already
// holds (star field or plain background, a running game or the demo).
#include <algorithm>
#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Didada.h"
#include "Marks.h"
#include "MenuRules.h"
#include "RecordNames.h"
#include "Rules.h"
#include "UnitJoy.h"
#include "UnitNiveaux.h"

namespace reefwar {

namespace {

constexpr int MenuPictureX = 175, MenuPictureY = 90;
constexpr int RowsX = 100;
constexpr int HelpX = 120;
constexpr int PreviewPanelX = 505, PreviewPanelY = 155;
constexpr int PreviewOriginX = 510, PreviewOriginY = 170;

// Key codes the name editor takes: space, digits, letters (and the few codes between).
constexpr int FirstNameKey = 48, LastNameKey = 90;

// The red score panel's 2 x 3 pixel block that every creature of the preview shows.
constexpr engine::Rect PreviewDot{60, 60, 62, 63};

bool WhollyOnScreen(std::int64_t x, std::int64_t y, int width, int height) {
  return x >= 0 && y >= 0 && x + width <= engine::ScreenWidth && y + height <= engine::ScreenHeight;
}

}  // namespace

void TForm1::AfficheMenu() {
  if (!phase.OptionsShown && !MainMenuPass()) return;
  if (phase.OptionsShown) OptionsPass();
}

bool TForm1::MainMenuPass() {
  if (menu.MenuSelectPending) {
    menu.MenuSelectPending = false;
    switch (menu.MenuCursor) {
      case MenuQuit:
        phase.QuitRequested = true;
        engine.ShutDownSound();
        break;
      case MenuOptions:
        phase.OptionsShown = true;  // the cursor stays 2: the start-level row is highlighted
        break;
      case MenuNewGame:
        if (StartNewGame()) return false;
        break;
      default:
        break;
    }
  }
  menu.MenuCursor = WrapMainMenuCursor(menu.MenuCursor);
  static constexpr int Picture[4] = {0, image::MenuNewGame, image::MenuOptions, image::MenuQuit};
  engine.Draw(MenuPictureX, MenuPictureY, Picture[menu.MenuCursor], true);
  return true;
}

bool TForm1::StartNewGame() {
  // A table hosted or joined ends with the game it was for.
  CloseOnlineTable();
  GameOptions& o = settings.options;
  // An edited settings file can hold a level or a player count the arrows never give; the options
  // screen shows them as stored, and a game starts with them brought into range (a level 0 has no
  // slots, a single player wins at once).
  if (o.gameType == GameTypeFree || o.gameType == GameTypeUserLevel) BringIntoRangeForNewGame(o);
  switch (o.gameType) {
    case GameTypeChallenge:
      phase.DemoRunning = false;
      play.levelNumber = 1;
      play.ChallengeLevel = 1;
      keep.run = LocalDateTime(std::time(nullptr));  // a new run
      GOchalenge();
      break;
    case GameTypeFree:
      phase.DemoRunning = false;
      play.ChallengeLevel = 0;
      Redepart();
      break;
    case GameTypeUserLevel: {
      if (!UserLevelFilePresent) return false;
      phase.DemoRunning = false;
      ChargeUserlevel(o.startLevel);
      // A level without a creature of any player in the game would be decided at once; it is
      // refused like one without room to move.
      const int players = std::min<int>(o.playerCount, PlayerCountMax);
      const std::string refusal = UserLevelRefusal(play.UserLevelBoard, players);
      if (!refusal.empty()) {
        // Said once per refusal: the next New game waits until a level is loaded again.
        std::fprintf(stderr, "reefwar: user level %d not started: %s\n", int{o.startLevel},
                     refusal.c_str());
        UserLevelFilePresent = false;
        return true;
      }
      play.ChallengeLevel = 0;
      Redepart();
      break;
    }
    default:
      return false;
  }
  phase.MenuShown = false;
  phase.GameInProgress = true;
  return true;
}

void TForm1::OptionsPass() {
  GameOptions& o = settings.options;
  const bool challenge = o.gameType == GameTypeChallenge;
  if (challenge) {
    // A challenge is always level 1 upwards, the human red against two computers.
    o.startLevel = 1;
    o.playerCount = PlayerCountMax;
    o.playerType = {0, 0, PlayerTypeComputer, PlayerTypeComputer};
  }
  switch (o.gameType) {
    case GameTypeFree:
      Affichetexte(RowsX, 50, "GAME TYPE FREE ");
      break;
    case GameTypeUserLevel:
      Affichetexte(RowsX, 50, "GAME TYPE USER LEVEL ");
      break;
    case GameTypeChallenge:
      Affichetexte(RowsX, 50, "GAME TYPE CHALLENGE ");
      break;
    default:
      break;
  }
  DrawHelpLines(challenge);
  DrawOptionRows();
  engine.Draw(blink.BlinkPhase ? 70 : 75, 50 * menu.MenuCursor + 50, image::OptionsPointer, true);
  DrawLevelPreview();
  if (menu.NameEditing) NameEditStep();
}

void TForm1::DrawHelpLines(bool challenge) {
  const std::uint8_t row = menu.MenuCursor;
  std::string hint;
  if (row == RowGameType) {
    hint = " Move arrows LEFT RIGHT to select the game Mode ";
  } else if (row == RowPlayerCount) {
    hint = challenge ? " Challenge mode is 3 players "
                     : " Move arrows LEFT RIGHT to select how many players are in the game ";
  } else if (row == RowStartLevel) {
    hint = challenge ? " In challenge mode first level is 1 "
                     : " Move arrows LEFT RIGHT to select start level ";
  } else if (row >= RowFirstPlayer && row < RowDifficulty) {
    hint = challenge ? " In Challenge Mode no change availlable "
                     : " Move arrows LEFT RIGHT to change opponent type ";
  } else if (row == RowDifficulty) {
    hint = " Move arrows LEFT RIGHT to change difficulty ";
  }

  engine::Canvas& canvas = engine.GetCanvas();
  const auto c = static_cast<std::uint8_t>((blink.RampStep + 100) % 256);
  switch (blink.RampColour) {
    case 1:
      canvas.fontColour = {20, 20, c};
      break;
    case 2:
      canvas.fontColour = {c, 20, 20};
      break;
    case 3:
      canvas.fontColour = {c, 20, c};
      break;
    default:
      break;
  }
  canvas.transparentBackground = true;
  if (!hint.empty()) CanvasText(HelpX, 16, hint);
  if (row >= RowFirstPlayer && row < RowDifficulty &&
      settings.options.playerType[row - 2] != PlayerTypeComputer &&
      settings.options.playerType[row - 2] != PlayerTypeRemote) {
    CanvasText(HelpX, 31, " Press Enter to change Player Name ");
  }
  CanvasText(HelpX, 1, " Press ESC to go back.  Move arrows UP DOWN LEFT and RIGHT to select ");
  // The frame-rate line shares the canvas and keeps its opaque background; the colour stays.
  canvas.transparentBackground = false;
  engine.ReleaseCanvas();
}

void TForm1::DrawOptionRows() {
  const GameOptions& o = settings.options;
  const std::string level = std::to_string(o.startLevel);
  Affichetexte(RowsX, 150,
               (o.gameType == GameTypeUserLevel ? "USER LEVEL   " : "SELECTED LEVEL   ") + level);
  Affichetexte(RowsX, 100, "NUMBER OF PLAYERS  " + std::to_string(o.playerCount));

  // Each player's row, with the marker after the name where the edit cursor blinks.
  static constexpr const char* Marker[4] = {"", "?", "*", "!"};
  for (int p = 1; p <= PlayerCountMax; ++p) {
    if (p == 2 && o.playerCount == 1) continue;
    if (p == 3 && o.playerCount != PlayerCountMax) continue;
    const int y = 50 * (p + 2) + 40;
    engine.Draw(115, y, MiniCreatureImage(p, settings.marks), true);
    // A player on another machine brings a name of their own when they join.
    Affichetexte(150, y + 10,
                 o.playerType[p] == PlayerTypeComputer ? std::string("COMPUTER")
                 : o.playerType[p] == PlayerTypeRemote && o.gameType != GameTypeChallenge
                     ? std::string("REMOTE")
                     : "HUMAN   " + settings.playerName[p] + Marker[p]);
  }

  static constexpr const char* Strength[5] = {"", " STUPID", " NORMAL", " EXPERT", " MASTER"};
  Affichetexte(RowsX, 350,
               std::string("INTELLIGENCE ") + (o.difficulty <= 4 ? Strength[o.difficulty] : ""));
}

void TForm1::DrawLevelPreview() {
  engine.Draw(PreviewPanelX, PreviewPanelY, image::PreviewPanel, false);
  const GameOptions& o = settings.options;
  const engine::Surface& slot = engine.Image(image::MiniSlot);
  auto drawCell = [&](const Board& cells, int c, int r) {
    const std::uint8_t code = cells[c][r];
    if (code != CellEmpty && !IsCreature(code)) return;
    const std::int64_t x = CellScreenX(c, r, settings.SIZEX) / 5 + PreviewOriginX;
    const std::int64_t y = CellScreenY(c, r, settings.SIZEY) / 5 + PreviewOriginY;
    // A spacing from an edited settings file or a drag can push the preview off the screen.
    if (!WhollyOnScreen(x, y, slot.Width(), slot.Height())) return;
    engine.Draw(static_cast<int>(x), static_cast<int>(y), image::MiniSlot, true);
    // The dot lies inside its slot, so it is on the screen too.
    if (IsCreature(code)) {
      engine.DrawPart(static_cast<int>(x + 5), static_cast<int>(y + 3), PreviewDot,
                      image::ScorePanel[1], true);
    }
  };

  if (o.gameType == GameTypeUserLevel) {
    if (!UserLevelFilePresent && blink.BlinkPhase) Affichetexte(510, 190, "NONE");
    ChargeUserlevel(o.startLevel);
    // Row by row from the bottom up: the upper rows' miniatures overlap the lower ones.
    for (int r = BoardSide; r >= 1; --r) {
      for (int c = 1; c <= BoardSide; ++c) drawCell(play.UserLevelBoard, c, r);
    }
  } else {
    const Board& level = BuiltInLevel(o.startLevel);
    ForEachCell([&](int c, int r) { drawCell(level, c, r); });
  }
}

void TForm1::NameEditStep() {
  const int player = menu.MenuCursor - 2;
  if (player < 1 || player > PlayerCountMax) return;
  std::string& name = settings.playerName[player];
  if (LastKey == engine::vk::Back && menu.NameEditCount > 0) {
    LastKey = 0;
    --menu.NameEditCount;
    if (!name.empty()) name.pop_back();
  }
  if (LastKey == engine::vk::Space || (LastKey >= FirstNameKey && LastKey <= LastNameKey)) {
    if (menu.NameEditCount < PlayerNameMax) {
      ++menu.NameEditCount;
      name += static_cast<char>(LastKey);
    }
    if (menu.NameEditCount >= PlayerNameMax) {
      menu.NameEditCount = 0;
      menu.NameEditing = false;
    }
    LastKey = 0;
  }
}

}  // namespace reefwar
