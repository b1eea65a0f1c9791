// The SDL2 backend opens, runs frames, timers and sounds, and closes, on the offscreen video and
// dummy audio drivers (no display or sound card needed).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EngineTestFiles.h"
#include "GameCatalogue.h"
#include "QuietGame.h"
#include "engine/SdlEngine.h"

namespace {

class ClosingGame : public enginetest::QuietGame {
 public:
  explicit ClosingGame(engine::Engine& e) : QuietGame(e) {}
  void OnInitialize() override {
    ++initialised;
    framesBeforeInit = flips;
    engine_.StarInit();
  }
  void OnFlip() override {
    ++flips;
    engine_.StarUpdate();
    engine_.GetCanvas().TextOut(0, 0, "frame " + std::to_string(flips));
    engine_.ReleaseCanvas();
    if (flips == 3) engine_.Draw(0, 0, 36, false);  // fails: beeps, the next frame runs
    if (flips >= 6 && ticks >= 2) engine_.Close();
  }

  int initialised = 0;
  int framesBeforeInit = -1;
  int flips = 0;
  int ticks = 0;
};

// Draws the same picture in every frame but the fourth, which changes one pixel; closes in the
// eighth.
class StillGame : public enginetest::QuietGame {
 public:
  explicit StillGame(engine::Engine& e) : QuietGame(e) {}
  void OnFlip() override {
    ++flips;
    if (flips == 4) engine_.BackSurface().At(5, 5) = 3;
    if (flips == 8) engine_.Close();
  }

  int flips = 0;
};

class SdlEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // CTest sets these; set them too when the program is run by hand.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software renderer: Mesa's GL drivers keep allocations LeakSanitizer reports, and the
    // smoke test is about this backend, not the GL driver.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  }
};

TEST_F(SdlEngineTest, OpensRunsFramesAndTimersAndCloses) {
  enginetest::TempFolder assets("sdl-assets");
  enginetest::WriteCatalogue(assets.Path(), enginetest::DistinctPalette());
  engine::SdlEngine sdl;
  sdl.LoadCatalogue(assets.Path().string(), GameCatalogue());
  ClosingGame game(sdl);
  engine::Timer timer(
      sdl.Timers(), 20, [&] { ++game.ticks; }, true);

  sdl.Sound(11).Play();
  sdl.Sound(0).Replay();
  EXPECT_TRUE(sdl.Sound(11).IsPlaying());
  sdl.Beep();
  EXPECT_FALSE(sdl.IsKeyDown(engine::vk::Escape));

  const std::uint32_t start = sdl.Now();
  EXPECT_EQ(sdl.Run(game), 0);
  EXPECT_EQ(game.initialised, 1);
  EXPECT_EQ(game.framesBeforeInit, 0);
  EXPECT_GE(game.flips, 6);
  EXPECT_GE(game.ticks, 2);
  // Neither the failed third frame nor the last, which closes the window, is shown.
  EXPECT_EQ(sdl.FramesPresented(), game.flips - 2);
  // Frames are paced (at most 60 per second here), not run flat out: of the six frames the first
  // is shown at once, so four refresh periods at least.
  EXPECT_GE(sdl.Now() - start, 4u * 1000 / 60);

  sdl.Sound(11).Stop();
  sdl.Sound(11).Play();  // resumes part-way through the mixer chunk
  sdl.FadeOut(3);
  sdl.ShutDownSound();
  sdl.Sound(11).Play();
  EXPECT_FALSE(sdl.Sound(11).IsPlaying());
}

TEST_F(SdlEngineTest, AnUnchangedFrameIsPacedButNotShownAgain) {
  engine::SdlEngine sdl;
  StillGame game(sdl);
  const std::uint32_t start = sdl.Now();
  EXPECT_EQ(sdl.Run(game), 0);
  EXPECT_EQ(game.flips, 8);
  EXPECT_EQ(sdl.FramesPresented(), 7);  // the eighth closed the window
  EXPECT_EQ(sdl.FramesShown(), 2);      // the first, and the fourth with its new pixel
  EXPECT_GE(sdl.Now() - start, 6u * 1000 / 60) << "frames not shown still take their time";

  // A fade of three steps: the first step has the palette of the frame shown, the others not.
  sdl.FadeOut(3);
  EXPECT_EQ(sdl.FramesPresented(), 11);
  EXPECT_EQ(sdl.FramesShown(), 5);
  sdl.ShowFrame(sdl.GetPalette());  // shown at once, as asked
  EXPECT_EQ(sdl.FramesShown(), 5) << "counts only the host loop's and the fade's frames";
}

