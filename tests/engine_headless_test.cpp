// The headless engine: fake clock, frames, fade, stars, random numbers and failing handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/HeadlessEngine.h"

namespace {

using engine::HeadlessEngine;

// Records what the host calls, and can be told to fail.
class RecordingGame : public engine::GameHandlers {
 public:
  // The game keeps the engine so that handlers can read key state and close it.
  explicit RecordingGame(engine::Engine& e) : engine_(e) {}
  void OnInitialize() override { log += "init "; }
  void OnFlip() override {
    ++flips;
    // A throwing flip lets tests check that the engine survives a failing handler.
    if (failFlip) throw engine::EngineError("flip failed");
    // A value of 0 means the game never closes on its own.
    if (closeAfterFlips && flips >= closeAfterFlips) engine_.Close();
  }
  void OnKeyDown(int key) override {
    // The log marks "(down)" when the engine already reports the key as held while its key-down
    // handler runs.
    log += "key" + std::to_string(key) + (engine_.IsKeyDown(key) ? "(down) " : " ");
  }
  void OnMouseMove(int x, int y, bool right) override {
    log += "move" + std::to_string(x) + "," + std::to_string(y) + (right ? "R " : " ");
  }
  void OnMouseUp(int x, int y, engine::MouseButton button) override {
    log += "up" + std::to_string(x) + "," + std::to_string(y) +
           (button == engine::MouseButton::Right ? "R " : " ");
  }
  // The direction is logged as its integer value, and Up shows as 1 in the expected log.
  void OnJoystick(engine::JoyDirection d) override { log += "joy" + std::to_string(int(d)) + " "; }
  void OnCloseRequest() override {
    log += "close ";
    engine_.Close();
  }

  std::string log;
  int flips = 0;
  int closeAfterFlips = 0;
  bool failFlip = false;

 private:
  engine::Engine& engine_;
};

TEST(HeadlessTest, DeliversEventsAndKeyState) {
  HeadlessEngine engine;
  RecordingGame game(engine);
  // Attach runs OnInitialize, which is why the log starts with "init ".
  engine.Attach(game);
  engine.KeyDown(engine::vk::Escape);
  engine.KeyUp(engine::vk::Escape);
  EXPECT_FALSE(engine.IsKeyDown(engine::vk::Escape));
  engine.MouseMove(10, 20, true);
  engine.MouseUp(30, 40, engine::MouseButton::Right);
  engine.Joystick(engine::JoyDirection::Up);
  engine.RequestClose();
  // Escape logs as 27. KeyUp adds nothing because the game does not override it.
  EXPECT_EQ(game.log, "init key27(down) move10,20R up30,40R joy1 close ");
  EXPECT_TRUE(engine.CloseRequested());
}

TEST(HeadlessTest, RunForShowsFramesAtTheRateAndMovesTheClock) {
  // The fake clock starts at 5000 ms.
  HeadlessEngine engine(5000);
  RecordingGame game(engine);
  engine.Attach(game);
  // Running 1000 ms at one frame per 20 ms gives 50 flips, and the clock ends at 5000 + 1000.
  engine.RunFor(1000, 20);
  EXPECT_EQ(game.flips, 50);
  EXPECT_EQ(engine.FramesPresented(), 50);
  EXPECT_EQ(engine.Now(), 6000u);
}

TEST(HeadlessTest, RunInitialisesOnceAndReturnsWhenTheGameCloses) {
  HeadlessEngine engine;
  RecordingGame game(engine);
  game.closeAfterFlips = 3;
  // Run returns 0 once the game calls Close on its third flip, and OnInitialize runs only once.
  EXPECT_EQ(engine.Run(game), 0);
  EXPECT_EQ(game.log, "init ");
  EXPECT_EQ(game.flips, 3);
}

TEST(HeadlessTest, AFailingHandlerBeepsAndTheNextFrameRuns) {
  HeadlessEngine engine;
  RecordingGame game(engine);
  engine.Attach(game);
  game.failFlip = true;
  // The throwing frame causes one beep, and that frame is not presented.
  engine.Frame();
  EXPECT_EQ(engine.Beeps(), 1);
  EXPECT_EQ(engine.FramesPresented(), 0);  // the failed frame is not shown
  game.failFlip = false;
  engine.Frame();
  EXPECT_EQ(game.flips, 2);
  EXPECT_EQ(engine.Beeps(), 1);
  EXPECT_EQ(engine.FramesPresented(), 1);
}

TEST(HeadlessTest, AFailingTimerHandlerBeepsAndOtherTimersStillFire) {
  HeadlessEngine engine;
  int later = 0;
  // Both timers share a 10 ms period, so the failing one runs in the same Advance as the other.
  engine::Timer failing(
      engine.Timers(), 10, [] { throw engine::EngineError("timer failed"); }, true);
  engine::Timer other(
      engine.Timers(), 10, [&] { ++later; }, true);
  engine.Advance(10);
  EXPECT_EQ(engine.Beeps(), 1);
  EXPECT_EQ(later, 1);
}

TEST(HeadlessTest, AnEngineOperationThatFailsEndsOnlyItsHandler) {
  HeadlessEngine engine;
  engine::Timer t(
      engine.Timers(), 10, [&] { engine.Draw(0, 0, 36, true); }, true);
  // The timer fires at 10, 20 and 30 ms. The expected three beeps show that the Draw call fails
  // each time without stopping the timer.
  engine.Advance(30);
  EXPECT_EQ(engine.Beeps(), 3);
}

// Keeps every palette the fade presents.
class FadeRecorder : public HeadlessEngine {
 public:
  std::vector<engine::Palette> presented;

