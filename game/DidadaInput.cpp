// Key, mouse and joystick handlers: they only change state; the next frame acts on it.
#include "Catalogue.h"
#include "Didada.h"

namespace {
constexpr int KeyF = 70, KeyI = 73, KeyS = 83;
}  // namespace

void TForm1::OnKeyDown(int virtualKey) {
  trouve(virtualKey);
}

void TForm1::OnMouseMove(int x, int y, bool rightButtonDown) {
  Bougesouris(x, y, rightButtonDown);
}

void TForm1::OnMouseUp(int, int, engine::MouseButton) {
  Cliquesouris();
}

void TForm1::OnJoystick(engine::JoyDirection) {}

void TForm1::trouve(int key) {
  // During the presentation a key only ends the current stage.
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
    }
  }

  if (engine.IsKeyDown(engine::vk::Escape)) {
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
    if (play.LevelResult == 0) phase.MenuShown = false;
  }
  // The main menu and options keys arrive with the menus.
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
