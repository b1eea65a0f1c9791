// Computer players on the game window: their pacing, and whole games played to the end.
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "Computer.h"
#include "GameHarness.h"
#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

// Sound numbers as the harness counts them with SoundStarts: a move starts sound 2 and a pass
// starts sound 8.
constexpr int SoundMove = 2;
constexpr int SoundPass = 8;

// Each test starts its own game with red human and purple a computer. RedMoves then hands the turn
// onward, and the next Frame is the first tick that is free to start the computer's turn.
class ComputerTurn : public testing::Test {
 protected:
  // Red (human) clones from (1, 1) to (2, 1) and the capture delay runs out.
  void RedMoves() {
    h.ClickAt(Cell(1, 1));
    h.Frame();
    h.ClickAt(Cell(2, 1));
    h.Frame();
    // A clone that captures nothing keeps TimerCapture running for 500 ms. The assert makes sure
    // that delay is over, so the following Frame is not held.
    h.engine.Advance(500);
    ASSERT_FALSE(h.form.TimerCapture.Enabled());
  }
  GameHarness h;
};

TEST_F(ComputerTurn, ChoosesAtOnceAndMovesOneSecondLater) {
  h.StartUserGame(MakeBoard({{1, 1, CellRed}, {8, 8, CellPurple}}), 2, false, true, false);
  h.Frame();
  RedMoves();
  // This tick picks purple's move at once and arms TimerOrdiAction. The turn stays 2 until the
  // timer fires.
  h.Frame();
  // The same chooser the game calls, at difficulty 2. Equality with computerMove shows the game
  // chose this exact move.
  const ComputerMove expected = ChooseComputerMove(h.play().board, CellPurple, 2);
  ASSERT_EQ(expected.kind, MoveClone);
  EXPECT_EQ(h.play().computerMove, expected);
  EXPECT_EQ(h.play().SelectedCell, Cell(8, 8));
  EXPECT_TRUE(h.form.TimerOrdiAction.Enabled());
  EXPECT_EQ(h.play().turn, 2);

  // 999 ms leaves the target empty and 1 ms more plays the move, so the computer acts exactly one
  // second after choosing.
  h.engine.Advance(999);
  EXPECT_EQ(At(h.play().board, expected.target), CellEmpty);
  h.engine.Advance(1);
  EXPECT_EQ(At(h.play().board, expected.target), CellPurple);
  EXPECT_EQ(h.play().board[8][8], CellPurple);
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  EXPECT_FALSE(h.form.TimerOrdiAction.Enabled());
  EXPECT_TRUE(h.form.TimerCapture.Enabled());
  EXPECT_EQ(h.play().turn, 1);
  // Two move sounds: red's clone and purple's.
  EXPECT_EQ(h.SoundStarts(SoundMove), 2);
}

TEST_F(ComputerTurn, AComputerThatPassedStillWaitsItsSecond) {
  Board b = MakeBoard({{1, 1, CellRed}, {10, 10, CellPurple}});
  // Every neighbour of (10, 10) becomes a hole, so purple has no clone or jump target and must
  // pass.
  for (const Offset o : NeighbourTable) At(b, Step(10, 10, o)) = CellNone;
  h.StartUserGame(b, 2, false, true, false);
  h.Frame();
  RedMoves();
  h.engine.ClearSoundLog();
  h.Frame();
  EXPECT_EQ(h.SoundStarts(SoundPass), 1);
  EXPECT_EQ(h.play().turn, 1);
  // A default ComputerMove means no move was chosen. The turn is back to red at once, yet
  // TimerOrdiAction still runs its second.
  EXPECT_EQ(h.play().computerMove, ComputerMove{});
  EXPECT_TRUE(h.form.TimerOrdiAction.Enabled());
  // Red clicks at once; the click waits for the computer's second.
  h.ClickAt(Cell(2, 1));
  // 960 ms falls inside the computer's second, so red's click stays pending. 64 ms more passes the
  // second and the click is taken on the tick that follows.
  h.Run(960);
  EXPECT_TRUE(h.play().ClickPending);
  h.Run(64);
  EXPECT_FALSE(h.play().ClickPending);
  EXPECT_EQ(h.play().SelectedCell, Cell(2, 1));
}