 protected:
  // Each palette is recorded and then passed on, so the base engine still counts the frame.
  void Present(const engine::Palette& palette) override {
    presented.push_back(palette);
    HeadlessEngine::Present(palette);
  }
};

TEST(FadeTest, ScalesThePaletteStepByStepAndEndsOnBlack) {
  FadeRecorder engine;
  engine::Palette palette{};
  palette[0] = {200, 100, 7};
  palette[255] = {255, 255, 255};
  engine.SetPalette(palette);
  // FadeOut(4) presents 5 palettes, each channel scaled by (4 - k) / 4 and truncated. For example,
  // blue 7 goes 7, 5 (from 5.25), 3 (from 3.5), 1 (from 1.75), 0.
  engine.FadeOut(4);
  ASSERT_EQ(engine.presented.size(), 5u);
  const std::uint8_t reds[] = {200, 150, 100, 50, 0};
  const std::uint8_t blues[] = {7, 5, 3, 1, 0};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(engine.presented[k][0].r, reds[k]);
    EXPECT_EQ(engine.presented[k][0].g, reds[k] / 2);
    EXPECT_EQ(engine.presented[k][0].b, blues[k]);
  }
  EXPECT_EQ(engine.LastPresentedPalette(), engine::Palette{});
  // After the fade, the engine's own palette is black as well.
  EXPECT_EQ(engine.GetPalette(), engine::Palette{});  // stays dark until set again
}

TEST(FadeTest, FiftyStepsShowFiftyOneFrames) {
  HeadlessEngine engine;
  engine::Palette palette;
  palette.fill({255, 255, 255});
  engine.SetPalette(palette);
  engine.FadeOut(50);
  // A fade of n steps presents n + 1 frames, the last of them black.
  EXPECT_EQ(engine.FramesPresented(), 51);
  EXPECT_EQ(engine.LastPresentedPalette(), engine::Palette{});
}

TEST(FadeTest, ZeroStepsShowsBlackOnce) {
  HeadlessEngine engine;
  engine::Palette palette;
  palette.fill({9, 9, 9});
  engine.SetPalette(palette);
  engine.FadeOut(0);
  // Zero steps still present one frame, and that frame is black.
  EXPECT_EQ(engine.FramesPresented(), 1);
  EXPECT_EQ(engine.LastPresentedPalette(), engine::Palette{});
}