TEST_F(SdlEngineTest, CanOpenAgainAfterClosing) {
  for (int i = 0; i < 2; ++i) {
    engine::SdlEngine sdl;
    ClosingGame game(sdl);
    engine::Timer timer(
        sdl.Timers(), 5, [&] { ++game.ticks; }, true);
    EXPECT_EQ(sdl.Run(game), 0);
  }
}

// Records whether the key of each key-down reads as down while that key-down is handled.
class TapGame : public ClosingGame {
 public:
  explicit TapGame(engine::Engine& e) : ClosingGame(e) {}
  void OnFlip() override {
    if (++frames == 1) {
      // A tap so quick that its key-up is queued before its key-down is handled.
      for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        event.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&event);
      }
    }
    if (frames == 4) engine_.Close();
  }
  void OnKeyDown(int key) override {
    downWhileHandled = key == engine::vk::Return && engine_.IsKeyDown(engine::vk::Return);
  }
  int frames = 0;
  bool downWhileHandled = false;
};

TEST_F(SdlEngineTest, AQuickTapIsDownWhileItsKeyDownIsHandled) {
  engine::SdlEngine sdl;
  TapGame game(sdl);
  EXPECT_EQ(sdl.Run(game), 0);
  EXPECT_TRUE(game.downWhileHandled);
  EXPECT_FALSE(sdl.IsKeyDown(engine::vk::Return)) << "and up once its key-up is handled";
}

// The only window of the process (the engine keeps its own private).
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1000; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

// A game that hides its window at its third frame; a timer shows it again 300 ms later.
class HidingGame : public ClosingGame {
 public:
  using ClosingGame::ClosingGame;
  void OnFlip() override {
    ++flips;
    if (hiddenAt == 0 && flips == 3) {
      SDL_HideWindow(TheWindow());
      hiddenAt = SDL_GetTicks();
      flipsAtHide = flips;
    }
    if (shownAt != 0 && flipsAfterShow == 0) flipsAfterShow = flips;
    if (shownAt != 0 && SDL_GetTicks() - shownAt > 100) closeNow = true;
  }
  Uint32 hiddenAt = 0;
  Uint32 shownAt = 0;
  int flipsAtHide = 0;
  int flipsAfterShow = 0;
  bool closeNow = false;
};

TEST_F(SdlEngineTest, NoFramesRunWhileTheWindowIsHiddenAndTimersGoOn) {
  engine::SdlEngine sdl;
  HidingGame game(sdl);
  int ticksWhileHidden = 0;
  engine::Timer tick(
      sdl.Timers(), 20,
      [&] {
        if (game.hiddenAt != 0 && game.shownAt == 0) {
          ++ticksWhileHidden;
          EXPECT_EQ(game.flips, game.flipsAtHide) << "a frame ran while the window was hidden";
          if (SDL_GetTicks() - game.hiddenAt >= 300) {
            SDL_ShowWindow(TheWindow());
            game.shownAt = SDL_GetTicks();
          }
        }
        if (game.closeNow) sdl.Close();
      },
      true);
  EXPECT_EQ(sdl.Run(game), 0);
  EXPECT_GE(ticksWhileHidden, 10);  // 300 ms of a 20 ms timer
  EXPECT_GT(game.flipsAfterShow, game.flipsAtHide) << "frames go on once the window is shown";
}

// A hidden window's fade shows nothing (its present could wait for a refresh that never comes)
// and leaves the palette black at once; a shown window's fade shows each step.
TEST_F(SdlEngineTest, FadeOfAHiddenWindowPresentsNothing) {
  engine::SdlEngine sdl;
  sdl.Open();
  sdl.SetPalette(engine::StandardPalette());
  SDL_HideWindow(TheWindow());
  const int before = sdl.FramesPresented();
  sdl.FadeOut(50);
  EXPECT_EQ(sdl.FramesPresented(), before);
  EXPECT_EQ(sdl.GetPalette()[255], (engine::Rgb{0, 0, 0}));
  SDL_ShowWindow(TheWindow());
  sdl.SetPalette(engine::StandardPalette());
  sdl.FadeOut(2);
  EXPECT_EQ(sdl.FramesPresented(), before + 3);
}

