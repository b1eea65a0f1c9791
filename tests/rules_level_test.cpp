// Turns, passing, the end of a level, what follows the celebration, and levels nobody can finish.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixtures.h"
#include "GameHarness.h"
#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

// Sound numbers as SoundStarts counts them: a decided level starts sound 7 and a pass starts sound
// 8.
constexpr int SoundDecided = 7;
constexpr int SoundPass = 8;

// A board of exactly red + purple + blue slots, every one holding a creature.
Board FullBoard(int red, int purple, int blue) {
  // Starts from a board with no slots; every cell not filled below stays a hole.
  Board b = MakeBoard({}, CellNone);
  int n = 0;
  // Cells fill column by column. FullBoard(10, 30, 10) gives column 1 red, columns 2 to 4 purple,
  // column 5 blue and columns 6 to 10 holes, so every slot is occupied.
  for (int c = 1; c <= 10; ++c) {
    for (int r = 1; r <= 10; ++r, ++n) {
      if (n < red) {
        b[c][r] = CellRed;
      } else if (n < red + purple) {
        b[c][r] = CellPurple;
      } else if (n < red + purple + blue) {
        b[c][r] = CellBlue;
      }
    }
  }
  return b;
}

class Turns : public testing::Test {
 protected:
  void Move(CellPos from, CellPos to) {
    h.ClickAt(from);
    h.Frame();
    h.ClickAt(to);
    h.Frame();
    // 600 ms covers the 500 ms hold of a move that captures nothing, so the next player's tick is
    // free.
    h.Run(600);  // the capture delay of a move that captures nothing
  }
  GameHarness h;
};

TEST_F(Turns, PlayerWithoutCreaturesIsSkippedSilently) {
  // Blue takes part in the game but has no creature on the board.
  h.StartUserGame(MakeBoard({{1, 1, CellRed}, {8, 8, CellPurple}}), 3, false, false, false);
  h.Frame();
  h.engine.ClearSoundLog();
  Move(Cell(1, 1), Cell(2, 1));
  EXPECT_EQ(h.play().turn, 2);
  Move(Cell(8, 8), Cell(8, 7));
  // Blue is skipped with no pass sound, because only a player who has creatures and cannot move
  // passes.
  EXPECT_EQ(h.play().turn, 1);  // blue had nothing
  EXPECT_EQ(h.SoundStarts(SoundPass), 0);
}

TEST_F(Turns, PlayerWhoCannotMovePassesWithTheSoundEveryTurn) {
  Board b = MakeBoard({{1, 1, CellRed}, {10, 10, CellPurple}});
  // Purple is boxed in by holes, so after each red move purple passes with the sound and red plays
  // again.
  for (const Offset o : NeighbourTable) At(b, Step(10, 10, o)) = CellNone;
  h.StartUserGame(b, 2, false, false, false);
  h.Frame();
  h.engine.ClearSoundLog();
  Move(Cell(1, 1), Cell(2, 1));
  EXPECT_EQ(h.play().turn, 1);
  EXPECT_EQ(h.SoundStarts(SoundPass), 1);
  Move(Cell(2, 1), Cell(3, 1));
  EXPECT_EQ(h.play().turn, 1);
  EXPECT_EQ(h.SoundStarts(SoundPass), 2);
}

struct FullCase {
  const char* name;
  int red, purple, blue, players;
  std::uint8_t result;
  // Bounce heights indexed by colour 1 to 3; index 0 is always 0.
  std::array<std::uint8_t, 4> bounce;
};

class FullBoardEnd : public testing::TestWithParam<FullCase> {};