// This collects the nonzero pixels in row order, treating index 0 as the sky.
std::vector<std::pair<int, int>> StarPixels(const engine::Surface& back) {
  std::vector<std::pair<int, int>> stars;
  for (int y = 0; y < back.Height(); ++y) {
    for (int x = 0; x < back.Width(); ++x) {
      if (back.At(x, y) != 0) stars.emplace_back(x, y);
    }
  }
  return stars;
}

TEST(StarTest, ClearsTheScreenAndDrawsUpToTwoHundredColouredStars) {
  HeadlessEngine engine;
  engine.StarInit();
  // Filling with 77 checks that StarUpdate clears the screen: no star pixel may still hold 77.
  engine.Fill(77);
  engine.StarUpdate();
  const auto stars = StarPixels(engine.BackSurface());
  EXPECT_LE(stars.size(), 200u);
  EXPECT_GE(stars.size(), 150u);  // a few may share a pixel
  for (const auto& [x, y] : stars) EXPECT_NE(engine.BackSurface().At(x, y), 77);
}

TEST(StarTest, VisibleColoursAreThoseWithABrightChannel) {
  engine::Palette palette{};  // all black
  // A colour is visible only when some channel reaches 64, so 63 on every channel is too dark.
  palette[1] = {63, 63, 63};  // too dark
  palette[2] = {64, 0, 0};
  palette[3] = {0, 0, 200};
  palette[200] = {0, 255, 0};
  palette[0] = {255, 255, 255};  // the sky itself is never a star colour
  EXPECT_EQ(engine::VisibleStarColours(palette), (std::vector<std::uint8_t>{2, 3, 200}));
  // When no entry is bright, all 255 indices other than 0 are returned.
  EXPECT_EQ(engine::VisibleStarColours(engine::Palette{}).size(), 255u);
}

TEST(StarTest, EveryStarIsDrawnInAVisibleColour) {
  HeadlessEngine engine;
  engine::Palette palette{};
  for (int i = 0; i < 256; ++i) {
    // Indices 0, 7, ..., 252 (37 of them) are black, which leaves 219 visible colours.
    const std::uint8_t level = i % 7 == 0 ? 0 : 200;  // one entry in seven is black
    palette[std::size_t(i)] = {level, level, level};
  }
  engine.SetPalette(palette);
  engine.StarInit();
  std::set<int> used;
  for (int frame = 0; frame < 100; ++frame) {
    engine.StarUpdate();
    for (const auto& [x, y] : StarPixels(engine.BackSurface())) {
      used.insert(engine.BackSurface().At(x, y));
    }
  }
  for (int colour : used) EXPECT_NE(colour % 7, 0) << colour;
  EXPECT_GT(used.size(), 150u);  // all the visible ones, not a few
}

TEST(StarTest, StarsFlyOutwardFromTheCentre) {
  HeadlessEngine engine;
  engine.StarInit();
  // This is the mean distance of the star pixels from (200, 100), the point the stars are expected
  // to leave.
  const auto meanDistance = [&] {
    double sum = 0;
    const auto stars = StarPixels(engine.BackSurface());
    for (const auto& [x, y] : stars) sum += std::hypot(x - 200.0, y - 100.0);
    return sum / double(stars.size());
  };
  engine.StarUpdate();
  const auto before = StarPixels(engine.BackSurface());
  engine.StarUpdate();
  const auto after = StarPixels(engine.BackSurface());
  // Most stars moved (or stayed) away from the centre, none jumped far unless respawned.
  int outward = 0;
  for (const auto& [x, y] : after) {
    for (const auto& [bx, by] : before) {
      // A star counts as outward when it lies within 3 pixels of a previous star and is no closer
      // to the centre than that star.
      if (std::abs(x - bx) <= 3 && std::abs(y - by) <= 3 &&
          std::hypot(x - 200.0, y - 100.0) >= std::hypot(bx - 200.0, by - 100.0)) {
        ++outward;
        break;
      }
    }
  }
  EXPECT_GT(outward, 150);
  // After 300 more updates, the stars must still number at least 150 and lie spread away from the
  // centre.
  for (int i = 0; i < 300; ++i) engine.StarUpdate();
  EXPECT_GE(StarPixels(engine.BackSurface()).size(), 150u);  // respawned, never exhausted
  EXPECT_GT(meanDistance(), 50);
}

