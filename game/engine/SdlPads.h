#pragma once
// The game controllers SDL knows the layout of, any number of them, plugged in before or during
// the game, read through SDL's game controller events. A joystick SDL has no mapping for is left
// to the plain joystick service of SdlEngine.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "PadState.h"

namespace engine {

class SdlPads {
 public:
  SdlPads() = default;
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;
  ~SdlPads() { CloseAll(); }

  // Takes a controller event (device added or removed, button, axis); returns what the game is
  // to be sent for it. Other events are ignored.
  std::optional<PadButton> Handle(const SDL_Event& event, std::uint32_t now);
  // Sends send(button) for every pad whose held direction is due to repeat.
  template <typename Send>
  void Repeat(std::uint32_t now, Send&& send) {
    for (Pad& pad : pads_) {
      if (const auto button = pad.state.Repeat(now)) send(*button);
    }
  }
  // Milliseconds from now until the next repeat of any pad; none while no direction is held.
  std::optional<std::uint32_t> MsUntilNextRepeat(std::uint32_t now) const;
  int Count() const { return int(pads_.size()); }
  // Forgets every held button and direction (see PadState::ReleaseAll).
  void ReleaseAll() {
    for (Pad& pad : pads_) pad.state.ReleaseAll();
  }
  void CloseAll();  // before SDL shuts down

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int x = 0;  // left stick
    int y = 0;
    PadState state;
  };
  Pad* Find(SDL_JoystickID id);
  std::vector<Pad> pads_;
};

}  // namespace engine
