// Level start, selection, moves, captures and their timing on the game window.
#include <gtest/gtest.h>

#include <set>

#include "BoardFixtures.h"
#include "GameHarness.h"
#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

constexpr int SoundMove = 2;
constexpr int SoundStart = 6;
constexpr int SoundSelect = 9;

class LevelStart : public testing::Test {
 protected:
  GameHarness h;
};

TEST_F(LevelStart, TwoPlayerFreeGameEmptiesBlueSlots) {
  h.form.TimerOrdiAction.SetEnabled(true);
  h.form.TimerDemo.SetEnabled(true);
  h.form.TimerCapture.SetEnabled(true);
  h.form.TimerJoie.SetEnabled(true);
  h.play().SelectedCell = Cell(2, 2);
  h.StartFreeGame(1, 2, false, true, false, 3);
  const PlayState& p = h.play();
  EXPECT_EQ(CountCreatures(p.board), (CreatureCounts{0, 1, 1, 0}));
  EXPECT_EQ(p.board[6][4], CellEmpty);  // blue's cell on level 1
  EXPECT_EQ(p.SlotCount, 32);
  EXPECT_EQ(p.playersInGame, 2);
  EXPECT_EQ(p.isComputer, (std::array<bool, 4>{false, false, true, false}));
  EXPECT_EQ(p.difficulty, 3);
  EXPECT_EQ(p.levelNumber, 1);
  EXPECT_EQ(p.turn, 1);
  EXPECT_EQ(p.Bounce, (std::array<std::uint8_t, 4>{0, 2, 2, 2}));
  EXPECT_EQ(p.LevelResult, 0);
  EXPECT_TRUE(p.SelectedCell.IsNone());
  EXPECT_EQ(h.SoundStarts(SoundStart), 1);
  EXPECT_FALSE(h.form.TimerOrdiAction.Enabled());
  EXPECT_FALSE(h.form.TimerDemo.Enabled());
  EXPECT_FALSE(h.form.TimerCapture.Enabled());
  EXPECT_FALSE(h.form.TimerJoie.Enabled());
}

TEST_F(LevelStart, DemoGameHasThreePlayersOnLevelsFourToSevenWithoutTune) {
  std::set<int> levels;
  for (int i = 0; i < 60; ++i) {
    h.form.phase.DemoRunning = true;
    h.form.TimerDemo.SetEnabled(true);
    h.form.Redepart();
    const PlayState& p = h.play();
    ASSERT_GE(p.levelNumber, 4);
    ASSERT_LE(p.levelNumber, 7);
    levels.insert(p.levelNumber);
    EXPECT_EQ(p.playersInGame, 3);
    EXPECT_EQ(p.board, BuiltInLevel(p.levelNumber));
    EXPECT_TRUE(h.form.TimerDemo.Enabled());
  }
  EXPECT_EQ(levels.size(), 4u);
  EXPECT_EQ(h.SoundStarts(SoundStart), 0);
}

TEST_F(LevelStart, ChallengeIgnoresPlayerOptions) {
  h.form.settings.options.playerCount = 2;
  h.form.settings.options.playerType = {0, 1, 2, 2};
  h.form.play.CreatureCount = {0, 9, 9, 9};
  h.StartChallenge(1);
  const PlayState& p = h.play();
  EXPECT_EQ(p.playersInGame, 3);
  EXPECT_EQ(p.isComputer, (std::array<bool, 4>{false, false, true, true}));
  EXPECT_EQ(p.board, BuiltInLevel(1));
  EXPECT_EQ(p.SlotCount, 32);
  EXPECT_EQ(p.difficulty, 1);
  EXPECT_EQ(h.SoundStarts(SoundStart), 1);
}

TEST_F(LevelStart, StartingALevelCancelsACelebration) {
  h.StartFreeGame(2, 3, false, false, false);
  h.play().LevelResult = ResultRedWins;
  h.play().Bounce = {0, 8, 2, 2};
  h.form.TimerJoie.SetEnabled(true);
  h.StartFreeGame(3, 3, false, false, false);
  EXPECT_FALSE(h.form.TimerJoie.Enabled());
  EXPECT_EQ(h.play().LevelResult, 0);
  EXPECT_EQ(h.play().Bounce[1], 2);
}

TEST_F(LevelStart, UserLevelCopiesEveryCell) {
  const Board user = MakeBoard({{1, 1, CellRed},
                                {2, 1, CellPurple},
                                {3, 1, CellBlue},
                                {4, 1, CellEmpty},
                                {5, 5, CellBlue},
                                {7, 7, CellEmpty},
                                {8, 8, CellEmpty},
                                {9, 9, CellEmpty}},
                               CellNone);
  h.StartUserGame(user, 2, false, false, false);
  Board expected = user;
  expected[3][1] = expected[5][5] = CellEmpty;
  EXPECT_EQ(h.play().board, expected);
  EXPECT_EQ(h.play().SlotCount, 8);
  h.StartUserGame(user, 3, false, false, false);
  EXPECT_EQ(h.play().board, user);
}