TEST_F(ComputerTurn, TheNextComputerMovesOnTheRunningTimer) {
  // Purple is boxed in; blue can move. Both are computers.
  Board b = MakeBoard({{1, 1, CellRed}, {10, 10, CellPurple}, {5, 1, CellBlue}});
  for (const Offset o : NeighbourTable) At(b, Step(10, 10, o)) = CellNone;
  // Three players with purple and blue as computers. Purple passes and blue chooses on the same
  // tick, so the turn is already 3.
  h.StartUserGame(b, 3, false, true, true);
  h.Frame();
  RedMoves();
  h.Frame();
  const ComputerMove blue = ChooseComputerMove(h.play().board, CellBlue, 2);
  EXPECT_EQ(h.play().turn, 3);
  EXPECT_EQ(h.play().computerMove, blue);
  EXPECT_EQ(h.play().moverColour, CellBlue);
  // Blue's move lands on the timer the tick armed, one second later, and the turn then goes back
  // to red.
  h.engine.Advance(1000);
  EXPECT_EQ(At(h.play().board, blue.target), CellBlue);
  EXPECT_EQ(h.play().turn, 1);
}

TEST_F(ComputerTurn, TheDifficultyIsTheOneInForceAtTheLevelStart) {
  const Board b = ThreeStrengthsBoard();
  // Index 0 is unused so that d indexes the array directly. Each difficulty picks a different move
  // on this board.
  const ComputerMove byDifficulty[] = {{},
                                       {MoveClone, Cell(1, 1), Cell(1, 2)},
                                       {MoveJump, Cell(5, 5), Cell(7, 5)},
                                       {MoveClone, Cell(5, 5), Cell(5, 4)}};
  for (int d = 1; d <= 3; ++d) {
    h.StartPosition(b, 3, true, false, false, d);
    // The setting is changed after the level started and before its first tick. The expected move
    // still follows d, so the difficulty is fixed when the level starts.
    h.form.settings.options.difficulty = static_cast<std::uint8_t>(4 - d);  // changed too late
    h.Frame();
    EXPECT_EQ(h.play().computerMove, byDifficulty[d]) << d;
  }
}

// The result a level should have for the final counts: the colour with the most creatures, or the
// kind of tie.
std::uint8_t ExpectedResult(const CreatureCounts& n) {
  // Index 0 of the counts is ignored. Example: 20, 20, 10 gives most 20 and atMost 2, so a tie.
  // 10, 10, 10 gives a three-way tie. All zeros give blue the win, as LevelEnd also expects.
  const int most = std::max({n[1], n[2], n[3]});
  const int atMost = (n[1] == most) + (n[2] == most) + (n[3] == most);
  if (atMost == 3) return most == 0 ? ResultBlueWins : ResultThreeWayTie;
  if (atMost == 2) return ResultTie;
  return n[1] == most ? ResultRedWins : n[2] == most ? ResultPurpleWins : ResultBlueWins;
}