TEST_F(SdlEngineTest, EachSoundChannelTakesTheVolumeOfItsDescription) {
  enginetest::TempFolder assets("sdl-mix");
  enginetest::WriteCatalogue(assets.Path(), enginetest::DistinctPalette());
  engine::SdlEngine sdl;
  // Loaded before the sound output opens, so the volumes must survive the opening.
  sdl.LoadCatalogue(assets.Path().string(), {{},
                                             {{0, "00-bloup2.wav", {-1000, 0}},
                                              {5, "01-cloc.wav", {0, -1000}},
                                              {20, "02-Select.wav", {0, -2000}}}});
  sdl.Open();
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) GTEST_SKIP() << "no sound output opened";
  // 128 at full level; -10 dB is 128 / sqrt(10) = 40.5, -20 dB is 12.8.
  EXPECT_EQ(Mix_Volume(0, -1), 128);
  EXPECT_EQ(Mix_Volume(5, -1), 40);
  EXPECT_EQ(Mix_Volume(20, -1), 13);
}

// The sound device goes away while the title music plays (SDL's removal event, as when the sound
// server restarts): the output is opened again on the default device, the sounds are loaded anew
// with their volumes (a volume changed on the old output shows whether it was), and the music
// goes on from where it was.
class DeviceLosingGame : public enginetest::QuietGame {
 public:
  explicit DeviceLosingGame(engine::Engine& e) : QuietGame(e) {}
  void OnFlip() override {
    ++flips;
    if (flips == 2) {
      engine_.Sound(11).Play();  // 1.2 s long in the test catalogue
      Mix_Volume(11, 5);         // only the old output has this
      SDL_Event event{};
      event.type = SDL_AUDIODEVICEREMOVED;
      event.adevice.which = 2;
      event.adevice.iscapture = 0;
      SDL_PushEvent(&event);
    }
    if (flips == 6) {
      int rate = 0;
      Uint16 format = 0;
      int channels = 0;
      reopened = Mix_QuerySpec(&rate, &format, &channels) != 0;
      musicGoesOn = Mix_Playing(11) != 0;
      musicVolume = Mix_Volume(11, -1);
      engine_.Close();
    }
  }

  int flips = 0;
  bool reopened = false;
  bool musicGoesOn = false;
  int musicVolume = -1;
};

TEST_F(SdlEngineTest, ALostSoundDeviceIsReopenedAndTheMusicGoesOn) {
  enginetest::TempFolder assets("sdl-device");
  enginetest::WriteCatalogue(assets.Path(), enginetest::DistinctPalette());
  engine::SdlEngine sdl;
  sdl.LoadCatalogue(assets.Path().string(), GameCatalogue());
  sdl.Open();
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) GTEST_SKIP() << "no sound output opened";
  DeviceLosingGame game(sdl);
  EXPECT_EQ(sdl.Run(game), 0);
  EXPECT_TRUE(game.reopened);
  EXPECT_TRUE(game.musicGoesOn);
  // The title music's volume, -5.26 dB: 128 x 10^(-526 / 2000) = 69.9.
  EXPECT_EQ(game.musicVolume, 70);
}

// No sound device when the game started (the output could not open): the first device SDL
// reports added opens the output, with the sounds and their volumes.
class DeviceAddingGame : public enginetest::QuietGame {
 public:
  explicit DeviceAddingGame(engine::Engine& e) : QuietGame(e) {}
  void OnFlip() override {
    ++flips;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (flips == 1) {
      openAtStart = Mix_QuerySpec(&rate, &format, &channels) != 0;
      setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device appears
      SDL_Event event{};
      event.type = SDL_AUDIODEVICEADDED;
      event.adevice.which = 0;
      event.adevice.iscapture = 0;
      SDL_PushEvent(&event);
    }
    if (flips == 4) {
      openAfterAdded = Mix_QuerySpec(&rate, &format, &channels) != 0;
      volume = Mix_Volume(4, -1);
      engine_.Close();
    }
  }

  int flips = 0;
  bool openAtStart = true;
  bool openAfterAdded = false;
  int volume = -1;
};

