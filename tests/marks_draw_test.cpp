// MARKS in the game window: which picture each player's creature gets wherever a creature is
// drawn (board, capture frame, score panel, options row), the M key that turns the marks on and
// off, and the setting written at close. Stand-in images are solid blocks of one colour each, so
// a pixel tells which picture was drawn.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "Didada.h"
#include "GameFolders.h"
#include "GameHarness.h"
#include "Marks.h"
#include "SettingsStore.h"
#include "TempFolder.h"
#include "TestCatalogue.h"
#include "engine/HeadlessEngine.h"

namespace {

constexpr int KeyM = 77;

// Catalogue indexes written out by hand: the plain pictures (specified) and the marked ones.
struct PlayerPictures {
  int player;
  int creature, mini, panel;                    // MARKS off
  int markedCreature, markedMini, markedPanel;  // MARKS on
};
constexpr PlayerPictures Pictures[] = {
    {1, 5, 23, 38, 5, 23, 38},  // red has no mark
    {2, 6, 24, 39, 50, 52, 54},
    {3, 22, 25, 40, 51, 53, 55},
};

TEST(MarksPictures, EachPlayerHasItsPictureWithAndWithoutMarks) {
  for (const PlayerPictures& p : Pictures) {
    SCOPED_TRACE(p.player);
    EXPECT_EQ(reefwar::CreatureImage(p.player, false), p.creature);
    EXPECT_EQ(reefwar::MiniCreatureImage(p.player, false), p.mini);
    EXPECT_EQ(reefwar::ScorePanelImage(p.player, false), p.panel);
    EXPECT_EQ(reefwar::CreatureImage(p.player, true), p.markedCreature);
    EXPECT_EQ(reefwar::MiniCreatureImage(p.player, true), p.markedMini);
    EXPECT_EQ(reefwar::ScorePanelImage(p.player, true), p.markedPanel);
  }
  for (int notAPlayer : {0, 4, -1}) {
    EXPECT_EQ(reefwar::CreatureImage(notAPlayer, true), 0);
    EXPECT_EQ(reefwar::MiniCreatureImage(notAPlayer, false), 0);
    EXPECT_EQ(reefwar::ScorePanelImage(notAPlayer, true), 0);
  }
}

class MarksDraw : public testing::Test {
 protected:
  MarksDraw() {
    InstallTestCatalogue(engine);
    form = std::make_unique<reefwar::TForm1>(engine, folders.Paths());
    form->settings.SIZEX = 7;
    form->settings.SIZEY = 7;
    form->play.Bounce = {0, 0, 0, 0};
    form->play.playersInGame = 3;
    form->phase.GameInProgress = true;
  }

  void Scan() {
    engine.Fill(0);
    form->play.CreatureCount = {};
    form->DrawBoardAndCount();
  }
  std::uint8_t Pixel(int x, int y) { return engine.BackSurface().At(x, y); }

  GameFolders folders;
  engine::HeadlessEngine engine;
  std::unique_ptr<reefwar::TForm1> form;
};

// Cell (1, 1) at spacing 7: the slot at (7, 32), a standing creature at (7, 17), a creature
// changing colour raised to (7, 9).
TEST_F(MarksDraw, BoardCreaturesAndCaptureFramesTakeTheMarkedPictures) {
  struct Case {
    std::uint8_t code;
    int y;       // a row the picture covers and the other (standing or raised) does not
    int player;  // whose picture: the creature's, or the old colour's in a capture
  };
  const Case cases[] = {
      {CellRed, 76, 1},          {CellPurple, 76, 2},    {CellBlue, 76, 3},
      {CellRedToPurple, 10, 1},  {CellRedToBlue, 10, 1}, {CellPurpleToRed, 10, 2},
      {CellPurpleToBlue, 10, 2}, {CellBlueToRed, 10, 3}, {CellBlueToPurple, 10, 3},
  };
  for (const bool marks : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.code) + (marks ? " marks" : " plain"));
      const PlayerPictures& p = Pictures[c.player - 1];
      form->settings.marks = marks;
      form->play.board = {};
      form->play.board[1][1] = c.code;
      Scan();
      EXPECT_EQ(Pixel(30, c.y), TestImageColour(marks ? p.markedCreature : p.creature));
    }
  }
}

TEST_F(MarksDraw, ScorePanelsTakeTheMarkedPictures) {
  form->play.CreatureCount = {0, 5, 4, 3};
  form->play.turn = 1;
  form->phase.MenuShown = true;
  constexpr int PanelX[4] = {0, 0, 245, 480};
  for (const bool marks : {false, true}) {
    form->settings.marks = marks;
    engine.Fill(0);
    form->DrawGameOverlays();
    for (const PlayerPictures& p : Pictures) {
      EXPECT_EQ(Pixel(PanelX[p.player] + 1, 366), TestImageColour(marks ? p.markedPanel : p.panel))
          << p.player << (marks ? " marks" : " plain");
    }
  }
}

TEST(MarksOptionsRows, TheRowCreaturesTakeTheMarkedPictures) {
  GameHarness h;
  h.form.StarFieldOn = false;
  GameOptions options;
  options.gameType = GameTypeFree;
  options.playerCount = 3;
  for (const bool marks : {false, true}) {
    h.form.settings.marks = marks;
    h.form.settings.options = options;
    h.form.phase.MenuShown = true;
    h.form.phase.OptionsShown = true;
    h.form.menu.MenuCursor = 0;
    h.Frame();
    for (const PlayerPictures& p : Pictures) {
      // Image 23 + p - 1 at (115, 50 (p + 2) + 40), 45 x 44.
      EXPECT_EQ(h.engine.BackSurface().At(137, 50 * (p.player + 2) + 62),
                TestImageColour(marks ? p.markedMini : p.mini))
          << p.player << (marks ? " marks" : " plain");
    }
  }
}

TEST(MarksKey, MTurnsTheMarksOnAndOffExceptOnTheOptionsScreen) {
  GameHarness h;
  EXPECT_FALSE(h.form.settings.marks) << "off by default";
  h.Press(KeyM);
  EXPECT_TRUE(h.form.settings.marks) << "main menu";
  h.StartFreeGame(2, 3, false, true, true);
  h.Press(KeyM);
  EXPECT_FALSE(h.form.settings.marks) << "during a game";
  h.Press(KeyM);
  EXPECT_TRUE(h.form.settings.marks);

  // On the options screen M is a letter of a name being typed, nothing more.
  h.form.phase.MenuShown = true;
  h.form.phase.OptionsShown = true;
  h.form.menu.MenuCursor = 3;
  h.form.settings.options.gameType = GameTypeFree;
  h.form.settings.options.playerType[1] = PlayerTypeHuman;
  h.form.settings.playerName[1] = "";
  h.form.menu.NameEditing = true;
  h.Press(KeyM);
  h.Frame();
  EXPECT_TRUE(h.form.settings.marks);
  EXPECT_EQ(h.form.settings.playerName[1], "M");
}

TEST(MarksKey, TheSettingIsKeptAtClose) {
  GameHarness h;
  h.Press(KeyM);
  h.form.FormClose();
  EXPECT_TRUE(ReadSettings(h.folders.Paths().settingsFile).marks);
  EXPECT_NE(ReadFileText(h.folders.Paths().settingsFile).find("MARKS=1"), std::string::npos);
}

TEST(MarksKey, ARunThatNeverPressedItWritesNoMarks) {
  GameHarness h;
  h.form.FormClose();
  EXPECT_EQ(ReadFileText(h.folders.Paths().settingsFile).find("MARKS"), std::string::npos);
}

}  // namespace