TEST_P(FullBoardEnd, DecidesAndCelebrates) {
  const FullCase& c = GetParam();
  GameHarness h;
  h.StartPosition(FullBoard(c.red, c.purple, c.blue), c.players, false, false, false);
  // The board is full from the start, yet the first tick decides nothing while the start tune
  // plays.
  h.Frame();
  EXPECT_EQ(h.play().LevelResult, 0) << "the start tune holds the decision";
  h.LetStartTuneEnd();
  EXPECT_EQ(h.play().LevelResult, c.result);
  EXPECT_EQ(h.play().Bounce, c.bounce);
  EXPECT_EQ(h.SoundStarts(SoundDecided), 1);
  EXPECT_TRUE(h.form.TimerJoie.Enabled());
  EXPECT_TRUE(h.form.TimerDemo.Enabled());
  // Once decided, the level holds input and does not decide again, so the decided sound stays at
  // one.
  h.Run(100);
  EXPECT_TRUE(h.play().InputHeld);
  EXPECT_EQ(h.SoundStarts(SoundDecided), 1) << "decided once";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FullBoardEnd,
    testing::Values(FullCase{"purple_wins", 10, 30, 10, 3, 2, {0, 2, 8, 2}},
                    FullCase{"red_wins", 30, 10, 10, 3, 3, {0, 8, 2, 2}},
                    FullCase{"blue_wins", 10, 10, 30, 3, 6, {0, 2, 2, 8}},
                    FullCase{"red_purple_tie", 20, 20, 10, 3, 9, {0, 8, 8, 2}},
                    FullCase{"red_blue_tie", 20, 10, 20, 3, 9, {0, 8, 2, 8}},
                    FullCase{"purple_blue_tie", 10, 20, 20, 3, 9, {0, 2, 8, 8}},
                    FullCase{"three_way_tie", 10, 10, 10, 3, 236, {0, 8, 8, 8}},
                    FullCase{"two_players_tie", 16, 16, 0, 2, 9, {0, 8, 8, 2}}),
    [](const testing::TestParamInfo<FullCase>& info) { return std::string(info.param.name); });

class LevelEnd : public testing::Test {
 protected:
  GameHarness h;
};

TEST_F(LevelEnd, NoLevelEndsWhileTheStartTunePlays) {
  h.StartUserGame(MakeBoard({{1, 1, CellRed}}), 2, false, false, false);
  // Red alone wins the level. It is still undecided after 4400 ms and decided 200 ms later, so the
  // tune ends somewhere in that window.
  h.Run(4400);
  EXPECT_EQ(h.play().LevelResult, 0);
  h.Run(200);
  EXPECT_EQ(h.play().LevelResult, ResultRedWins);
}

TEST_F(LevelEnd, NoCreaturesAtAllIsBlueAfterEveryonePassed) {
  h.StartPosition(MakeBoard({}), 3, false, false, false);
  h.Frame();
  // The board has no creatures, yet each of the three players passes with the sound on this tick.
  EXPECT_EQ(h.SoundStarts(SoundPass), 3);  // each player passes on every tick
  h.LetStartTuneEnd();
  EXPECT_EQ(h.play().LevelResult, ResultBlueWins);
}

TEST_F(LevelEnd, TheCheckNeedsAGameTickInItsFrame) {
  h.StartUserGame(MakeBoard({{1, 1, CellRed}}), 2, false, false, false);
  h.LetStartTuneEnd();
  ASSERT_EQ(h.play().LevelResult, ResultRedWins);
  // Puts the level back to undecided so the check can run again on the same board.
  auto undecide = [&] {
    h.play().LevelResult = 0;
    h.play().InputHeld = false;
    h.form.TimerJoie.SetEnabled(false);
    h.form.TimerDemo.SetEnabled(false);
  };
  undecide();
  // A frame without a game tick: its counts are zero and must not decide anything.
  h.play().CreatureCount = {};
  // Counts left at zero stand for a frame with no game tick; the check alone must not decide. The
  // following Frame recounts the creatures and then decides.
  h.form.EndOfLevelCheck();
  EXPECT_EQ(h.play().LevelResult, 0);
  h.Frame();
  EXPECT_EQ(h.play().LevelResult, ResultRedWins);
}

TEST_F(LevelEnd, LastEnemiesCapturedEndTheLevelAfterTheDelay) {
  h.StartUserGame(
      MakeBoard({{2, 5, CellRed}, {3, 4, CellPurple}, {4, 5, CellPurple}, {3, 6, CellBlue}}), 3,
      false, false, false);
  h.LetStartTuneEnd();
  h.ClickAt(Cell(2, 5));
  h.Frame();
  h.ClickAt(Cell(3, 5));
  h.Frame();
  const std::uint32_t moved = h.engine.Now();
  ASSERT_TRUE(h.RunUntil([&] { return h.play().LevelResult != 0; }, 5000));
  // The three captures and their hold take 2000 ms. The decision comes on a frame at most 32 ms
  // after that.
  EXPECT_GE(h.engine.Now() - moved, 2000u);
  EXPECT_LE(h.engine.Now() - moved, 2000u + 32);
  EXPECT_EQ(h.play().LevelResult, ResultRedWins);
  EXPECT_EQ(CountCreatures(h.play().board), (CreatureCounts{0, 5, 0, 0}));
}

struct JoieCase {
  const char* name;
  std::uint8_t challengeLevel;
  std::uint8_t redBounce;
  std::uint8_t levelAfter;
  bool inProgress, gameOver, finished, gameovTimer;
  // Empty when the table must stay unchanged.
  std::string entered;  // the line that reaches the table, if any
};