TEST_F(SdlEngineTest, ADeviceAddedWhenNoneWasOpenOpensTheOutput) {
  enginetest::TempFolder assets("sdl-added");
  enginetest::WriteCatalogue(assets.Path(), enginetest::DistinctPalette());
  engine::SdlEngine sdl;
  sdl.LoadCatalogue(assets.Path().string(), GameCatalogue());
  const std::string driver = std::getenv("SDL_AUDIODRIVER");  // set by SetUp
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);             // no device at start
  DeviceAddingGame game(sdl);
  EXPECT_EQ(sdl.Run(game), 0);
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  EXPECT_FALSE(game.openAtStart);
  EXPECT_TRUE(game.openAfterAdded);
  // Sound 4 of the catalogue, -7.89 dB: 128 x 10^(-789 / 2000) = 51.6.
  EXPECT_EQ(game.volume, 52);
}

// A loud mono WAV (8 bit, every sample +64 from the middle) of the given length.
void WriteLoudWav(const std::filesystem::path& path, std::uint32_t bytes) {
  enginetest::WriteWav(path.string(), 22050, 8, bytes);
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  std::fseek(file, 44, SEEK_SET);  // the samples follow the 44-byte header
  const std::string loud(bytes, char(0x80 + 64));
  std::fwrite(loud.data(), 1, loud.size(), file);
  std::fclose(file);
}

struct ChannelSums {
  double left = 0;
  double right = 0;
};

// What the mixer sends to the device, added up per channel.
void AddUpChannels(void* sums, Uint8* stream, int bytes) {
  auto* s = static_cast<ChannelSums*>(sums);
  const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
  for (int i = 0; i + 1 < bytes / 2; i += 2) {
    s->left += std::abs(samples[i]);
    s->right += std::abs(samples[i + 1]);
  }
}

// The pan of the catalogue reaches the device: sound 0 (pan -1000) comes out 10 dB lower on the
// right, a factor of 10^(-1000 / 2000) = 0.316; sound 2 (pan 0) equally on both sides.
TEST_F(SdlEngineTest, EachSoundIsPannedAsItsDescriptionSays) {
  enginetest::TempFolder assets("sdl-pan");
  enginetest::WriteCatalogue(assets.Path(), enginetest::DistinctPalette());
  WriteLoudWav(assets.Path() / "sounds/00-bloup2.wav", 22050);
  WriteLoudWav(assets.Path() / "sounds/02-Select.wav", 22050);
  engine::SdlEngine sdl;
  sdl.LoadCatalogue(assets.Path().string(), GameCatalogue());
  sdl.Open();
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || channels != 2) {
    GTEST_SKIP() << "no stereo sound output opened";
  }
  for (const auto& [sound, ratio] : {std::pair{0, 0.316}, std::pair{2, 1.0}}) {
    SCOPED_TRACE(sound);
    ChannelSums sums;
    Mix_SetPostMix(AddUpChannels, &sums);
    sdl.Sound(sound).Play();
    SDL_Delay(300);
    Mix_SetPostMix(nullptr, nullptr);
    sdl.Sound(sound).Stop();
    ASSERT_GT(sums.left, 0) << "the dummy device took no samples";
    EXPECT_NEAR(sums.right / sums.left, ratio, 0.03);
  }
}

// Drives the joystick polling with SDL's virtual joystick, one position after the other (each once
// the game has seen the one before), then the mouse mapping with events pushed into the queue.
class InputGame : public ClosingGame {
 public:
  struct Move {
    int x, y;
    bool right;
    bool operator==(const Move&) const = default;
  };
  struct Position {
    Uint8 hat;
    Sint16 x, y;
  };

