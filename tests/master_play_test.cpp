// MASTER in the game window: chosen on the options screen, thinking on a worker thread during the
// specified move delay, its move made when that delay ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <system_error>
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
  ASSERT_TRUE(h.form.masterSearch.StartedNotTaken());
  // A new game from the menu before the move is made: the old move never lands.
  h.StartFreeGame(1, 2, false, false, false, DifficultyMaster);
  EXPECT_FALSE(h.form.masterSearch.StartedNotTaken()) << "stopped by the level start";
  h.Run(2000);
  Board level1 = BuiltInLevel(1);
  ForEachCell([&](int c, int r) {
    if (level1[c][r] == CellBlue) level1[c][r] = CellEmpty;
  });
  EXPECT_EQ(h.play().board, level1) << "two humans: nothing has moved";
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
}

// On TrapRowBoard EXPERT clones (1, 5) -> (2, 5) and MASTER (5, 5) -> (4, 5) (worked out in the
// search tests).
TEST(MasterInPlay, ASearchThatFailsPlaysTheExpertMoveAndTheGameGoesOn) {
  GameHarness h;
  h.StartPosition(TrapRowBoard(), 2, true, true, false, DifficultyMaster);
  h.form.masterSearch.SetSearch(
      [](const Board&, std::uint8_t, std::uint8_t, const std::atomic<bool>&) -> ComputerMove {
        throw std::bad_alloc();
      });
  h.Frame();
  h.Run(1016);
  EXPECT_EQ(At(h.play().board, Cell(2, 5)), CellRed) << "EXPERT's clone";
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellEmpty);
  EXPECT_EQ(h.play().turn, 2);
  // Purple, a computer too, moves in its turn: the game goes on.
  const Board afterRed = h.play().board;
  h.Run(3000);
  EXPECT_NE(h.play().board, afterRed);
}

TEST(MasterInPlay, WithoutAThreadMasterStillSearches) {
  GameHarness h;
  h.StartPosition(TrapRowBoard(), 2, true, false, false, DifficultyMaster);
  h.form.masterSearch.SetSearch(
      [](const Board& b, std::uint8_t colour, std::uint8_t players, const std::atomic<bool>& stop) {
        return SearchMove(b, colour, players, SearchLimits{}, &stop).move;
      },
      [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      });
  h.Frame();
  h.Run(1016);
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellRed) << "MASTER's clone";
  EXPECT_EQ(At(h.play().board, Cell(2, 5)), CellEmpty);
}

TEST(MasterInPlay, ALevelEndStopsASearchStillRunning) {
  // Two humans while the start tune plays; then red becomes MASTER alone on the board with slots
  // to fill: the level is decided in the very frame in which red's search starts. The search
  // waits until it is asked to stop.
  GameHarness h;
  h.StartPosition(TrapRowBoard(), 2, false, false, false, DifficultyMaster);
  h.LetStartTuneEnd();
  ASSERT_EQ(h.play().LevelResult, ResultUndecided);
  h.play().board = MakeBoard({{1, 1, CellRed}});
  h.play().isComputer[1] = true;
  std::atomic<bool> sawStop{false};
  h.form.masterSearch.SetSearch(
      [&](const Board&, std::uint8_t, std::uint8_t, const std::atomic<bool>& stop) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop.load() && std::chrono::steady_clock::now() < giveUp) {
          std::this_thread::yield();
        }
        sawStop = stop.load();
        return ComputerMove{};
      });
  h.Frame();
  EXPECT_NE(h.play().LevelResult, ResultUndecided);
  EXPECT_FALSE(h.form.masterSearch.StartedNotTaken());
  EXPECT_TRUE(sawStop.load()) << "the level end waited for the search instead of stopping it";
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