TEST_F(LevelStart, PlayerCountsFromAnEditedSettingsFile) {
  // New game plays them brought into range: a single player or seven make three.
  h.StartFreeGame(1, 1, false, false, false);
  EXPECT_EQ(h.play().playersInGame, 3);
  EXPECT_EQ(CountCreatures(h.play().board), (CreatureCounts{0, 1, 1, 1}));
  EXPECT_EQ(h.play().SlotCount, 32);
  h.StartFreeGame(1, 7, false, false, false);
  EXPECT_EQ(h.play().playersInGame, 3);
  // The level start on its own: more than three players would hand the turn to colours that do
  // not exist.
  h.form.settings.options.playerCount = 7;
  h.form.Redepart();
  EXPECT_EQ(h.play().playersInGame, 3);
  EXPECT_EQ(CountCreatures(h.play().board), (CreatureCounts{0, 1, 1, 1}));
  h.form.settings.options.playerCount = 1;
  h.form.Redepart();
  EXPECT_EQ(h.play().playersInGame, 1);
  EXPECT_EQ(CountCreatures(h.play().board), (CreatureCounts{0, 1, 0, 0}));
}

TEST_F(LevelStart, LevelNumbersOutsideTheTableGiveAnEmptyBoard) {
  // New game plays level 1 for a start level 0.
  h.StartFreeGame(0, 3, false, false, false);
  EXPECT_EQ(h.play().levelNumber, 1);
  EXPECT_EQ(h.play().SlotCount, 32);
  // The level start on its own, asked for level 0, installs a board without slots.
  h.form.settings.options.startLevel = 0;
  h.form.Redepart();
  EXPECT_EQ(h.play().SlotCount, 0);
  h.LetStartTuneEnd();
  // No slots and no creatures: every slot (none) is filled, and all three counts are equal.
  EXPECT_EQ(h.play().LevelResult, ResultThreeWayTie);
}

TEST_F(LevelStart, ClearsTheMoveSourceAndLeavesThePointerAlone) {
  h.play().HoveredCell = Cell(4, 4);
  h.play().MoveSource = Cell(3, 3);
  h.play().ClickPending = true;
  h.play().HoverGrid[4][4] = 1;
  h.StartFreeGame(5, 3, false, false, false);
  EXPECT_EQ(h.play().HoveredCell, Cell(4, 4));
  EXPECT_TRUE(h.play().MoveSource.IsNone());
  EXPECT_TRUE(h.play().ClickPending);
  EXPECT_EQ(h.play().HoverGrid[4][4], 1);
}

// Red selected at (5, 9) in a free game on level 1; then a level with purple at (5, 9) and a
// target mark at (2, 2) starts. Red's click on the mark moves nobody: the old selection is gone.
TEST_F(LevelStart, ASelectionOfTheLevelBeforeMovesNothing) {
  h.StartFreeGame(1, 2, false, false, false);
  ASSERT_EQ(h.play().board[5][9], CellRed);
  h.Frame();  // the first tick releases input
  h.ClickAt(Cell(5, 9));
  h.Frame();
  ASSERT_EQ(h.play().MoveSource, Cell(5, 9));
  Board next = MakeBoard({{5, 9, CellPurple}, {6, 6, CellRed}}, CellEmpty);
  next[2][2] = CellCloneTarget;
  h.StartPosition(next, 2, false, false, false);
  ASSERT_EQ(h.play().turn, 1);
  h.ClickAt(Cell(2, 2));
  h.Frame();
  EXPECT_NE(h.play().board[2][2], CellPurple);
  EXPECT_EQ(CountCreatures(h.play().board), (CreatureCounts{0, 1, 1, 0}));
}

// Two human players on an open board: red at (3, 3), purple far away at (8, 8).
class Selection : public testing::Test {
 protected:
  void SetUp() override {
    h.StartUserGame(MakeBoard({{3, 3, CellRed}, {8, 8, CellPurple}}), 2, false, false, false);
    h.Frame();  // the first tick releases input
    h.engine.ClearSoundLog();
  }
  void Click(CellPos c) {
    h.ClickAt(c);
    h.Frame();
  }
  int Marks(std::uint8_t code) const {
    int n = 0;
    for (int c = 1; c <= 10; ++c)
      for (int r = 1; r <= 10; ++r) n += h.form.play.board[c][r] == code;
    return n;
  }
  GameHarness h;
};