TEST(StarTest, StarInitSeedsTheRandomGeneratorFromTheClock) {
  HeadlessEngine a(1234);
  HeadlessEngine b(1234);
  HeadlessEngine c(1235);
  a.Randomize(1);
  b.Randomize(2);
  a.StarInit();
  b.StarInit();
  c.StarInit();
  a.StarUpdate();
  b.StarUpdate();
  c.StarUpdate();
  // a and b share the clock 1234 but had different Randomize seeds, yet they draw the same stars,
  // so StarInit seeds the generator from the clock alone.
  EXPECT_EQ(StarPixels(a.BackSurface()), StarPixels(b.BackSurface()));
  EXPECT_NE(StarPixels(a.BackSurface()), StarPixels(c.BackSurface()));
  // The two generators stay in step after StarInit.
  EXPECT_EQ(a.Random(1000000), b.Random(1000000));
}

TEST(RandomTest, StaysInRangeAndRepeatsForASeed) {
  HeadlessEngine a;
  HeadlessEngine b;
  a.Randomize(42);
  b.Randomize(42);
  // This holds a tally for each of the three results.
  std::array<int, 3> seen{};
  for (int i = 0; i < 300; ++i) {
    const int n = a.Random(3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    ++seen[n];
    ASSERT_EQ(n, b.Random(3));
  }
  // 300 draws over 3 values average 100 each, so a count of 50 or fewer shows a skewed spread.
  for (int count : seen) EXPECT_GT(count, 50);
  // A range of zero or a negative range returns 0 and does not throw.
  EXPECT_EQ(a.Random(0), 0);
  EXPECT_EQ(a.Random(-5), 0);
}

TEST(ScreenshotTest, SavesTheBackSurfaceWithThePalette) {
  HeadlessEngine engine;
  engine::Palette palette{};
  palette[5] = {1, 2, 3};
  engine.SetPalette(palette);
  engine.Fill(5);
  // The last pixel checks that row order and width survive the save.
  engine.BackSurface().At(639, 479) = 9;
  const std::string file = ::testing::TempDir() + "kraklin-shot.bmp";
  engine.SaveBitmap(file);
  engine::Palette loadedPalette{};
  const engine::Surface loaded = engine::LoadBmp(file, &loadedPalette);
  // The file is removed before the checks, so a failing expectation does not leave it behind.
  std::remove(file.c_str());
  EXPECT_EQ(loaded.Width(), 640);
  EXPECT_EQ(loaded.Height(), 480);
  EXPECT_EQ(loaded.At(0, 0), 5);
  EXPECT_EQ(loaded.At(639, 479), 9);
  EXPECT_EQ(loadedPalette, palette);
  // A path that cannot be written is reported as an EngineError.
  EXPECT_THROW(engine.SaveBitmap("/nonexistent-folder/shot.bmp"), engine::EngineError);
}

TEST(JoystickTest, AxesGiveTheNinePositions) {
  using engine::JoyDirection;
  // (Z, -Z) still counts as Centre, and Z + 1 leaves the dead zone. Negative y means up, and
  // positive y means down.
  constexpr int Z = engine::JoystickDeadZone;
  struct Case {
    int x;
    int y;
    JoyDirection expected;
  };
  for (const Case& c :
       {Case{0, 0, JoyDirection::Centre}, Case{Z, -Z, JoyDirection::Centre},
        Case{-32768, 0, JoyDirection::Left}, Case{32767, 0, JoyDirection::Right},
        Case{0, -32768, JoyDirection::Up}, Case{0, 32767, JoyDirection::Down},
        Case{-Z - 1, -Z - 1, JoyDirection::UpLeft}, Case{Z + 1, -32768, JoyDirection::UpRight},
        Case{-32768, 32767, JoyDirection::DownLeft}, Case{32767, Z + 1, JoyDirection::DownRight}}) {
    EXPECT_EQ(engine::DirectionFromAxes(c.x, c.y), c.expected) << c.x << ", " << c.y;
  }
}

}  // namespace
