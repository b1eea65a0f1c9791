// The frame loop on the headless engine: phases, presentation, demo, game over, best list, exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Didada.h"
#include "FrameMath.h"
#include "TestCatalogue.h"
#include "engine/HeadlessEngine.h"

namespace {

constexpr int TitleMusic = 11;
constexpr std::uint8_t FontColour = TestImageColour(35);

class FrameLoop : public testing::Test {
 protected:
  FrameLoop() {
    // Settings are read at creation: keep them away from the real home folder.
    const auto home = std::filesystem::temp_directory_path() / "kraklin-frameloop-test";
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    InstallTestCatalogue(engine);
    form = std::make_unique<TForm1>(engine);
    engine.Attach(*form);
  }

  // Frames at 16 ms until the presentation is over (credits and title skipped by keys).
  void SkipPresentation() {
    engine.Frame();
    engine.KeyDown(engine::vk::Space);
    engine.KeyUp(engine::vk::Space);
    engine.Frame();  // starts the title stage
    engine.KeyDown(engine::vk::Space);
    engine.KeyUp(engine::vk::Space);
    engine.Frame();
  }

  std::uint8_t Pixel(int x, int y) { return engine.BackSurface().At(x, y); }

  // Whether a glyph cell of the bitmap font was drawn with its top-left corner at (x, y).
  bool GlyphAt(int x, int y) { return Pixel(x + 1, y + 1) == FontColour; }

