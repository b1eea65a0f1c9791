// Gamepads through the SDL backend, with SDL's virtual joysticks on the offscreen video and dummy
// audio drivers: a pad's A, D-pad (held, so it repeats), left stick and Start reach the game as
// pad buttons; a second pad plugged in later is heard too; a plain joystick that SDL has no pad
// layout for still drives the joystick service, and a pad does not; a direction held when the
// window loses the focus stops repeating.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/SdlEngine.h"
#include "engine/SdlPads.h"

// Leak checking is off in this program: opening the offscreen display here makes SDL load a
// library that it unloads at exit with blocks still held, which can then no longer be told from
// ours. The engine's own memory is checked by the other SDL tests and the headless tests.
extern "C" int __lsan_is_turned_off() {
  return 1;
}

namespace {

using engine::JoyDirection;
using engine::PadButton;

int AttachVirtual(SDL_JoystickType type, int axes, int buttons, int hats) {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = Uint16(type);
  desc.naxes = Uint16(axes);
  desc.nbuttons = Uint16(buttons);
  desc.nhats = Uint16(hats);
  desc.name = "test device";
  return SDL_JoystickAttachVirtualEx(&desc);
}

// Plays a script, one step per frame once the frames it waits for have passed, and records what
// the engine sends.
class PadScript : public engine::GameHandlers {
 public:
  explicit PadScript(engine::Engine& e) : engine_(e) {}
  void OnInitialize() override {}
  void OnKeyDown(int) override {}
  void OnMouseMove(int, int, bool) override {}
  void OnMouseUp(int, int, engine::MouseButton) override {}
  void OnCloseRequest() override { engine_.Close(); }
  void OnJoystick(JoyDirection d) override { joystick.push_back({d, step}); }
  void OnPadButton(PadButton b) override { pad.push_back({b, step}); }

  void OnFlip() override {
    ++frames;
    if (frames > 600) {  // a safety net: ten seconds
      Finish();
      return;
    }
    if (waitFrames > 0) {
      --waitFrames;
      return;
    }
    if (waitUntil != 0 && SDL_GetTicks() < waitUntil) return;
    waitUntil = 0;
    Step();
    ++step;
  }

  struct JoyEvent {
    JoyDirection direction;
    int step;
  };
  struct PadEvent {
    PadButton button;
    int step;  // the script's next step when it came
  };
  std::vector<JoyEvent> joystick;
  std::vector<PadEvent> pad;
  int frames = 0;
  int step = 0;
  int plainStep = -1;  // the step that moved the plain joystick
  Uint32 dpadHeldMs = 0;
  Uint32 leftHeldMs = 0;  // until the focus was lost

 private:
  void Step() {
    switch (step) {
      case 0:
        first_ = Open(AttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                    SDL_CONTROLLER_BUTTON_MAX, 0));
        waitFrames = 3;  // the engine opens it from its device-added event
        break;
      case 1:
        SDL_JoystickSetVirtualButton(first_, SDL_CONTROLLER_BUTTON_A, 1);
        break;
      case 2:
        SDL_JoystickSetVirtualButton(first_, SDL_CONTROLLER_BUTTON_A, 0);
        break;
      case 3:
        SDL_JoystickSetVirtualButton(first_, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
        dpadDownAt_ = SDL_GetTicks();
        waitUntil = dpadDownAt_ + 700;
        break;
      case 4:
        SDL_JoystickSetVirtualButton(first_, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
        dpadHeldMs = SDL_GetTicks() - dpadDownAt_;
        break;
      case 5:
        SDL_JoystickSetVirtualAxis(first_, SDL_CONTROLLER_AXIS_LEFTY, -30000);
        break;
      case 6:
        SDL_JoystickSetVirtualAxis(first_, SDL_CONTROLLER_AXIS_LEFTY, 0);
        break;
      case 7:
        SDL_JoystickSetVirtualButton(first_, SDL_CONTROLLER_BUTTON_START, 1);
        break;
      case 8:
        SDL_JoystickSetVirtualButton(first_, SDL_CONTROLLER_BUTTON_START, 0);
        second_ = Open(AttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0));
        waitFrames = 3;
        break;
      case 9:
        SDL_JoystickSetVirtualButton(second_, SDL_CONTROLLER_BUTTON_B, 1);
        break;
      case 10:
        SDL_JoystickSetVirtualButton(second_, SDL_CONTROLLER_BUTTON_B, 0);
        plain_ = Open(AttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 1));
        waitFrames = 3;
        break;
      case 11:
        SDL_JoystickSetVirtualHat(plain_, 0, SDL_HAT_UP);
        plainStep = step;
        waitFrames = 3;  // polled every 10 ms
        break;
      case 12:
        SDL_JoystickSetVirtualHat(plain_, 0, SDL_HAT_CENTERED);
        SDL_JoystickSetVirtualButton(first_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
        leftDownAt_ = SDL_GetTicks();
        waitUntil = leftDownAt_ + 600;
        break;
      case 13: {
        // The window loses the focus while Left is held; its release comes only later.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&event);
        leftHeldMs = SDL_GetTicks() - leftDownAt_;
        waitUntil = SDL_GetTicks() + 600;
        break;
      }
      case 14:
        SDL_JoystickSetVirtualButton(first_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
        waitFrames = 3;
        break;
      default:
        Finish();
        break;
    }
  }
  SDL_Joystick* Open(int device) {
    EXPECT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    return joystick;
  }
  void Finish() {
    for (SDL_Joystick* j : {first_, second_, plain_}) {
      if (j) SDL_JoystickClose(j);
    }
    first_ = second_ = plain_ = nullptr;
    engine_.Close();
  }

  engine::Engine& engine_;
  int waitFrames = 0;
  Uint32 waitUntil = 0;
  Uint32 dpadDownAt_ = 0;
  Uint32 leftDownAt_ = 0;
  SDL_Joystick* first_ = nullptr;
  SDL_Joystick* second_ = nullptr;
  SDL_Joystick* plain_ = nullptr;
};

TEST(SdlPads, PadButtonsReachTheGameAndPlainJoysticksKeepTheirService) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  // The offscreen window never has the input focus, and SDL drops joystick input of a program
  // without focus unless told otherwise.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0);
  engine::SdlEngine sdl;
  PadScript script(sdl);
  ASSERT_EQ(sdl.Run(script), 0);
  ASSERT_LT(script.frames, 600) << "the script did not finish";