  explicit InputGame(engine::Engine& e) : ClosingGame(e) {}
  ~InputGame() override {
    if (stick_ != nullptr) SDL_JoystickClose(stick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
  }

  void OnFlip() override {
    if (device_ < 0) {
      // A plain joystick: one that SDL maps as a game controller plays as a pad instead.
      device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 0, 1);
      if (device_ < 0 || (stick_ = SDL_JoystickOpen(device_)) == nullptr) {
        failure = SDL_GetError();
        engine_.Close();
        return;
      }
      start_ = SDL_GetTicks();
    }
    if (SDL_GetTicks() - start_ > 3000) {
      failure = "timed out";
      engine_.Close();
      return;
    }
    // The next position once the game has seen the one before.
    if (next_ < positions.size() && directions.size() == next_) {
      const Position& p = positions[next_++];
      SDL_JoystickSetVirtualHat(stick_, 0, p.hat);
      SDL_JoystickSetVirtualAxis(stick_, 0, p.x);
      SDL_JoystickSetVirtualAxis(stick_, 1, p.y);
    }
    if (directions.size() == positions.size() && !mousePushed_) {
      mousePushed_ = true;
      Push(SDL_MOUSEMOTION, 0, SDL_BUTTON_RMASK, 30, 40);
      Push(SDL_MOUSEMOTION, 0, SDL_BUTTON_LMASK, 50, 60);
      Push(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 1, 2);
      Push(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0, 3, 4);
      Push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 5, 6);
    }
    if (ups.size() == 3) engine_.Close();
  }
  void OnJoystick(engine::JoyDirection direction) override { directions.push_back(direction); }
  void OnMouseMove(int x, int y, bool right) override { moves.push_back({x, y, right}); }
  void OnMouseUp(int, int, engine::MouseButton button) override { ups.push_back(button); }

  std::vector<Position> positions;
  std::vector<engine::JoyDirection> directions;
  std::vector<Move> moves;
  std::vector<engine::MouseButton> ups;
  std::string failure;

 private:
  static void Push(Uint32 type, Uint8 button, Uint32 state, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.state = state;
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = button;
      event.button.x = x;
      event.button.y = y;
    }
    SDL_PushEvent(&event);
  }

  int device_ = -1;
  SDL_Joystick* stick_ = nullptr;
  std::size_t next_ = 0;
  Uint32 start_ = 0;
  bool mousePushed_ = false;
};

TEST_F(SdlEngineTest, JoystickAndMouseReachTheGameAsTheirOwnEvents) {
  using engine::JoyDirection;
  // The offscreen window never has the focus, without which SDL drops joystick changes.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  engine::SdlEngine sdl;
  InputGame game(sdl);
  // The hat first, then the stick when the hat is centred; a change is reported once.
  game.positions = {{SDL_HAT_UP, 0, 0},   {SDL_HAT_CENTERED, 0, 32767},  {SDL_HAT_CENTERED, 0, 0},
                    {SDL_HAT_DOWN, 0, 0}, {SDL_HAT_CENTERED, 0, -32768}, {SDL_HAT_LEFTUP, 0, 0}};
  EXPECT_EQ(sdl.Run(game), 0);
  ASSERT_EQ(game.failure, "") << game.directions.size() << " directions, " << game.moves.size()
                              << " moves, " << game.ups.size() << " releases seen";
  EXPECT_EQ(game.directions, (std::vector<JoyDirection>{JoyDirection::Up, JoyDirection::Down,
                                                        JoyDirection::Centre, JoyDirection::Down,
                                                        JoyDirection::Up, JoyDirection::UpLeft}));
  EXPECT_EQ(game.moves, (std::vector<InputGame::Move>{{30, 40, true}, {50, 60, false}}));
  EXPECT_EQ(game.ups, (std::vector<engine::MouseButton>{engine::MouseButton::Right,
                                                        engine::MouseButton::Middle,
                                                        engine::MouseButton::Left}));
}

