// Key, mouse and joystick handlers: they only change state; the next frame acts on it.
#include "Catalogue.h"
#include "Didada.h"
#include "MenuRules.h"
#include "Rules.h"

namespace reefwar {

namespace {
constexpr int KeyC = 67, KeyF = 70, KeyI = 73, KeyM = 77, KeyS = 83;
}  // namespace

void TForm1::OnKeyDown(int virtualKey) {
  trouve(virtualKey);
}

void TForm1::OnMouseMove(int x, int y, bool rightButtonDown) {
  // The mouse takes the board cursor over for the rest of this turn.
  cursor.keysDriving = false;
  cursor.placedInTurn = play.turnSerial;
  Bougesouris(x, y, rightButtonDown);
}

void TForm1::OnMouseUp(int, int, engine::MouseButton) {
  Cliquesouris();
}

void TForm1::OnJoystick(engine::JoyDirection direction) {
  if (direction == engine::JoyDirection::Up) OBJoystick1Joy1Up();
  if (direction == engine::JoyDirection::Down) OBJoystick1Joy1Down();
}

// The joystick moves the menu cursor silently. On the options screen it steps like the arrow
// keys, so the cursor stays on the seven rows and a name edit ends when the row changes.
void TForm1::OBJoystick1Joy1Up() {
  if (!phase.MenuShown) return;
  if (phase.OptionsShown) {
    menu.NameEditing = false;
    menu.MenuCursor = OptionsRowAbove(menu.MenuCursor, settings.options.playerCount);
  } else {
    --menu.MenuCursor;
  }
}

void TForm1::OBJoystick1Joy1Down() {
  if (!phase.MenuShown) return;
  if (phase.OptionsShown) {
    menu.NameEditing = false;
    menu.MenuCursor = OptionsRowBelow(menu.MenuCursor, settings.options.playerCount);
  } else {
    ++menu.MenuCursor;
  }
}

bool TForm1::KeyDown(int key) const {
  return key == padKeyDown || engine.IsKeyDown(key);
}

void TForm1::trouve(int key) {
  // During the presentation a key only ends the current stage.
  if (!phase.TitleReached && !TimerPresent.Enabled()) {
    // The credits are over but no frame has begun the title yet (two keys handled between two
    // frames, as after a slow frame): this key skips the title, as it would a frame later. The
    // menu underneath is not the player's yet.
    phase.TitleReached = true;
    return;
  }
  if (TimerPresent.Enabled()) {
    if (engine.Sound(sound::TitleMusic).IsPlaying()) engine.Sound(sound::TitleMusic).Stop();
    TimerPresent.SetEnabled(false);
    return;
  }
  LastKey = static_cast<std::uint16_t>(key);

  if (!phase.OptionsShown) {
    if (key == KeyI) {
      ++ScreenshotCounter;
      engine.SaveBitmap("ScrShoot" + std::to_string(ScreenshotCounter) + ".bmp");
    } else if (key == KeyS) {
      StarFieldOn = !StarFieldOn;
    } else if (key == KeyF) {
      ShowFps = !ShowFps;
    } else if (key == KeyM) {
      // MARKS, an extra: not on the options screen, where M is a letter of a name.
      settings.marks = !settings.marks;
    } else if (key == KeyC && online.host && !phase.MenuShown) {
      // The host lets the computer take every seat of another machine that nobody has taken.
      for (int p = 1; p <= play.playersInGame; ++p) {
        const net::SeatView& seat = online.seats[p];
        if (seat.kind == net::SeatKind::Remote && !seat.taken) online.host->ComputerTakes(p);
      }
    }
  }

  if (replay.active) {
    ReplayKey(key);
    return;
  }

  if (KeyDown(engine::vk::Escape)) {
    menu.NameEditing = false;
    phase.GameOverShown = false;
    phase.ChallengeFinished = false;
    if (phase.OptionsShown) {
      phase.OptionsShown = false;
      return;
    }
    if (!phase.MenuShown) {
      phase.MenuShown = true;
      return;
    }
    if (play.LevelResult == ResultUndecided) {
      phase.MenuShown = false;
      // A choice made just before the menu closed is dropped, or it would act when the menu
      // next opens (New game would restart the level and close the menu again).
      menu.MenuSelectPending = false;
    }
  }

  if (phase.MenuShown && !phase.OptionsShown) {
    // The physical key state counts, so auto-repeat and any other key act while these are held.
    if (KeyDown(engine::vk::Return) || KeyDown(engine::vk::Control) || KeyDown(engine::vk::Space)) {
      menu.MenuSelectPending = true;
      engine.Sound(sound::MenuChoose).Replay();
    }
    if (KeyDown(engine::vk::Up)) {
      --menu.MenuCursor;
      engine.Sound(sound::MenuStep).Replay();
    }
    if (KeyDown(engine::vk::Down)) {
      ++menu.MenuCursor;
      engine.Sound(sound::MenuStep).Replay();
    }
  } else if (phase.MenuShown && phase.OptionsShown) {
    OptionsKey(key);
  } else {
    BoardKey(key);
  }
  // Name characters stay in LastKey for the next frame's name editor.
  CoachKey(key);
}

void TForm1::OptionsKey(int key) {
  GameOptions& o = settings.options;
  std::uint8_t& row = menu.MenuCursor;
  std::uint8_t* option = OptionOfRow(o, row);
  // In a challenge only the game type and the difficulty change.
  const bool locked = o.gameType == GameTypeChallenge && row != RowGameType && row != RowDifficulty;
  switch (key) {
    case engine::vk::Return:
      if (option != nullptr && *option != PlayerTypeComputer) {
        LastKey = 0;
        // A player on another machine brings a name of their own.
        const bool remote = *option == PlayerTypeRemote && o.gameType != GameTypeChallenge;
        if (row >= RowFirstPlayer && row < RowDifficulty && !remote) {
          engine.Sound(sound::MenuStep).Play();
          if (!menu.NameEditing) settings.playerName[row - 2].clear();
          menu.NameEditCount = 0;
          menu.NameEditing = !menu.NameEditing;
        }
      }
      break;
    case engine::vk::Up:
      menu.NameEditing = false;
      row = OptionsRowAbove(row, o.playerCount);
      engine.Sound(sound::MenuStep).Replay();
      break;
    case engine::vk::Down:
      menu.NameEditing = false;
      row = OptionsRowBelow(row, o.playerCount);
      engine.Sound(sound::MenuStep).Replay();
      break;
    case engine::vk::Right:
      if (locked) return;  // not even a name edit ends
      menu.NameEditing = false;
      if (option != nullptr) *option = OptionAfterRight(*option, OptionRowMaximum(row));
      if (phase.GameInProgress) engine.Sound(sound::MenuStep).Replay();
      if (row == RowPlayerCount && o.playerCount == 1) o.playerCount = 2;
      break;
    case engine::vk::Left:
      menu.NameEditing = false;
      if (locked) return;
      if (option != nullptr) *option = OptionAfterLeft(*option, OptionRowMaximum(row));
      if (phase.GameInProgress) engine.Sound(sound::MenuStep).Replay();
      break;
    default:
      break;
  }
  // A single player is no game: any key on the player-count row makes it three.
  if (row == RowPlayerCount && o.playerCount == 1) o.playerCount = 3;
}

void TForm1::Bougesouris(std::int32_t x, std::int32_t y, bool rightButtonDown) {
  if (rightButtonDown) {
    // Spacing drag: one step per 3 pixels from where the right button went down.
    const bool active = phase.GameInProgress && dragAnchorX + dragAnchorY != 0;
    const std::int32_t vy = (y - dragAnchorY) / 3;
    if (active && vy >= 0 && vy <= 13) settings.SIZEY = vy;
    const std::int32_t vx = (x - dragAnchorX) / 3;
    if (active && vx >= 0 && vx <= 13) settings.SIZEX = vx;
  } else {
    dragAnchorX = x;
    dragAnchorY = y;
  }
  pointerX = x;
  pointerY = y;
  PointerBoardSteps();
}

void TForm1::Cliquesouris() {
  play.ClickPending = true;
}

}  // namespace reefwar
