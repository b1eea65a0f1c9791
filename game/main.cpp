// reefwar: for now, the moving star field until Esc.
#include <cstdio>

#include "engine/SdlEngine.h"

namespace {

class StarPreview : public engine::GameHandlers {
 public:
  explicit StarPreview(engine::Engine& e) : engine_(e) {}
  void OnInitialize() override { engine_.StarInit(); }
  void OnFlip() override { engine_.StarUpdate(); }
  void OnKeyDown(int key) override {
    if (key == engine::vk::Escape) engine_.Close();
  }
  void OnMouseMove(int, int, bool) override {}
  void OnMouseUp(int, int, engine::MouseButton) override {}
  void OnJoystick(engine::JoyDirection) override {}
  void OnCloseRequest() override { engine_.Close(); }

 private:
  engine::Engine& engine_;
};

}  // namespace

int main() {
  try {
    engine::SdlEngine sdl;
    StarPreview preview(sdl);
    return sdl.Run(preview);
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "reefwar: %s\n", e.what());
    return 1;
  }
}
