// Clicks the rules must not take: a computer's own creature on its turn, and a click made during
// the demo game, which stays pending until a game accepts it.
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "GameHarness.h"
#include "Rules.h"

namespace {

constexpr int SoundSelect = 9;

int Marks(const Board& b) {
  int n = 0;
  for (int c = 1; c <= 10; ++c)
    for (int r = 1; r <= 10; ++r) n += b[c][r] == CellCloneTarget || b[c][r] == CellJumpTarget;
  return n;
}

TEST(Clicks, AComputersOwnCreatureCannotBeSelectedOnItsTurn) {
  GameHarness h;
  // Red is human, purple the computer. The first tick releases input on red's turn; then the turn
  // is purple's before its computer has started its delay, and the click on purple's creature
  // comes in that moment.
  h.StartUserGame(MakeBoard({{3, 3, CellRed}, {8, 8, CellPurple}}), 2, false, true, false);
  h.Frame();
  h.PointAt(Cell(8, 8));
  ASSERT_EQ(h.play().HoveredCell, Cell(8, 8));
  h.play().turn = 2;
  h.engine.ClearSoundLog();
  h.ClickAt(Cell(8, 8));
  h.Frame();
  EXPECT_FALSE(h.play().ClickPending) << "the click was taken, and did nothing";
  EXPECT_TRUE(h.play().MoveSource.IsNone());
  EXPECT_EQ(h.SoundStarts(SoundSelect), 0);
  EXPECT_EQ(Marks(h.play().board), 0);
  EXPECT_TRUE(h.form.TimerOrdiAction.Enabled()) << "the computer chose its move";
}

TEST(Clicks, AClickDuringTheDemoIsKeptForTheNextGame) {
  GameHarness h;
  const Board board = MakeBoard({{3, 3, CellRed}, {8, 8, CellPurple}});
  // The pointer rests on (3, 3) before the demo holds input and the hover test.
  h.StartUserGame(board, 2, false, false, false);
  h.Frame();
  h.PointAt(Cell(3, 3));
  ASSERT_EQ(h.play().HoveredCell, Cell(3, 3));
  h.form.phase.GameInProgress = false;
  h.form.TimerDemo.SetEnabled(true);
  h.engine.Advance(5000);  // the demo starts
  ASSERT_TRUE(h.form.phase.DemoRunning);
  h.ClickAt(Cell(3, 3));
  h.Run(3000);
  EXPECT_TRUE(h.play().ClickPending) << "held while the demo runs";
  EXPECT_TRUE(h.play().MoveSource.IsNone());

  // A game starts as the menu starts it: the demo timer stops, and the first tick that accepts
  // input takes the click at the hovered cell, where red's creature now stands.
  h.StartUserGame(board, 2, false, false, false);
  h.engine.ClearSoundLog();
  h.Frame();
  EXPECT_FALSE(h.play().ClickPending);
  EXPECT_EQ(h.play().SelectedCell, Cell(3, 3));
  EXPECT_EQ(h.play().MoveSource, Cell(3, 3));
  EXPECT_EQ(h.SoundStarts(SoundSelect), 1);
}

}  // namespace