  // Sent at the press, then 400 ms later and every 120 ms after that: held about 700 ms, at 0,
  // 400, 520 and 640 ms. A busy machine may run the script's frames late, so the bounds follow
  // the time it was really held: at least the press and one repeat, at most one more than the
  // repeats that fit.
  std::vector<PadButton> sent;
  for (const auto& e : script.pad) {
    if (e.step <= 12) sent.push_back(e.button);
  }
  std::vector<PadButton> expected{PadButton::A};
  int downs = 0;
  for (std::size_t i = 1; i < sent.size() && sent[i] == PadButton::Down; ++i) ++downs;
  const auto mostSent = [](Uint32 heldMs) { return 2 + (int(heldMs) - 400) / 120 + 1; };
  EXPECT_GE(downs, 2) << "held for " << script.dpadHeldMs << " ms";
  EXPECT_LE(downs, mostSent(script.dpadHeldMs)) << "held for " << script.dpadHeldMs << " ms";
  expected.insert(expected.end(), std::size_t(downs), PadButton::Down);
  expected.insert(expected.end(), {PadButton::Up, PadButton::Start, PadButton::B});
  EXPECT_EQ(sent, expected);

  // Left, held about 600 ms before the focus went: sent at 0, 400 and 520 ms; none after the
  // focus went, though SDL still holds it down; its late release sends nothing.
  int lefts = 0;
  for (const auto& e : script.pad) {
    EXPECT_LE(e.step, 13) << "something came after the focus was lost";
    lefts += e.button == PadButton::Left;
  }
  EXPECT_GE(lefts, 2) << "held for " << script.leftHeldMs << " ms";
  EXPECT_LE(lefts, mostSent(script.leftHeldMs)) << "held for " << script.leftHeldMs << " ms";

  // The plain joystick's hat reached the joystick service; the pads' D-pad and stick never did.
  ASSERT_FALSE(script.joystick.empty());
  for (const auto& e : script.joystick) EXPECT_GE(e.step, script.plainStep);
  EXPECT_EQ(script.joystick.front().direction, JoyDirection::Up);
}

// Two pads with a direction held each: the host loop waits for whichever repeat is due first, so
// each pad's direction is sent on its own time (400 ms after its press, then every 120 ms). The
// events and the clock are the test's own; SDL supplies the two virtual pads.
TEST(SdlPads, TwoHeldDirectionsRepeatEachOnItsOwnTime) {
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  const int first = AttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                  SDL_CONTROLLER_BUTTON_MAX, 0);
  const int second = AttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                   SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(first, 0) << SDL_GetError();
  ASSERT_GE(second, 0) << SDL_GetError();
  const SDL_JoystickID firstId = SDL_JoystickGetDeviceInstanceID(first);
  const SDL_JoystickID secondId = SDL_JoystickGetDeviceInstanceID(second);
  {
    engine::SdlPads pads;
    for (const int device : {first, second}) {
      SDL_Event added{};
      added.type = SDL_CONTROLLERDEVICEADDED;
      added.cdevice.which = device;
      pads.Handle(added, 0);
    }
    ASSERT_EQ(pads.Count(), 2);
    EXPECT_FALSE(pads.MsUntilNextRepeat(1000)) << "nothing held";

    const auto press = [&](SDL_JoystickID id, Uint8 button, std::uint32_t now) {
      SDL_Event down{};
      down.type = SDL_CONTROLLERBUTTONDOWN;
      down.cbutton.which = id;
      down.cbutton.button = button;
      return pads.Handle(down, now);
    };
    // The first pad holds Down from 1000 ms, the second Left from 1300 ms.
    EXPECT_EQ(press(firstId, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1000), PadButton::Down);
    EXPECT_EQ(pads.MsUntilNextRepeat(1000), 400u);
    EXPECT_EQ(press(secondId, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1300), PadButton::Left);
    EXPECT_EQ(pads.MsUntilNextRepeat(1300), 100u) << "Down is due at 1400, Left at 1700";

    // A host loop that sleeps exactly as long as it is told, to 1900 ms.
    struct Sent {
      std::uint32_t at;
      PadButton button;
      bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    std::uint32_t now = 1300;
    for (int i = 0; i < 100; ++i) {
      const auto wait = pads.MsUntilNextRepeat(now);
      if (!wait || now + *wait > 1900) break;
      now += *wait;
      pads.Repeat(now, [&](PadButton b) { sent.push_back({now, b}); });
    }
    const std::vector<Sent> expected = {
        {1400, PadButton::Down}, {1520, PadButton::Down}, {1640, PadButton::Down},
        {1700, PadButton::Left}, {1760, PadButton::Down}, {1820, PadButton::Left},
        {1880, PadButton::Down},
    };
    EXPECT_EQ(sent, expected);
    // Listed the other way round: the second pad's Left is due first.
    EXPECT_EQ(pads.MsUntilNextRepeat(1900), 40u) << "Left at 1940, Down at 2000";
    pads.CloseAll();
  }
  SDL_JoystickDetachVirtual(second);
  SDL_JoystickDetachVirtual(first);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
