// The board scan and the overlays of a player's game, read back from the pixels of the back
// surface. Stand-in images are solid blocks of one colour each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Didada.h"
#include "TestCatalogue.h"
#include "UnitJoy.h"
#include "engine/HeadlessEngine.h"

namespace {

constexpr std::uint8_t Slot = TestImageColour(4);
constexpr std::uint8_t Red = TestImageColour(5);
constexpr std::uint8_t Purple = TestImageColour(6);
constexpr std::uint8_t Hover = TestImageColour(41);
constexpr std::uint8_t FontColour = TestImageColour(35);

class BoardDraw : public testing::Test {
 protected:
  BoardDraw() {
    const auto home = std::filesystem::temp_directory_path() / "kraklin-boarddraw-test";
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    InstallTestCatalogue(engine);
    form = std::make_unique<TForm1>(engine);
    form->settings.SIZEX = 7;
    form->settings.SIZEY = 7;
    form->play.Bounce = {0, 2, 2, 2};
    form->play.playersInGame = 3;
    form->phase.GameInProgress = true;
  }

  void Put(int c, int r, std::uint8_t code) { form->play.board[c][r] = code; }

  // One board scan on a cleared screen, with the counts zeroed as a frame does.
  void Scan() {
    engine.Fill(0);
    form->play.CreatureCount = {};
    form->DrawBoardAndCount();
  }

  std::uint8_t Pixel(int x, int y) { return engine.BackSurface().At(x, y); }

  engine::HeadlessEngine engine;
  std::unique_ptr<TForm1> form;
};

TEST_F(BoardDraw, CellOneOneStandsAtItsGeometryWithASmallBounce) {
  Put(1, 1, CellRed);
  bool sawRaised = false, sawLevel = false;
  for (int i = 0; i < 200; ++i) {
    Scan();
    EXPECT_EQ(Pixel(7, 91), Slot) << "slot from (7, 32), 60 pixels high";
    EXPECT_EQ(Pixel(7, 17), Red) << "creature from (7, 17) or (7, 16)";
    EXPECT_NE(Pixel(7, 15), Red);
    EXPECT_NE(Pixel(6, 17), Red);
    (Pixel(7, 16) == Red ? sawRaised : sawLevel) = true;
  }
  EXPECT_TRUE(sawRaised && sawLevel) << "the creature jitters by one pixel";
  EXPECT_EQ(form->play.CreatureCount[1], 1);
}

TEST_F(BoardDraw, ALowerRowCoversTheRowAbove) {
  for (int c : {2, 9}) {
    form->play.board = {};
    Put(c, 1, CellPurple);
    Put(c, 2, CellRed);
    form->play.Bounce = {0, 1, 1, 1};
    Scan();
    const int x = CellScreenX(c, 2, 7);
    const int yLower = CellScreenY(c, 2, 7) - 15;
    EXPECT_EQ(Pixel(x + 2, yLower + 1), Red) << "column " << c;
    EXPECT_EQ(Pixel(x + 2, yLower - 1), Purple) << "column " << c;
  }
}

TEST_F(BoardDraw, TheSelectedCreatureBlinksButIsCounted) {
  Put(1, 1, CellRed);
  form->play.SelectedCell = {1, 1};
  form->blink.BlinkPhase = false;
  Scan();
  EXPECT_EQ(Pixel(7, 40), Slot) << "hidden: the slot shows";
  EXPECT_EQ(form->play.CreatureCount[1], 1);
  form->blink.BlinkPhase = true;
  Scan();
  EXPECT_EQ(Pixel(7, 40), Red);
}

TEST_F(BoardDraw, HoverHighlightOnlyWhenAHumanMayAct) {
  Put(5, 5, CellEmpty);
  form->play.HoverGrid[5][5] = 1;
  const int x = CellScreenX(5, 5, 7) + 1;
  const int y = CellScreenY(5, 5, 7) + 30;
  Scan();
  EXPECT_EQ(Pixel(x, y), Hover);

  struct Case {
    const char* what;
    bool ordi, capture, demo;
  };
  for (const Case& c : {Case{"computer about to move", true, false, false},
                        Case{"capture pending", false, true, false},
                        Case{"demo", false, false, true}}) {
    form->TimerOrdiAction.SetEnabled(c.ordi);
    form->TimerCapture.SetEnabled(c.capture);
    form->phase.DemoRunning = c.demo;
    Scan();
    EXPECT_EQ(Pixel(x, y), Slot) << c.what;
  }
}

TEST_F(BoardDraw, CapturedCreatureIsDrawnRaisedInItsOldColourAndNotCounted) {
  Put(1, 1, CellRedToPurple);
  Scan();
  EXPECT_EQ(Pixel(7, 9), Red) << "raised 8 pixels: from (7, 9)";
  EXPECT_NE(Pixel(7, 8), Red);
  EXPECT_EQ(form->play.CreatureCount, (std::array<std::uint8_t, 4>{}));
}

TEST_F(BoardDraw, PanelsFollowTheCountsAndThePlayersInTheGame) {
  form->play.CreatureCount = {0, 5, 0, 3};
  form->play.playersInGame = 2;
  form->play.turn = 1;
  form->phase.MenuShown = true;
  engine.Fill(0);
  form->DrawGameOverlays();
  EXPECT_EQ(Pixel(1, 366), TestImageColour(38)) << "red panel";
  EXPECT_EQ(Pixel(246, 366), 0) << "purple has no creature: no panel";
  EXPECT_EQ(Pixel(481, 366), 0) << "blue is not in a two-player game";
  // Below the panel (88 pixels from y = 365), the name's glyphs show.
  EXPECT_EQ(Pixel(14, 460), FontColour) << "red's name on its turn at x = -7";
  EXPECT_NE(Pixel(12, 460), FontColour);
  EXPECT_NE(Pixel(221, 5), FontColour) << "no level title under the menu";
}

TEST_F(BoardDraw, DemoNoticeBlinksAndHidesUnderTheOptions) {
  form->phase.DemoRunning = true;
  form->phase.GameInProgress = false;
  struct Case {
    bool blink, options, shown;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false},
                        Case{false, true, false}}) {
    form->blink.BlinkPhase = c.blink;
    form->phase.OptionsShown = c.options;
    engine.Fill(0);
    form->jeuencours();
    EXPECT_EQ(Pixel(231, 401) == FontColour, c.shown)
        << "blink " << c.blink << " options " << c.options;
  }
}

TEST(BlinkTimer, RampClimbsAndColourCycles) {
  engine::HeadlessEngine engine;
  InstallTestCatalogue(engine);
  TForm1 form(engine);
  for (int tick = 1; tick <= 16; ++tick) form.TimerClignoteTimer();
  EXPECT_EQ(form.blink.RampStep, 0);
  EXPECT_EQ(form.blink.RampColour, 2);
  EXPECT_FALSE(form.blink.BlinkPhase);
  for (int tick = 1; tick <= 32; ++tick) form.TimerClignoteTimer();
  EXPECT_EQ(form.blink.RampColour, 1);
}

}  // namespace