TEST(WholeGame, ThreeComputersPlayLevelFiveToTheEnd) {
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    GameHarness h;
    // A copy of the high score table; a free game must leave it unchanged.
    const auto table = h.form.settings.highScoreTable;
    h.StartFreeGame(5, 3, true, true, true, difficulty);
    // TimerJoie starts when the level is decided. The game is allowed up to 20 simulated minutes.
    ASSERT_TRUE(h.RunUntil([&] { return h.form.TimerJoie.Enabled(); }, 20 * 60 * 1000));

    const PlayState& p = h.play();
    const CreatureCounts counts = CountCreatures(p.board);
    EXPECT_EQ(p.CreatureCount, counts);
    const int total = counts[1] + counts[2] + counts[3];
    const int coloursLeft = (counts[1] > 0) + (counts[2] > 0) + (counts[3] > 0);
    // A level only ends when every slot is filled or when a single colour is left.
    EXPECT_TRUE(total == p.SlotCount || coloursLeft == 1) << "full board or a single colour";
    EXPECT_EQ(p.SlotCount, CountSlots(BuiltInLevel(5)));
    if (total == p.SlotCount) {
      EXPECT_EQ(p.LevelResult, ExpectedResult(counts));
    } else {
      // With one colour left, that colour wins, checked in the order red, purple, blue.
      EXPECT_EQ(p.LevelResult, counts[1]   ? ResultRedWins
                               : counts[2] ? ResultPurpleWins
                                           : ResultBlueWins);
    }
    for (int player = 1; player <= 3; ++player) {
      const bool shareMost = counts[player] == std::max({counts[1], counts[2], counts[3]});
      // Each colour that shares the highest count bounces at 8 and the others at 2. A tie gives 8
      // to each tied colour.
      EXPECT_EQ(p.Bounce[player], shareMost ? 8 : 2) << player;
    }
    EXPECT_GT(h.SoundStarts(SoundMove), 10);
    EXPECT_GT(h.CaptureSoundStarts(), 0);

    // The celebration lasts 4000 ms. After it, a free game shows game over and starts Timergameov.
    h.engine.Advance(4000);
    EXPECT_TRUE(h.form.phase.GameOverShown);
    EXPECT_FALSE(h.form.phase.GameInProgress);
    EXPECT_TRUE(h.form.Timergameov.Enabled());
    EXPECT_EQ(h.form.settings.highScoreTable, table);
  }
}

TEST(WholeGame, ThroughTheFrameLoop) {
  // The same kind of game driven by the program's own frames: the engine calls EcranFlip, whose
  // game tick and end-of-level check run the rules.
  GameHarness h;
  // Once attached, the engine's own frames drive the form. Nothing is called by hand from here on.
  h.engine.Attach(h.form);
  h.form.TimerPresent.SetEnabled(false);  // past the presentation, at the menu
  h.form.phase.TitleReached = true;
  h.engine.RunFor(100);
  h.StartFreeGame(5, 3, true, true, true, 3);
  // The game runs in 16 ms frames for up to 20 minutes and stops on the first frame that starts
  // the celebration.
  for (int minutes = 0; minutes < 20 && !h.form.TimerJoie.Enabled(); ++minutes) {
    for (int t = 0; t < 60000 && !h.form.TimerJoie.Enabled(); t += 16) h.engine.RunFor(16);
  }
  ASSERT_TRUE(h.form.TimerJoie.Enabled());
  const CreatureCounts counts = CountCreatures(h.play().board);
  const int total = counts[1] + counts[2] + counts[3];
  const int coloursLeft = (counts[1] > 0) + (counts[2] > 0) + (counts[3] > 0);
  ASSERT_TRUE(total == h.play().SlotCount || coloursLeft == 1);
  if (total == h.play().SlotCount) {
    EXPECT_EQ(h.play().LevelResult, ExpectedResult(counts));
  } else {
    EXPECT_EQ(h.play().LevelResult, counts[1]   ? ResultRedWins
                                    : counts[2] ? ResultPurpleWins
                                                : ResultBlueWins);
  }
  // 4100 ms covers the 4000 ms celebration plus a few frames.
  h.engine.RunFor(4100);
  EXPECT_FALSE(h.form.phase.GameInProgress);
  EXPECT_FALSE(h.form.TimerJoie.Enabled());
}

TEST(WholeGame, SameBoardSameGame) {
  // The computers use no randomness: two games from the same start end on the same board.
  Board ends[2];
  for (Board& end : ends) {
    GameHarness h;
    // The seeds are 7 and 8, because &end - ends is 0 and then 1. Equal end boards show the
    // different seeds have no effect on how the computers play level 12.
    h.engine.Randomize(static_cast<std::uint32_t>(&end - ends) + 7);
    h.StartFreeGame(12, 3, true, true, true, 3);
    ASSERT_TRUE(h.RunUntil([&] { return h.form.TimerJoie.Enabled(); }, 20 * 60 * 1000));
    end = h.play().board;
  }
  EXPECT_EQ(ends[0], ends[1]);
}

}  // namespace