  engine::HeadlessEngine engine;
  std::unique_ptr<TForm1> form;
};

TEST_F(FrameLoop, CreditsThenTitleWithMusicThenTheGame) {
  engine.RunFor(4900);
  EXPECT_FALSE(form->phase.TitleReached);
  EXPECT_FALSE(engine.Sound(TitleMusic).IsPlaying());
  EXPECT_TRUE(GlyphAt(CentredTextX("KRAKLIN") + 20, 280)) << "credits name the game";

  engine.RunFor(200);
  EXPECT_TRUE(form->phase.TitleReached);
  EXPECT_TRUE(engine.Sound(TitleMusic).IsPlaying());
  EXPECT_TRUE(form->TimerPresent.Enabled());
  EXPECT_EQ(form->TimerPresent.Interval(), 35000u);
  EXPECT_EQ(Pixel(1, 1), TestImageColour(42));
  EXPECT_NE(Pixel(0, 0), TestImageColour(42)) << "the title picture stands at (1, 1)";

  engine.RunFor(35000);
  EXPECT_FALSE(form->TimerPresent.Enabled());
  EXPECT_TRUE(engine.Sound(TitleMusic).IsPlaying()) << "the music outlasts the title by 0.84 s";
  engine.RunFor(900);
  EXPECT_FALSE(engine.Sound(TitleMusic).IsPlaying());
}

TEST_F(FrameLoop, AKeySkipsEachPresentationStageAndDoesNothingElse) {
  engine.Frame();
  engine.KeyDown('S');
  engine.KeyUp('S');
  EXPECT_FALSE(form->TimerPresent.Enabled());
  EXPECT_TRUE(form->StarFieldOn) << "the key only ended the credits";

  engine.Frame();
  EXPECT_TRUE(form->phase.TitleReached);
  EXPECT_TRUE(engine.Sound(TitleMusic).IsPlaying());

  engine.KeyDown('F');
  engine.KeyUp('F');
  EXPECT_FALSE(engine.Sound(TitleMusic).IsPlaying());
  EXPECT_FALSE(form->TimerPresent.Enabled());
  EXPECT_FALSE(form->ShowFps);

  engine.Frame();
  EXPECT_FALSE(engine.Sound(TitleMusic).IsPlaying()) << "the title stage starts only once";
}

TEST_F(FrameLoop, CreditsShowTheStarFieldEvenWhenItIsSwitchedOff) {
  form->StarFieldOn = false;
  engine.Fill(7);
  engine.Frame();
  EXPECT_EQ(Pixel(600, 5), 0) << "the star field clears the screen before the credits";
}

TEST_F(FrameLoop, DemoAlternatesThirtySecondsOnAndSixOff) {
  SkipPresentation();
  EXPECT_FALSE(form->phase.DemoRunning);
  engine.RunFor(5000);  // first tick five seconds after start-up
  ASSERT_TRUE(form->phase.DemoRunning);
  EXPECT_EQ(form->TimerDemo.Interval(), 30000u);
  EXPECT_GE(form->play.levelNumber, 4);
  EXPECT_LE(form->play.levelNumber, 7);
  EXPECT_EQ(form->play.isComputer, (std::array<bool, 4>{false, true, true, true}));

  engine.RunFor(30000);
  EXPECT_FALSE(form->phase.DemoRunning);
  EXPECT_EQ(form->TimerDemo.Interval(), 6000u);
  engine.RunFor(6000);
  EXPECT_TRUE(form->phase.DemoRunning);
}

TEST_F(FrameLoop, FramesPerSecondIsCountedOverWholeSeconds) {
  SkipPresentation();
  EXPECT_EQ(form->fps.FramesPerSecond, 0);
  engine.RunFor(900, 10);
  EXPECT_EQ(form->fps.FramesPerSecond, 0) << "no full second yet";
  engine.RunFor(1200, 10);
  EXPECT_GE(form->fps.FramesPerSecond, 99);
  EXPECT_LE(form->fps.FramesPerSecond, 102);
}

TEST_F(FrameLoop, BestListCirclesWhenNothingElseIsShown) {
  SkipPresentation();
  form->phase.MenuShown = false;
  form->TimerDemo.SetEnabled(false);
  engine.Advance(100);
  engine.Frame();
  const int x = form->bestList.offsetX;
  const int y = form->bestList.offsetY;
  EXPECT_TRUE(GlyphAt(x + 60, y + 3)) << "BEST CHALLENGE PLAYERS";
  EXPECT_TRUE(GlyphAt(x + 50, y + 60)) << "first line, first glyph";

  engine.Frame();
  EXPECT_NE(form->bestList.BestListAngle, 0);
  EXPECT_TRUE(form->bestList.offsetX != x || form->bestList.offsetY != y);

  form->phase.MenuShown = true;
  engine.Fill(0);
  engine.Frame();
  const int x2 = form->bestList.offsetX;
  const int y2 = form->bestList.offsetY;
  EXPECT_FALSE(GlyphAt(x2 + 60, y2 + 3)) << "the menu and the best list never show together";
}

TEST_F(FrameLoop, GameOverShowsForOneSecond) {
  SkipPresentation();
  form->TimerDemo.SetEnabled(false);
  form->phase.MenuShown = false;
  form->phase.GameOverShown = true;
  form->Timergameov.SetEnabled(true);
  engine.Frame();
  EXPECT_TRUE(GlyphAt(230, 210));
  EXPECT_TRUE(GlyphAt(390, 210));
  engine.RunFor(1000);
  EXPECT_FALSE(form->phase.GameOverShown);
  EXPECT_FALSE(form->Timergameov.Enabled());
}

TEST_F(FrameLoop, ChallengeCongratulationHidesGameOver) {
  SkipPresentation();
  form->TimerDemo.SetEnabled(false);
  form->phase.MenuShown = false;
  form->phase.GameOverShown = true;
  form->phase.ChallengeFinished = true;
  engine.Frame();
  EXPECT_TRUE(GlyphAt(70, 10)) << "CONGRATULATION YOU HAVE";
  EXPECT_FALSE(GlyphAt(230, 210)) << "no GAME OVER under the congratulation";
}

TEST_F(FrameLoop, QuitDrawsNothingMoreAndFadesOut) {
  SkipPresentation();
  form->phase.QuitRequested = true;
  engine.Fill(42);
  engine.Frame();
  EXPECT_EQ(Pixel(320, 240), 42) << "a quitting frame draws nothing";
  EXPECT_TRUE(form->TimerFin.Enabled());
  engine.Advance(10);
  EXPECT_TRUE(engine.CloseRequested());
  for (const engine::Rgb& c : engine.LastPresentedPalette()) {
    EXPECT_EQ(c, (engine::Rgb{0, 0, 0}));
  }
}

}  // namespace
