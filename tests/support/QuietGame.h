#pragma once
// A game for tests of the host loop: it does nothing on any input and closes when asked to;
// a test overrides the handlers it watches.
#include "engine/Engine.h"

namespace enginetest {

class QuietGame : public engine::GameHandlers {
 public:
  explicit QuietGame(engine::Engine& e) : engine_(e) {}
  void OnInitialize() override {}
  void OnKeyDown(int) override {}
  void OnMouseMove(int, int, bool) override {}
  void OnMouseUp(int, int, engine::MouseButton) override {}
  void OnJoystick(engine::JoyDirection) override {}
  void OnCloseRequest() override { engine_.Close(); }

 protected:
  engine::Engine& engine_;
};

}  // namespace enginetest
