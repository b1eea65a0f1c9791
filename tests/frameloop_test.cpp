// The frame loop on the headless engine: phases, presentation, demo, game over, best list, exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "Didada.h"
#include "FrameMath.h"
#include "GameFolders.h"
#include "TestCatalogue.h"
#include "engine/HeadlessEngine.h"

namespace {

constexpr int TitleMusic = 11;
constexpr std::uint8_t FontColour = TestImageColour(35);

class FrameLoop : public testing::Test {
 protected:
  FrameLoop() {
    InstallTestCatalogue(engine);
    form = std::make_unique<reefwar::TForm1>(engine, folders.Paths());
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

  GameFolders folders;
  engine::HeadlessEngine engine;
  std::unique_ptr<reefwar::TForm1> form;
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
  EXPECT_EQ(form->LastKey, 0) << "not even kept for the name editor";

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

// Keys that pile up while a frame is slow are handled one after the other before the next frame:
// the first ends the credits, the second the title that would have begun in between, and neither
// reaches the main menu waiting underneath (Space or Return there would choose New game).
TEST_F(FrameLoop, TwoKeysBetweenTwoFramesEndTheCreditsAndTheTitleAndChooseNothing) {
  engine.Frame();
  engine.KeyDown(engine::vk::Space);
  engine.KeyUp(engine::vk::Space);
  engine.KeyDown(engine::vk::Return);
  engine.KeyUp(engine::vk::Return);
  EXPECT_TRUE(form->phase.TitleReached);
  EXPECT_FALSE(form->TimerPresent.Enabled());
  EXPECT_FALSE(form->menu.MenuSelectPending);

  engine.RunFor(3000);
  EXPECT_FALSE(engine.Sound(TitleMusic).IsPlaying()) << "the title was skipped, music and all";
  EXPECT_TRUE(form->phase.MenuShown);
  EXPECT_FALSE(form->phase.GameInProgress) << "no game chosen behind the presentation";
  EXPECT_EQ(form->menu.MenuCursor, 1);

  // A third key is the menu's own: Space there chooses New game.
  engine.KeyDown(engine::vk::Space);
  engine.KeyUp(engine::vk::Space);
  engine.RunFor(3000);
  EXPECT_TRUE(form->phase.GameInProgress);
  EXPECT_FALSE(form->phase.MenuShown);
}

TEST_F(FrameLoop, CreditsShowTheStarFieldEvenWhenItIsSwitchedOff) {
  form->StarFieldOn = false;
  engine.Fill(7);
  engine.Frame();
  // Above the credit lines (y 150 on) only the sky and its stars: cleared to colour 0, with
  // stars in the colours of the palette, which a plain fill would not draw.
  int stars = 0;
  for (int y = 0; y < 140; ++y) {
    for (int x = 0; x < engine::ScreenWidth; ++x) {
      EXPECT_NE(Pixel(x, y), 7) << "the screen was not cleared at " << x << ", " << y;
      stars += Pixel(x, y) != 0;
    }
  }
  // 200 stars spread over the screen put about 58 in these rows.
  EXPECT_GE(stars, 20);
  EXPECT_LE(stars, 200);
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

TEST_F(FrameLoop, BestListRestsInTheFirst50MsOfEachFrameRateWindow) {
  SkipPresentation();  // its last frame opened the first window
  form->TimerDemo.SetEnabled(false);
  const std::uint32_t start = engine.Now();
  std::int32_t angle = form->bestList.BestListAngle;
  for (std::uint32_t t = 10; t <= 1200; t += 10) {
    engine.Advance(10);
    engine.Frame();
    // The frame at 1010 closes the window, the one at 1020 opens the next.
    const bool resting = t <= 50 || (t >= 1020 && t <= 1070);
    const std::int32_t expected = resting ? angle : angle + 2;
    ASSERT_EQ(form->bestList.BestListAngle, expected) << "at " << t << " ms";
    angle = expected;
  }
  // Two frames at its start (the presentation's end and the next), then 10, 20, ... 1010.
  EXPECT_EQ(form->fps.FramesPerSecond, 103);
  EXPECT_EQ(static_cast<std::uint32_t>(form->fps.FpsWindowStart), start + 1020);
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

// A close while no frame runs (the window minimised or hidden, the desktop logging out): the
// program ends and the settings are written all the same.
TEST_F(FrameLoop, CloseWithoutFramesEndsAndWritesTheSettings) {
  SkipPresentation();
  form->settings.SIZEX = 12;
  engine.RequestClose();
  engine.Advance(50);  // timers only, no frame
  EXPECT_TRUE(engine.CloseRequested());
  EXPECT_NE(ReadFileText(folders.SettingsFile()).find("SIZEX=12\r\n"), std::string::npos);
}

// Without any system font the frame-rate line is written with the bitmap font: the frame does
// not fail, and "F" and "P" stand one and two pen steps (20 pixels) right of x = 10.
TEST_F(FrameLoop, WithoutASystemFontTheFrameRateLineUsesTheBitmapFont) {
  SkipPresentation();
  engine.SetSystemFontMissing(true);
  form->StarFieldOn = false;
  form->ShowFps = true;
  const int beeps = engine.Beeps();
  engine.Frame();
  EXPECT_EQ(engine.Beeps(), beeps) << "the frame failed";
  EXPECT_TRUE(GlyphAt(30, 15));
  EXPECT_TRUE(GlyphAt(50, 15));
}

// With the star field off the background is colour 0, wherever nothing else is drawn.
TEST_F(FrameLoop, StarFieldOffFillsTheBackgroundWithColourZero) {
  SkipPresentation();
  form->StarFieldOn = false;
  form->phase.MenuShown = false;  // the best list circles; the corners stay clear of it
  engine.Fill(7);
  engine.Frame();
  constexpr std::pair<int, int> clear[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {600, 250}};
  for (const auto& [x, y] : clear) {
    EXPECT_EQ(Pixel(x, y), 0) << x << ", " << y;
  }
}

// The frame-rate line shows FramesPerSecond, not the frames of the running window: with 1234
// frames a second and 5 frames so far, "FPS  : 1234" takes 11 cells of the headless stand-in
// (7 pixels each, from x = 10), "FPS  : 6" would take 8.
TEST_F(FrameLoop, FrameRateLineShowsTheFramesOfTheLastWholeSecond) {
  SkipPresentation();
  form->StarFieldOn = false;
  form->ShowFps = true;
  form->fps.windowOpen = true;
  form->fps.FpsWindowStart = static_cast<std::int32_t>(engine.Now());
  form->fps.FrameCount = 5;
  form->fps.FramesPerSecond = 1234;
  engine.Frame();
  const std::uint8_t ink = Pixel(10 + 3, 15 + 6);  // inside the "F" cell
  ASSERT_NE(ink, 0);
  constexpr int Cell = engine::HeadlessTextCellWidth;
  for (int i = 0; i < 11; ++i) {
    const bool blank = i == 3 || i == 4 || i == 6;  // the blanks of "FPS  : "
    EXPECT_EQ(Pixel(10 + Cell * i + 3, 15 + 6) == ink, !blank) << "cell " << i;
  }
  EXPECT_NE(Pixel(10 + Cell * 11 + 3, 15 + 6), ink) << "no twelfth character";
}

TEST_F(FrameLoop, GameOverAndCongratulationTextsByPhase) {
  SkipPresentation();
  form->TimerDemo.SetEnabled(false);
  form->settings.highScoreTable = {};  // keep the best list's glyphs out of the way
  form->StarFieldOn = false;           // every frame starts on colour 0
  struct Case {
    bool gameOver, challenge, demo, menu;
    bool gameOverText, congratulation;
    bool flagsKept;  // GameOverShown and ChallengeFinished after the frame
  };
  const Case cases[] = {
      {true, false, false, false, true, false, true},
      {true, false, true, false, false, false, false},  // every demo frame clears both
      {true, true, true, false, false, false, false},
      {true, false, false, true, false, false, true},
      {true, true, false, true, false, false, true},
      {false, true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "over " << c.gameOver << " challenge " << c.challenge
                                    << " demo " << c.demo << " menu " << c.menu);
    form->phase.GameOverShown = c.gameOver;
    form->phase.ChallengeFinished = c.challenge;
    form->phase.DemoRunning = c.demo;
    form->phase.MenuShown = c.menu;
    form->blink.BlinkPhase = true;  // no demo notice
    engine.Frame();
    EXPECT_EQ(GlyphAt(230, 210), c.gameOverText);
    EXPECT_EQ(GlyphAt(140, 100), c.congratulation) << "its last line, clear of the best list";
    EXPECT_EQ(form->phase.GameOverShown, c.flagsKept && c.gameOver);
    EXPECT_EQ(form->phase.ChallengeFinished, c.flagsKept && c.challenge);
  }
}

TEST_F(FrameLoop, DisplayKeysOnlyOutsideTheOptionsScreen) {
  SkipPresentation();
  for (bool options : {false, true}) {
    SCOPED_TRACE(testing::Message() << "options " << options);
    form->phase.OptionsShown = options;
    const bool stars = form->StarFieldOn, fps = form->ShowFps;
    engine.KeyDown('S');
    engine.KeyUp('S');
    EXPECT_EQ(form->LastKey, 'S');
    engine.KeyDown('F');
    engine.KeyUp('F');
    EXPECT_EQ(form->LastKey, 'F');
    EXPECT_EQ(form->StarFieldOn, options ? stars : !stars);
    EXPECT_EQ(form->ShowFps, options ? fps : !fps);
  }
}

TEST_F(FrameLoop, ScreenshotsAreNumberedFilesInTheCurrentFolder) {
  SkipPresentation();
  const std::filesystem::path folder = folders / "shots";
  std::filesystem::create_directories(folder);
  const auto oldFolder = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  for (int shot = 1; shot <= 3; ++shot) {
    engine.Fill(static_cast<std::uint8_t>(shot));
    engine.KeyDown('I');
    engine.KeyUp('I');
  }
  form->phase.OptionsShown = true;
  engine.KeyDown('I');
  engine.KeyUp('I');
  std::filesystem::current_path(oldFolder);

  for (int shot = 1; shot <= 3; ++shot) {
    SCOPED_TRACE(shot);
    engine::Palette palette;
    const engine::Surface image =
        engine::LoadBmp((folder / ("ScrShoot" + std::to_string(shot) + ".bmp")).string(), &palette);
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 480);
    EXPECT_EQ(image.At(320, 240), shot);
    EXPECT_EQ(palette, engine.GetPalette());
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "ScrShoot4.bmp")) << "not on the options screen";
  EXPECT_EQ(form->ScreenshotCounter, 3);
  std::filesystem::remove_all(folder);
}

TEST_F(FrameLoop, EscapeByPhase) {
  SkipPresentation();
  struct Case {
    bool options, menu;
    int levelResult;
    bool optionsAfter, menuAfter;
  };
  const Case cases[] = {
      {true, true, 0, false, true},    // back to the main menu
      {false, false, 0, false, true},  // opens the menu over the game
      {false, false, 2, false, true},
      {false, true, 0, false, false},  // closes it while the level is undecided
      {false, true, 1, false, true},   // no level yet: the menu stays
      {false, true, 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "options " << c.options << " menu " << c.menu << " result " << c.levelResult);
    form->phase.OptionsShown = c.options;
    form->phase.MenuShown = c.menu;
    form->play.LevelResult = static_cast<std::uint8_t>(c.levelResult);
    form->menu.NameEditing = form->phase.GameOverShown = form->phase.ChallengeFinished = true;
    engine.KeyDown(engine::vk::Escape);
    engine.KeyUp(engine::vk::Escape);
    EXPECT_EQ(form->phase.OptionsShown, c.optionsAfter);
    EXPECT_EQ(form->phase.MenuShown, c.menuAfter);
    EXPECT_FALSE(form->menu.NameEditing);
    EXPECT_FALSE(form->phase.GameOverShown);
    EXPECT_FALSE(form->phase.ChallengeFinished);
  }
}

TEST_F(FrameLoop, EscapeHeldActsOnEveryKeyEventAndOnlyThen) {
  SkipPresentation();
  form->play.LevelResult = 0;
  form->phase.MenuShown = false;
  engine.KeyDown('A');
  engine.KeyUp('A');
  EXPECT_FALSE(form->phase.MenuShown) << "no Esc held";
  engine.KeyDown(engine::vk::Escape);
  EXPECT_TRUE(form->phase.MenuShown);
  const bool stars = form->StarFieldOn;
  engine.KeyDown('S');  // while Esc is still held
  EXPECT_FALSE(form->phase.MenuShown);
  EXPECT_NE(form->StarFieldOn, stars) << "the display key acted too";
}

TEST_F(FrameLoop, RightButtonDragSetsTheSpacing) {
  SkipPresentation();
  struct Case {
    bool game;
    int anchorX, anchorY;  // where the pointer was before the right button went down
    int dx, dy;            // drag from there
    int sizeX, sizeY;      // result, from 7 and 7
  };
  const Case cases[] = {
      {true, 100, 200, 30, 15, 10, 5}, {true, 100, 200, 2, -2, 0, 0},   // truncated toward zero
      {true, 100, 200, -3, 41, 7, 13}, {true, 100, 200, 42, -5, 7, 7},  // out of 0..13: unchanged
      {true, 0, 90, 9, 6, 3, 2},       {true, 0, 0, 30, 15, 7, 7},      // no anchor yet
      {false, 100, 200, 30, 15, 7, 7},                                  // no game running
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "game " << c.game << " anchor " << c.anchorX << ","
                                    << c.anchorY << " drag " << c.dx << "," << c.dy);
    form->phase.GameInProgress = c.game;
    form->settings.SIZEX = 7;
    form->settings.SIZEY = 7;
    engine.MouseMove(c.anchorX, c.anchorY);
    engine.MouseMove(c.anchorX + 90, c.anchorY + 90, true);  // far away first: anchor stays
    engine.MouseMove(c.anchorX + c.dx, c.anchorY + c.dy, true);
    EXPECT_EQ(form->settings.SIZEX, c.sizeX);
    EXPECT_EQ(form->settings.SIZEY, c.sizeY);
    EXPECT_EQ(form->pointerX, c.anchorX + c.dx);
    EXPECT_EQ(form->pointerY, c.anchorY + c.dy);
  }
}

TEST_F(FrameLoop, ReleasingAnyMouseButtonIsAClick) {
  SkipPresentation();
  for (engine::MouseButton button :
       {engine::MouseButton::Left, engine::MouseButton::Right, engine::MouseButton::Middle}) {
    form->play.ClickPending = false;
    engine.MouseUp(10, 10, button);
    EXPECT_TRUE(form->play.ClickPending);
  }
}

}  // namespace
