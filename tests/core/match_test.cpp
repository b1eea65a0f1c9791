// Whole levels played computer against computer, and the arithmetic of a match's score.
#include "Match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BoardFixtures.h"
#include "Computer.h"

namespace {

MoveChooser Expert() {
  return [](const Board& b, std::uint8_t colour, std::uint8_t) {
    return ChooseComputerMove(b, colour, DifficultyExpert);
  };
}

TEST(Match, PlaysALevelToItsEndOnTheRules) {
  // Row 5 only: R E P E R P (columns 1..6), two EXPERTs.
  //  red clones 1 -> 2 and takes 3:          R R R E R P
  //  purple jumps 6 -> 4 and takes 3 and 5:  R R P P P E
  //  red cannot reach 6 and passes; purple clones 5 -> 6: R R P P P P, full, purple wins 4 to 2.
  const Board level = TrapRowBoard();
  const MatchOutcome out = PlayMatch(level, 2, {MoveChooser{}, Expert(), Expert(), MoveChooser{}});
  EXPECT_EQ(out.result, ResultPurpleWins);
  EXPECT_EQ(out.counts[1], 2);
  EXPECT_EQ(out.counts[2], 4);
  EXPECT_EQ(out.moves, 3);
  EXPECT_FALSE(out.cutShort);
  EXPECT_EQ(PointsOf(out, 1), 0.0);
  EXPECT_EQ(PointsOf(out, 2), 1.0);
}

TEST(Match, TwoPlayersLeaveBlueSlotsEmpty) {
  const Board level = MakeBoard({{1, 1, CellRed}, {2, 2, CellBlue}}, CellNone);
  EXPECT_EQ(StartBoard(level, 2)[2][2], CellEmpty);
  EXPECT_EQ(StartBoard(level, 3)[2][2], CellBlue);
}

struct PointsCase {
  CreatureCounts counts;
  std::array<double, 4> points;  // [1..3]
};

TEST(Match, PointsFollowTheCounts) {
  const PointsCase cases[] = {
      {{0, 20, 20, 10}, {0, 0.5, 0.5, 0}},  // red and purple share the most
      {{0, 10, 30, 10}, {0, 0, 1, 0}},      // purple alone
      {{0, 9, 9, 9}, {0, 0.5, 0.5, 0.5}},   // all three level
  };
  for (const PointsCase& c : cases) {
    MatchOutcome out;
    out.counts = c.counts;
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(PointsOf(out, p), c.points[p]) << p;
  }
}

TEST(Match, ScoreIntervalAndElo) {
  // 1, 1, 1, 0: mean 0.75, sample deviation 0.5, margin 1.96 x 0.5 / 2 = 0.49;
  // Elo -400 log10(1 / 0.75 - 1) = 400 log10 3 = 190.85.
  const std::vector<double> points = {1, 1, 1, 0};
  const ScoreSummary s = SummariseScores(points.data(), 4);
  EXPECT_DOUBLE_EQ(s.score, 0.75);
  EXPECT_NEAR(s.low, 0.26, 1e-9);
  EXPECT_DOUBLE_EQ(s.high, 1.0);  // 1.24 held at 1
  EXPECT_NEAR(s.elo, 190.85, 0.01);

  const std::vector<double> all = {1, 1};
  EXPECT_TRUE(std::isinf(SummariseScores(all.data(), 2).elo));
}

TEST(Match, BlueSharingTheMostHalvesTheWinOfEither) {
  // Blue counts like the others: sharing the most with red or purple gives both a half.
  const PointsCase cases[] = {
      {{0, 12, 4, 12}, {0, 0.5, 0, 0.5}},  // red and blue share the most
      {{0, 3, 15, 15}, {0, 0, 0.5, 0.5}},  // purple and blue
      {{0, 7, 7, 8}, {0, 0, 0, 1}},        // blue alone, by one
  };
  for (const PointsCase& c : cases) {
    MatchOutcome out;
    out.counts = c.counts;
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(PointsOf(out, p), c.points[p])
          << "player " << p << " of " << c.counts[1] << "/" << c.counts[2] << "/" << c.counts[3];
    }
  }
}

TEST(Match, AFullThreePlayerLevelTiedByRedAndBlueScoresAHalfEach) {
  // Every slot taken: red and blue two creatures each, purple one. Nobody can move, so the level
  // is decided at once as a tie of red and blue; a match of these gives 0.5, 0, 0.5.
  const Board level = MakeBoard(
      {{1, 1, CellRed}, {2, 1, CellRed}, {5, 5, CellPurple}, {8, 8, CellBlue}, {9, 8, CellBlue}},
      CellNone);
  const MatchOutcome out = PlayMatch(level, 3, {MoveChooser{}, Expert(), Expert(), Expert()});
  EXPECT_EQ(out.result, ResultTie);
  EXPECT_EQ(out.moves, 0);
  const double points[] = {PointsOf(out, 1), PointsOf(out, 2), PointsOf(out, 3)};
  EXPECT_EQ(points[0], 0.5);
  EXPECT_EQ(points[1], 0.0);
  EXPECT_EQ(points[2], 0.5);
  // Three such games for red: 0.5 each, a score of one half, Elo 0.
  const double red[] = {points[0], points[0], points[0]};
  EXPECT_DOUBLE_EQ(SummariseScores(red, 3).score, 0.5);
  EXPECT_DOUBLE_EQ(SummariseScores(red, 3).elo, 0.0);
}

}  // namespace
