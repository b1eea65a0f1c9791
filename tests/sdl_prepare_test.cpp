// The display prepared while the start window is shown: hidden until Open, a failure kept for
// Open, the first frame shown before the sound output and the pads open, and a key held when the
// game window takes the focus (the Enter that chose START GAME) doing nothing until it is
// released. Offscreen video and dummy audio drivers.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EngineTestFiles.h"
#include "GameCatalogue.h"
#include "QuietGame.h"
#include "engine/SdlEngine.h"

// Leak checking is off in this program, as in the pads test: preparing the display makes SDL load
// libraries that it unloads at exit with blocks still held, which can then no longer be told from
// ours. The engine's own memory is checked by the other SDL tests and the headless tests.
extern "C" int __lsan_is_turned_off() {
  return 1;
}

namespace {

class SdlPrepareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);  // Mesa's GL keeps allocations LSan reports
  }
};

// The engine's only window (SDL numbers windows from 1 in each run of its video).
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

TEST_F(SdlPrepareTest, ThePreparedWindowStaysHiddenUntilOpen) {
  engine::SdlEngine sdl;
  sdl.PrepareDisplay();
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr) << "PrepareDisplay made no window";
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0u);
  sdl.PrepareDisplay();  // a second call changes nothing
  EXPECT_EQ(TheWindow(), window);
  sdl.Open();
  EXPECT_EQ(TheWindow(), window) << "Open made another window";
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0u);
}

TEST_F(SdlPrepareTest, AFailedPreparationIsReportedByOpen) {
  const std::string before = std::getenv("SDL_VIDEODRIVER");
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  {
    engine::SdlEngine sdl;
    EXPECT_NO_THROW(sdl.PrepareDisplay());  // the start window goes on
    try {
      sdl.Open();
      ADD_FAILURE() << "Open did not report the failure";
    } catch (const engine::EngineError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Cannot open the display: ", 0), 0u) << e.what();
    }
  }
  setenv("SDL_VIDEODRIVER", before.c_str(), 1);
}

// Starts a sound before the first frame and records, in each frame, whether SDL's audio and
// joystick services had started by then.
class FirstFrameGame : public enginetest::QuietGame {
 public:
  static constexpr int Music = 11;  // 1.2 s long in the test catalogue
  explicit FirstFrameGame(engine::Engine& e) : QuietGame(e) {}
  void OnInitialize() override { engine_.Sound(Music).Play(); }
  void OnFlip() override {
    audioOpen.push_back(SDL_WasInit(SDL_INIT_AUDIO) != 0);
    padsOpen.push_back(SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0);
    if (audioOpen.size() == 7) engine_.Close();
  }

  std::vector<bool> audioOpen;
  std::vector<bool> padsOpen;
};

TEST_F(SdlPrepareTest, RunShowsTheFirstFrameBeforeTheSoundAndThePadsOpenAndThenTheWorkPutOff) {
  enginetest::TempFolder assets("prepare-assets");
  enginetest::WriteCatalogue(assets.Path(), enginetest::DistinctPalette());
  engine::SdlEngine sdl;
  sdl.LoadCatalogue(assets.Path().string(), GameCatalogue());
  sdl.PrepareDisplay();
  FirstFrameGame game(sdl);
  int runs = 0;
  int framesBeforeWork = -1;
  bool audioAtWork = false;
  bool padsAtWork = false;
  bool musicAtWork = false;
  sdl.AfterFirstFrame([&] {
    ++runs;
    framesBeforeWork = sdl.FramesPresented();
    audioAtWork = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    padsAtWork = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    // The sound started before the output opened plays on from where it is.
    musicAtWork = Mix_Playing(FirstFrameGame::Music) != 0;
  });
  EXPECT_EQ(sdl.Run(game), 0);
  // Four frames shown, then the sound and the pads open; the work comes a turn later.
  EXPECT_EQ(game.audioOpen, (std::vector<bool>{false, false, false, false, true, true, true}));
  EXPECT_EQ(game.padsOpen, (std::vector<bool>{false, false, false, false, true, true, true}));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(framesBeforeWork, 5);
  EXPECT_TRUE(audioAtWork);
  EXPECT_TRUE(padsAtWork);
  EXPECT_TRUE(musicAtWork);
}

SDL_Event Key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
  event.key.keysym.sym = sym;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

SDL_Event Focus() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  return event;
}

// Pushes one list of events before each frame's draw; records the keys the game is given and
// whether Return reads as held in each frame.
class FocusKeysGame : public enginetest::QuietGame {
 public:
  FocusKeysGame(engine::Engine& e, std::vector<std::vector<SDL_Event>> frames)
      : QuietGame(e), frames_(std::move(frames)) {}
  void OnFlip() override {
    returnHeld.push_back(engine_.IsKeyDown(engine::vk::Return));
    if (frame_ == frames_.size()) {
      engine_.Close();
      return;
    }
    for (SDL_Event event : frames_[frame_++]) SDL_PushEvent(&event);
  }
  void OnKeyDown(int key) override { keys.push_back(key); }

  std::vector<int> keys;
  std::vector<bool> returnHeld;

 private:
  std::vector<std::vector<SDL_Event>> frames_;
  std::size_t frame_ = 0;
};

TEST_F(SdlPrepareTest, KeysHeldWhenTheFocusArrivesDoNothingUntilReleased) {
  using engine::vk::Return;
  using engine::vk::Space;
  engine::SdlEngine sdl;
  FocusKeysGame game(
      sdl, {// The focus arrives with Return and Space held (SDL reports them as pressed).
            {Focus(), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN),
             Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE)},
            // The held Return repeats, then is released; Space is released.
            {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, true)},
            {Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN),
             Key(SDL_KEYUP, SDL_SCANCODE_SPACE, SDLK_SPACE)},
            // Pressed again in the window: a key like any other, and held.
            {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN)},
            // The focus arrives, then another event, then a key a frame later: pressed here.
            {Focus()},
            {Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN),
             Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE)},
            {}});
  EXPECT_EQ(sdl.Run(game), 0);
  EXPECT_EQ(game.keys, (std::vector<int>{Return, Space}));
  // Read at the start of frames 1..8: the events pushed in a frame are seen from the next one.
  EXPECT_EQ(game.returnHeld,
            (std::vector<bool>{false, false, false, false, true, true, false, false}));
}

}  // namespace