TEST_F(Selection, ClickingOwnCreatureMarksItsTargets) {
  Click(Cell(3, 3));
  EXPECT_EQ(h.play().SelectedCell, Cell(3, 3));
  EXPECT_EQ(h.play().MoveSource, Cell(3, 3));
  EXPECT_EQ(Marks(CellCloneTarget), 6);
  EXPECT_EQ(Marks(CellJumpTarget), 12);
  EXPECT_EQ(h.play().board[4][4], CellJumpTarget);   // (1, 1) is two steps
  EXPECT_EQ(h.play().board[4][2], CellCloneTarget);  // (1, -1) is one
  EXPECT_EQ(h.SoundStarts(SoundSelect), 1);
  EXPECT_FALSE(h.play().ClickPending);
  // Again: the same marks and the sound again.
  Click(Cell(3, 3));
  EXPECT_EQ(Marks(CellCloneTarget), 6);
  EXPECT_EQ(h.SoundStarts(SoundSelect), 2);
}

TEST_F(Selection, OtherClicksChangeNothing) {
  Click(Cell(3, 3));
  const PlayState before = h.play();
  for (CellPos c : {Cell(8, 8), Cell(10, 10), Cell(1, 10)}) {  // enemy, far empty slots
    Click(c);
    EXPECT_EQ(h.play().board, before.board);
    EXPECT_EQ(h.play().SelectedCell, Cell(3, 3));
    EXPECT_EQ(h.play().MoveSource, Cell(3, 3));
    EXPECT_EQ(h.play().turn, 1);
  }
  EXPECT_EQ(h.SoundStarts(SoundSelect), 1);
}

TEST_F(Selection, CloneKeepsTheSourceAndJumpEmptiesIt) {
  Click(Cell(3, 3));
  Click(Cell(4, 3));  // clone
  const PlayState& p = h.play();
  EXPECT_EQ(p.board[3][3], CellRed);
  EXPECT_EQ(p.board[4][3], CellRed);
  EXPECT_EQ(Marks(CellCloneTarget) + Marks(CellJumpTarget), 0);
  EXPECT_TRUE(p.SelectedCell.IsNone());
  EXPECT_TRUE(p.MoveSource.IsNone());
  EXPECT_EQ(p.turn, 2);
  EXPECT_TRUE(h.form.TimerCapture.Enabled());
  EXPECT_EQ(h.SoundStarts(SoundMove), 1);

  h.Run(600);  // capture delay over; purple's turn
  Click(Cell(8, 8));
  Click(Cell(10, 7));  // offset (2, -1): a jump
  EXPECT_EQ(p.board[8][8], CellEmpty);
  EXPECT_EQ(p.board[10][7], CellPurple);
  EXPECT_EQ(p.turn, 1);
}

TEST_F(Selection, CreatureWithoutRoomCanBeSelected) {
  // (1, 1) is hemmed in; red can still move from (6, 6).
  Board b = MakeBoard({}, CellPurple);
  b[1][1] = CellRed;
  b[6][6] = CellRed;
  b[6][7] = CellEmpty;
  h.StartPosition(b, 2, false, false, false);
  h.Frame();
  Click(Cell(1, 1));
  EXPECT_EQ(h.play().SelectedCell, Cell(1, 1));
  EXPECT_EQ(Marks(CellCloneTarget) + Marks(CellJumpTarget), 0);
}

TEST_F(Selection, ComputerCreaturesAndOtherTurnsCannotBeSelected) {
  h.StartUserGame(MakeBoard({{3, 3, CellRed}, {8, 8, CellPurple}}), 2, true, false, false);
  h.play().turn = 2;  // purple's turn: red is a computer, and not on turn
  h.Frame();
  Click(Cell(3, 3));
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  EXPECT_EQ(Marks(CellCloneTarget), 0);
}

TEST_F(Selection, PointerMarksTheHoveredSlotButNotHoles) {
  h.PointAt(Cell(5, 5));
  EXPECT_EQ(h.play().HoveredCell, Cell(5, 5));
  EXPECT_EQ(h.play().HoverGrid[5][5], 1);
  h.play().board[6][6] = CellNone;
  h.PointAt(Cell(6, 6));
  EXPECT_EQ(h.play().HoveredCell, Cell(6, 6));
  EXPECT_EQ(h.play().HoverGrid[5][5], 0);
  EXPECT_EQ(h.play().HoverGrid[6][6], 0);
  // Off the board the last cell stays.
  h.form.pointerX = 0;
  h.form.pointerY = 0;
  h.form.PointerBoardSteps();
  EXPECT_EQ(h.play().HoveredCell, Cell(6, 6));
}