// The system font through SDL2_ttf, which needs no display: nothing is opened here.
TEST(SdlCanvasTest, TextUsesTheNearestPaletteColourOnWhiteOrOnNothing) {
  engine::SdlEngine engine;
  engine::Palette palette{};
  palette[200] = {240, 20, 20};
  palette[250] = {255, 255, 255};
  engine.SetPalette(palette);

  const auto countColours = [&](std::array<int, 256>& counts) {
    counts.fill(0);
    const engine::Surface& back = engine.BackSurface();
    for (int y = 0; y < back.Height(); ++y) {
      for (int x = 0; x < back.Width(); ++x) ++counts[back.At(x, y)];
    }
  };
  std::array<int, 256> counts;

  engine.Fill(7);
  engine::Canvas& canvas = engine.GetCanvas();
  canvas.fontColour = {255, 0, 0};
  canvas.TextOut(10, 10, "FPS: 60");
  engine.ReleaseCanvas();
  countColours(counts);
  EXPECT_GT(counts[200], 20);   // the glyphs
  EXPECT_GT(counts[250], 100);  // the white box behind them
  EXPECT_EQ(counts[200] + counts[250] + counts[7], 640 * 480);
  // The text box starts at the given point and is about one line of an 8-point font high.
  const engine::Surface& back = engine.BackSurface();
  EXPECT_EQ(back.At(9, 10), 7);
  EXPECT_NE(back.At(10, 10), 7);
  int boxHeight = 0;
  while (back.At(10, 10 + boxHeight) != 7) ++boxHeight;
  EXPECT_GE(boxHeight, 11);
  EXPECT_LE(boxHeight, 16);

  engine.Fill(7);
  canvas.transparentBackground = true;
  canvas.TextOut(-3, 475, "clipped at the corner");
  canvas.TextOut(10, 10, "FPS: 60");
  countColours(counts);
  EXPECT_GT(counts[200], 20);
  EXPECT_EQ(counts[250], 0);
  EXPECT_EQ(counts[200] + counts[7], 640 * 480);

  // With a shadow: behind every glyph pixel, one pixel right and down, the palette's black,
  // unless a glyph pixel lies there; and black nowhere else.
  palette[0] = {0, 0, 0};
  engine.SetPalette(palette);
  engine.Fill(7);
  canvas.shadow = true;
  canvas.TextOut(10, 10, "FPS: 60");
  canvas.shadow = false;
  const engine::Surface& shot = engine.BackSurface();
  int shadows = 0;
  for (int y = 1; y < shot.Height(); ++y) {
    for (int x = 1; x < shot.Width(); ++x) {
      const bool inkBefore = shot.At(x - 1, y - 1) == 200;
      if (shot.At(x, y) == 0) {
        ++shadows;
        EXPECT_TRUE(inkBefore) << x << "," << y;
      } else if (inkBefore) {
        EXPECT_EQ(shot.At(x, y), 200) << x << "," << y;
      }
    }
  }
  EXPECT_GT(shadows, 20);
}

// fontconfig chooses the system font: with DejaVu absent it offers another sans font, and with no
// font at all the canvas draws nothing, says so once, and tells its caller.
class SystemFontLookup : public testing::Test {
 protected:
  // A fontconfig setup whose only font folder is `fonts` (with the given fonts copied in).
  void UseOnly(const std::vector<std::string>& fonts) {
    const std::filesystem::path dir = folder.Path() / "fonts";
    std::filesystem::create_directories(dir);
    for (const std::string& font : fonts) {
      std::filesystem::copy_file(font, dir / std::filesystem::path(font).filename());
    }
    const std::string config = (folder.Path() / "fonts.conf").string();
    std::FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file,
                 "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                 "<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n",
                 dir.c_str(), (folder.Path() / "cache").c_str());
    std::fclose(file);
    const char* old = std::getenv("FONTCONFIG_FILE");
    if (old != nullptr) oldConfig_ = old;
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
  }
  ~SystemFontLookup() override {
    if (oldConfig_) {
      setenv("FONTCONFIG_FILE", oldConfig_->c_str(), 1);
    } else {
      unsetenv("FONTCONFIG_FILE");
    }
  }
  enginetest::TempFolder folder{"fonts"};

 private:
  std::optional<std::string> oldConfig_;
};

TEST_F(SystemFontLookup, AnotherSansFontWhenDejaVuIsMissing) {
  const std::string liberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  if (!std::filesystem::exists(liberation)) GTEST_SKIP() << "no Liberation Sans to offer";
  UseOnly({liberation});
  const std::vector<std::string> files = engine::SystemFontFiles();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.front(), (folder.Path() / "fonts/LiberationSans-Regular.ttf").string());
  engine::SdlEngine sdl;
  sdl.Fill(7);
  EXPECT_TRUE(sdl.GetCanvas().TextOut(10, 10, "FPS: 60"));
  EXPECT_NE(sdl.BackSurface().At(10, 10), 7);
}

TEST_F(SystemFontLookup, NoFontAtAllIsToldOnceAndDrawsNothing) {
  UseOnly({});
  EXPECT_TRUE(engine::SystemFontFiles().empty());
  engine::SdlEngine sdl;
  sdl.Fill(7);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sdl.GetCanvas().TextOut(10, 10, "FPS: 60"));
  EXPECT_FALSE(sdl.GetCanvas().TextOut(10, 30, "again"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no system font"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  EXPECT_EQ(sdl.BackSurface().At(10, 10), 7);
}

}  // namespace