class AfterCelebration : public testing::TestWithParam<JoieCase> {};

TEST_P(AfterCelebration, ProgressionAndEntry) {
  const JoieCase& c = GetParam();
  GameHarness h;
  h.form.settings.playerName[1] = "PLAYER1";
  h.StartFreeGame(9, 3, false, true, true);
  h.play().ChallengeLevel = c.challengeLevel;
  // The level is set up as decided. What the celebration does next depends on the challenge level
  // and on red's bounce, where 8 counts as red winning.
  h.play().LevelResult = 3;
  h.play().Bounce = {0, c.redBounce, 8, 2};
  h.play().InputHeld = true;
  h.form.TimerJoie.SetEnabled(true);
  h.engine.ClearSoundLog();
  const auto before = h.form.settings.highScoreTable;

  h.engine.Advance(4000);

  EXPECT_FALSE(h.form.TimerJoie.Enabled());
  EXPECT_EQ(h.play().ChallengeLevel, c.levelAfter);
  EXPECT_EQ(h.form.phase.GameInProgress, c.inProgress);
  EXPECT_EQ(h.form.phase.GameOverShown, c.gameOver);
  EXPECT_EQ(h.form.phase.ChallengeFinished, c.finished);
  EXPECT_EQ(h.form.Timergameov.Enabled(), c.gameovTimer);
  EXPECT_FALSE(h.play().InputHeld);
  const auto& table = h.form.settings.highScoreTable;
  if (c.entered.empty()) {
    EXPECT_EQ(table, before);
  } else {
    EXPECT_NE(std::find(table.begin(), table.end(), c.entered), table.end()) << c.entered;
  }
  EXPECT_TRUE(h.play().ScoreCandidate.empty());
  // Only a win that moves the challenge on loads the next built-in board, resets the bounces to 2
  // and plays the start sound once.
  const bool nextLevel = c.levelAfter > c.challengeLevel;
  if (nextLevel) {
    EXPECT_EQ(h.play().board, BuiltInLevel(c.levelAfter));
    EXPECT_EQ(h.play().Bounce, (std::array<std::uint8_t, 4>{0, 2, 2, 2}));
    EXPECT_EQ(h.play().LevelResult, 0);
    EXPECT_EQ(h.SoundStarts(6), 1);
  } else {
    // Otherwise the bounces settle at 1.
    EXPECT_EQ(h.play().Bounce, (std::array<std::uint8_t, 4>{0, 1, 1, 1}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Games, AfterCelebration,
    testing::Values(JoieCase{"free_game_won", 0, 8, 0, false, true, false, true, ""},
                    JoieCase{"free_game_lost", 0, 2, 0, false, true, false, true, ""},
                    JoieCase{"challenge_level_won", 7, 8, 8, true, false, false, false, ""},
                    JoieCase{"challenge_level_49_won", 49, 8, 50, true, false, false, false, ""},
                    JoieCase{"challenge_lost", 3, 2, 0, false, true, false, true,
                             "LEVEL 03         PLAYER1"},
                    JoieCase{"challenge_50_won", 50, 8, 0, false, true, true, false,
                             "LEVEL 50         PLAYER1"},
                    JoieCase{"challenge_50_lost", 50, 2, 0, false, true, false, true,
                             "LEVEL 50         PLAYER1"}),
    [](const testing::TestParamInfo<JoieCase>& info) { return std::string(info.param.name); });

TEST(HighScoreEntry, LossOnLevelThreeWithTheDefaultTable) {
  GameHarness h;
  h.form.settings.playerName[1] = "PLAYER1";
  h.StartChallenge();
  h.play().ChallengeLevel = 3;
  h.play().Bounce = {0, 2, 8, 2};
  // Called directly, with no 4000 ms wait. The new line goes ahead of the one already on level 3,
  // and the table keeps six lines.
  h.form.TimerJoieTimer();
  EXPECT_EQ(h.form.settings.highScoreTable,
            (std::array<std::string, 6>{"LEVEL 06         KRAKLIN", "LEVEL 05         KRAKLIN",
                                        "LEVEL 04         KRAKLIN", "LEVEL 03         PLAYER1",
                                        "LEVEL 03         KRAKLIN", "LEVEL 02         KRAKLIN"}));
}

// Levels whose empty slots nobody can reach are decided as if they were full.
class StuckLevel : public testing::Test {
 protected:
  // Red, red and purple fill a row of three slots; three empty slots lie far away.
  static Board Stuck() {
    // Two red and one purple fill a row. The empty slots at (7, 7), (8, 7) and (7, 8) are more
    // than two steps from any creature, so nobody can ever fill them.
    Board b = MakeBoard({}, CellNone);
    b[1][1] = CellRed;
    b[2][1] = CellRed;
    b[3][1] = CellPurple;
    b[7][7] = b[8][7] = b[7][8] = CellEmpty;
    return b;
  }
  GameHarness h;
};

TEST_F(StuckLevel, IsDecidedOnceTheTuneHasPlayed) {
  h.StartPosition(Stuck(), 2, false, false, false);
  // Two seconds into the start tune the level is still undecided.
  h.Run(2000);
  EXPECT_EQ(h.play().LevelResult, 0);
  h.LetStartTuneEnd();
  EXPECT_EQ(h.play().LevelResult, ResultRedWins);
  // Red wins 2 to 1, with bounces as on a full board.
  EXPECT_EQ(h.play().Bounce, (std::array<std::uint8_t, 4>{0, 8, 2, 2}));
  EXPECT_TRUE(h.form.TimerJoie.Enabled());
  h.engine.Advance(4000);
  EXPECT_TRUE(h.form.phase.GameOverShown);
  EXPECT_FALSE(h.form.phase.GameInProgress);
}

TEST_F(StuckLevel, TiesAndLossesAsOnAFullBoard) {
  Board b = Stuck();
  b[2][1] = CellPurple;
  b[1][2] = CellBlue;
  b[2][2] = CellBlue;
  // Purple and blue each have two creatures and red has one, so purple and blue tie with bounce 8
  // each.
  h.StartPosition(b, 3, false, false, false);  // one red, two purple, two blue
  h.LetStartTuneEnd();
  EXPECT_EQ(h.play().LevelResult, ResultTie);
  EXPECT_EQ(h.play().Bounce, (std::array<std::uint8_t, 4>{0, 2, 8, 8}));
}

TEST_F(StuckLevel, TheLastReachableSlotFilledEndsTheLevel) {
  Board b = MakeBoard({}, CellNone);
  b[1][1] = CellRed;
  b[1][2] = CellEmpty;
  b[10][1] = CellPurple;
  // Red can clone into (1, 2). The three slots around (6, 6) lie out of everyone's reach.
  b[6][6] = b[7][6] = b[6][7] = CellEmpty;
  h.StartPosition(b, 2, false, false, false);
  h.LetStartTuneEnd();
  h.Run(1000);
  ASSERT_EQ(h.play().LevelResult, 0) << "red can still move";
  h.ClickAt(Cell(1, 1));
  h.Frame();
  h.ClickAt(Cell(1, 2));
  h.Frame();
  // The move fills the last reachable slot, but the decision waits for its capture hold.
  EXPECT_EQ(h.play().LevelResult, 0) << "not while the move's delay runs";
  ASSERT_TRUE(h.RunUntil([&] { return h.play().LevelResult != 0; }, 2000));
  EXPECT_EQ(h.play().LevelResult, ResultRedWins);
  EXPECT_FALSE(h.form.TimerCapture.Enabled());
}

TEST_F(StuckLevel, AChallengeGoesOnOrEnds) {
  // Computers pass and wait their second; the level is decided on the first tick that is free.
  h.StartPosition(Stuck(), 3, false, true, true);
  h.play().ChallengeLevel = 7;
  h.LetStartTuneEnd();
  // With 1100 ms, purple and blue computers each pass and wait their second before the level is
  // decided.
  ASSERT_TRUE(h.RunUntil([&] { return h.play().LevelResult != 0; }, 1100));
  ASSERT_EQ(h.play().LevelResult, ResultRedWins);
  h.engine.Advance(4000);
  // Winning challenge level 7 loads built-in level 8.
  EXPECT_EQ(h.play().ChallengeLevel, 8);
  EXPECT_EQ(h.play().board, BuiltInLevel(8));

  Board lost = Stuck();
  // Purple now has two creatures to red's one, so purple wins.
  lost[1][1] = CellPurple;
  h.StartPosition(lost, 3, false, true, true);
  h.play().ChallengeLevel = 7;
  h.LetStartTuneEnd();
  ASSERT_TRUE(h.RunUntil([&] { return h.play().LevelResult != 0; }, 1100));
  ASSERT_EQ(h.play().LevelResult, ResultPurpleWins);
  h.engine.Advance(4000);
  EXPECT_EQ(h.play().ChallengeLevel, 0);
  EXPECT_TRUE(h.form.phase.GameOverShown);
  // Losing at level 7 ends the challenge and puts its line at the top of the table.
  EXPECT_EQ(h.form.settings.highScoreTable[0], "LEVEL 07         PLAYER1");
}

}  // namespace