TEST_F(Selection, MarksWithoutASelectionVanishWhenThePointerMoves) {
  h.play().board[5][5] = CellCloneTarget;
  h.play().MoveSource = Cell(3, 3);
  h.PointAt(Cell(1, 1));
  EXPECT_EQ(h.play().board[5][5], CellCloneTarget);
  h.play().MoveSource = {};
  h.PointAt(Cell(1, 1));
  EXPECT_EQ(h.play().board[5][5], CellEmpty);
}

// A red clone to (3, 5) next to purple at (3, 4) and (4, 5) and blue at (3, 6).
class Capture : public testing::Test {
 protected:
  void SetUp() override {
    h.StartUserGame(MakeBoard({{2, 5, CellRed},
                               {3, 4, CellPurple},
                               {4, 5, CellPurple},
                               {3, 6, CellBlue},
                               {9, 9, CellPurple},
                               {9, 1, CellBlue}}),
                    3, false, false, false);
    h.LetStartTuneEnd();
    h.engine.ClearSoundLog();
  }
  GameHarness h;
};

TEST_F(Capture, OneCreaturePerHalfSecondInBoardOrder) {
  h.ClickAt(Cell(2, 5));
  h.Frame();
  h.ClickAt(Cell(3, 5));
  h.Frame();
  Board& b = h.play().board;
  EXPECT_EQ(b[3][4], CellPurpleToRed);
  EXPECT_EQ(b[4][5], CellPurpleToRed);
  EXPECT_EQ(b[3][6], CellBlueToRed);
  EXPECT_EQ(h.play().turn, 2);

  h.engine.Advance(499);
  EXPECT_EQ(b[3][4], CellPurpleToRed);
  EXPECT_EQ(h.CaptureSoundStarts(), 0);
  h.engine.Advance(1);
  EXPECT_EQ(b[3][4], CellRed);
  EXPECT_EQ(b[3][6], CellBlueToRed);
  EXPECT_EQ(h.CaptureSoundStarts(), 1);
  h.engine.Advance(500);
  EXPECT_EQ(b[3][6], CellRed);
  EXPECT_EQ(b[4][5], CellPurpleToRed);
  h.engine.Advance(500);
  EXPECT_EQ(b[4][5], CellRed);
  EXPECT_EQ(h.CaptureSoundStarts(), 3);
  EXPECT_TRUE(h.form.TimerCapture.Enabled());
  h.engine.Advance(499);
  EXPECT_TRUE(h.form.TimerCapture.Enabled());
  h.engine.Advance(1);  // 2 seconds after the move
  EXPECT_FALSE(h.form.TimerCapture.Enabled());
  EXPECT_EQ(h.CaptureSoundStarts(), 3);
}

TEST_F(Capture, TheNextPlayerWaitsForTheCaptureDelay) {
  h.ClickAt(Cell(2, 5));
  h.Frame();
  h.ClickAt(Cell(3, 5));
  h.Frame();
  ASSERT_EQ(h.play().turn, 2);
  h.PointAt(Cell(9, 9));  // followed until the next tick holds input
  h.Frame();
  // Purple moves away and clicks during the delay: the click waits, the hovered cell is held.
  h.ClickAt(Cell(1, 1));
  EXPECT_EQ(h.play().HoveredCell, Cell(9, 9));
  h.Run(1850);
  EXPECT_TRUE(h.play().ClickPending);
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  h.Run(200);
  EXPECT_FALSE(h.play().ClickPending);
  EXPECT_EQ(h.play().SelectedCell, Cell(9, 9));
}

TEST_F(Capture, AMoveWithoutCapturesHoldsOneTick) {
  h.ClickAt(Cell(2, 5));
  h.Frame();
  h.ClickAt(Cell(1, 5));
  h.Frame();
  EXPECT_TRUE(h.form.TimerCapture.Enabled());
  h.engine.Advance(500);
  EXPECT_FALSE(h.form.TimerCapture.Enabled());
  EXPECT_EQ(h.CaptureSoundStarts(), 0);
}

TEST_F(Capture, TheDemoGameIsSilent) {
  h.form.phase.GameInProgress = false;
  h.form.phase.DemoRunning = true;
  h.form.Redepart();
  h.play().isComputer = {false, true, true, true};
  h.engine.ClearSoundLog();
  const Board start = h.play().board;
  h.Run(20000);
  EXPECT_NE(h.play().board, start);  // the computers played
  EXPECT_TRUE(h.engine.SoundLog().empty());
  EXPECT_EQ(h.play().LevelResult, 0);
}

}  // namespace
