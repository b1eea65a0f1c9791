/*
 * Builds the main game object on an engine. It keeps the engine and creates eight timers from the
 * engine's timer set, each with an interval in milliseconds and a lambda that calls one member
 * handler. It then runs FormCreate. Closing the window only sets phase.QuitRequested; nothing else
 * acts here.
 */
#include "Didada.h"

TForm1::TForm1(engine::Engine& e)
    : engine(e),
      TimerPresent(e.Timers(), 5000, [this] { TimerPresentTimer(); }),
      TimerDemo(e.Timers(), 5000, [this] { demare_demo(); }),
      Timergameov(e.Timers(), 1000, [this] { TimergameovTimer(); }),
      TimerFin(e.Timers(), 10, [this] { TimerFinTimer(); }),
      TimerClignote(e.Timers(), 300, [this] { TimerClignoteTimer(); }, true),
      TimerCapture(e.Timers(), 500, [this] { CaptureDelai(); }),
      TimerOrdiAction(e.Timers(), 1000, [this] { TimerOrdiActionTimer(); }),
      TimerJoie(e.Timers(), 4000, [this] { TimerJoieTimer(); }) {
  // Runs after every timer exists, because FormCreate sets TimerFin's interval.
  FormCreate();
}

TForm1::~TForm1() = default;

// Placeholders until the frame loop lands.
void TForm1::EcranInitialize() {}
void TForm1::EcranFlip() {}
// The presentation timer switches itself off, so its callback runs once each time it is enabled.
void TForm1::TimerPresentTimer() { TimerPresent.SetEnabled(false); }
void TForm1::demare_demo() {}
void TForm1::TimergameovTimer() {}
void TForm1::TimerFinTimer() {}
void TForm1::OnKeyDown(int) {}
void TForm1::OnMouseMove(int, int, bool) {}
void TForm1::OnMouseUp(int, int, engine::MouseButton) {}
void TForm1::OnJoystick(engine::JoyDirection) {}
void TForm1::OnCloseRequest() { phase.QuitRequested = true; }
void TForm1::DrawBoardAndCount() {}
void TForm1::DrawGameOverlays() {}
void TForm1::TimerClignoteTimer() {}
void TForm1::jeuencours() {}
