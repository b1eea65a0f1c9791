// MASTER in the game window: chosen on the options screen, thinking on a worker thread during the
// specified move delay, its move made when that delay ends.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BitmapFont.h"
#include "BoardFixtures.h"
#include "GameHarness.h"
#include "MenuRules.h"
#include "Rules.h"
#include "Search.h"
#include "SettingsStore.h"
#include "TempFolder.h"
#include "TestCatalogue.h"
#include "UnitNiveaux.h"

namespace {

TEST(MasterInPlay, MovesWhenTheSpecifiedDelayEnds) {
  GameHarness h;
  h.StartPosition(TrapRowBoard(), 2, true, false, false, DifficultyMaster);
  h.Frame();  // red's turn: the search starts
  ASSERT_TRUE(h.form.TimerOrdiAction.Enabled());
  EXPECT_EQ(h.play().moverColour, CellRed);
  // The move waits for the full second, whenever the search ends.
  h.Run(984);
  EXPECT_EQ(h.play().board, TrapRowBoard());
  EXPECT_TRUE(h.play().SelectedCell.IsNone() || h.play().SelectedCell == Cell(5, 5));
  h.Run(32);
  EXPECT_FALSE(h.form.TimerOrdiAction.Enabled());
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellRed);
  EXPECT_EQ(At(h.play().board, Cell(5, 5)), CellRed) << "a clone";
  EXPECT_EQ(At(h.play().board, Cell(2, 5)), CellEmpty);
  EXPECT_EQ(h.play().turn, 2);
}

TEST(MasterInPlay, TheFoundMoveBlinksBeforeItIsMade) {
  GameHarness h;
  h.StartPosition(TrapRowBoard(), 2, true, false, false, DifficultyMaster);
  h.Frame();
  // Frames wait (in real time) for the worker; the fake clock stands still, so the delay runs on.
  for (int i = 0; i < 2000 && h.play().SelectedCell.IsNone(); ++i) {
    h.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(h.play().SelectedCell, Cell(5, 5));
  EXPECT_EQ(h.play().board, TrapRowBoard()) << "not yet moved";
}

TEST(MasterInPlay, ALevelStartDropsAPendingSearch) {
  GameHarness h;
  h.StartPosition(TrapRowBoard(), 2, true, false, false, DifficultyMaster);
  h.Frame();
  ASSERT_TRUE(h.form.masterSearch.Running());
  // A new game from the menu before the move is made: the old move never lands.
  h.StartFreeGame(1, 2, false, false, false, DifficultyMaster);
  EXPECT_FALSE(h.form.masterSearch.Running()) << "stopped by the level start";
  h.Run(2000);
  Board level1 = BuiltInLevel(1);
  ForEachCell([&](int c, int r) {
    if (level1[c][r] == CellBlue) level1[c][r] = CellEmpty;
  });
  EXPECT_EQ(h.play().board, level1) << "two humans: nothing has moved";
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
}

TEST(MasterInPlay, TheOptionsRowOffersMasterAndTheSettingsKeepIt) {
  GameOptions o;
  o.difficulty = DifficultyExpert;
  o.difficulty = OptionAfterRight(o.difficulty, OptionRowMaximum(RowDifficulty));
  EXPECT_EQ(o.difficulty, DifficultyMaster);
  Settings s;
  s.options = o;
  TempFolder folder;
  ASSERT_TRUE(WriteSettings(folder / "KRAKLIN.ini", s).ok());
  EXPECT_NE(ReadFileText(folder / "KRAKLIN.ini").find("OPTION7=4"), std::string::npos);
  EXPECT_EQ(ReadSettings(folder / "KRAKLIN.ini").options.difficulty, DifficultyMaster);
}

TEST(MasterInPlay, TheIntelligenceRowNamesMaster) {
  GameHarness h;
  h.form.menu.MenuCursor = MenuOptions;
  h.Press(engine::vk::Return);
  h.Frame();
  ASSERT_TRUE(h.form.phase.OptionsShown);
  // "INTELLIGENCE " then " MASTER" at (100, 350): glyph i stands at 100 + 20 (i + 1), so the M
  // (character 14) at x = 400 and the R (character 19) at x = 500.
  const auto glyphAt = [&](int x) {
    return h.engine.BackSurface().At(x + 1, 351) == TestImageColour(FontImage);
  };
  for (const auto& [difficulty, named] :
       {std::pair{DifficultyMaster, true}, {std::uint8_t(5), false}}) {
    h.form.settings.options.difficulty = difficulty;
    h.Frame();
    EXPECT_EQ(glyphAt(400), named) << int(difficulty);
    EXPECT_EQ(glyphAt(500), named) << int(difficulty);
  }
}

}  // namespace
