/*
 * Keeps the open game controllers and turns SDL's controller events into pad buttons for the game.
 * Handle opens or closes a controller as devices come and go. It also stores each pad's last
 * left-stick position and passes buttons and stick moves to that pad's PadState, whose answer is
 * what the game is sent. Between events, MsUntilNextRepeat and Repeat serve held directions.
 * CloseAll has to run before SDL shuts down.
 */
#include "SdlPads.h"

#include <algorithm>

// Last: SDL's functions through the library loaded at the first need.
#include "SdlCalls.h"

namespace engine {

namespace {

// Only the D-pad, A, B and Start reach the game; any other button maps to none and its event is
// dropped.
std::optional<PadButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    default:
      return std::nullopt;
  }
}

}  // namespace

// A linear search by instance id. The returned pointer is good only until pads_ next changes,
// because push_back or erase can move the elements.
SdlPads::Pad* SdlPads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

std::optional<PadButton> SdlPads::Handle(const SDL_Event& event, std::uint32_t now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added device, `which` is a device index. The instance id is therefore read from the
      // opened controller, and later events carry that instance id, which is what Find matches.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) return std::nullopt;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (Find(id)) {
        SDL_GameControllerClose(controller);  // already open: drop the second reference
      } else {
        // A new pad starts with its stick at the centre (0, 0) and a fresh PadState.
        pads_.push_back({controller, id, 0, 0, {}});
      }
      return std::nullopt;
    }
    // A removal of a controller that was never opened, or was already dropped, changes nothing.
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto gone = std::find_if(pads_.begin(), pads_.end(),
                                     [&](const Pad& p) { return p.id == event.cdevice.which; });
      if (gone != pads_.end()) {
        SDL_GameControllerClose(gone->controller);
        pads_.erase(gone);
      }
      return std::nullopt;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      const auto button = ButtonOf(event.cbutton.button);
      if (!pad || !button) return std::nullopt;
      return pad->state.Button(*button, event.type == SDL_CONTROLLERBUTTONDOWN, now);
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(event.caxis.which);
      if (!pad) return std::nullopt;
      // Only the left stick's two axes are tracked; the right stick and triggers are ignored. Each
      // motion updates one axis, and the stored value of the other axis is passed along with it,
      // so PadState always sees a full position.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        pad->x = event.caxis.value;
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad->y = event.caxis.value;
      } else {
        return std::nullopt;
      }
      return pad->state.Stick(pad->x, pad->y, now);
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::uint32_t> SdlPads::MsUntilNextRepeat(std::uint32_t now) const {
  std::optional<std::uint32_t> wait;
  for (const Pad& pad : pads_) {
    const auto due = pad.state.NextRepeatAt();
    if (!due) continue;
    // The signed difference survives the clock's wrap, and a due time already passed counts as 0.
    // For example, due 100 and now 130 gives -30, which becomes 0.
    const std::uint32_t ms = std::uint32_t(std::max<std::int32_t>(std::int32_t(*due - now), 0));
    if (!wait || ms < *wait) wait = ms;
  }
  return wait;
}

void SdlPads::CloseAll() {
  // Each handle is closed before the list is cleared. The destructor also calls this, and a second
  // call finds the list empty.
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
}

}  // namespace engine
