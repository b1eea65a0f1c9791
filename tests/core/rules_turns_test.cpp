// Turn order, passing and the end-of-level decision as pure functions.
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "Rules.h"

namespace {

// The turn steps to the next player and goes back to 1 after the last one.
TEST(Turns, NextTurnWrapsAfterTheLastPlayer) {
  EXPECT_EQ(NextTurn(1, 3), 2);
  EXPECT_EQ(NextTurn(2, 3), 3);
  EXPECT_EQ(NextTurn(3, 3), 1);
  EXPECT_EQ(NextTurn(1, 2), 2);
  EXPECT_EQ(NextTurn(2, 2), 1);
}

// Counts are indexed by player, with entry 0 unused. The scan starts at turn and stops at the
// first player with creatures. On wrapping past the last player it returns 1 without checking it,
// so all-zero counts give 1.
TEST(Turns, PlayersWithoutCreaturesAreSkippedOnceInOrder) {
  struct Case {
    std::uint8_t turn;
    CreatureCounts counts;
    std::uint8_t players;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {1, {0, 5, 5, 5}, 3, 1},  // red has creatures
      {1, {0, 0, 5, 5}, 3, 2}, {1, {0, 0, 0, 5}, 3, 3},
      {1, {0, 0, 0, 0}, 3, 1},  // all skipped, wraps to 1 and is not tested again
      {2, {0, 5, 0, 0}, 3, 1},  // purple and blue skipped, wraps to red
      {3, {0, 0, 5, 0}, 3, 1},  // blue skipped; red without creatures waits for the next tick
      {2, {0, 5, 0, 0}, 2, 1},  // two players: past purple means red
      {1, {0, 0, 5, 0}, 2, 2}, {2, {0, 5, 5, 0}, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkipPlayersWithoutCreatures(c.turn, c.counts, c.players), c.expected)
        << "turn " << int(c.turn) << " counts " << int(c.counts[1]) << int(c.counts[2])
        << int(c.counts[3]);
  }
}

// A move exists when an empty or marked slot lies within two steps of one of the colour's
// creatures. Three steps is too far, a transition blocks like a creature, and a colour with no
// creatures has no move.
TEST(CanMove, EmptyAndMarkedSlotsWithinTwoStepsCount) {
  for (std::uint8_t free : {CellEmpty, CellCloneTarget, CellJumpTarget}) {
    // Red at (1, 1), hemmed in by creatures except one cell two steps away.
    Board b = MakeBoard({{1, 1, CellRed}, {3, 1, free}}, CellPurple);
    EXPECT_TRUE(CanMove(b, CellRed)) << int(free);
    EXPECT_FALSE(CanMove(b, CellBlue)) << "no blue creature";
  }
  Board far = MakeBoard({{1, 1, CellRed}, {4, 1, CellEmpty}}, CellPurple);  // three steps away
  EXPECT_FALSE(CanMove(far, CellRed));
  // Purple fills the rest of the board, so its creature at (3, 1) is next to (4, 1).
  EXPECT_TRUE(CanMove(far, CellPurple));
  Board transition = MakeBoard({{1, 1, CellRed}, {2, 1, CellPurpleToBlue}}, CellPurple);
  EXPECT_FALSE(CanMove(transition, CellRed));
}

TEST(CanMove, StuckLevelWithAnUnreachableGroup) {
  // Three creatures fill a row of three slots; a second group of empty slots lies far from it.
  Board b = MakeBoard({}, CellNone);
  b[1][1] = CellRed;
  b[2][1] = CellPurple;
  b[3][1] = CellBlue;
  b[8][8] = b[9][8] = b[8][9] = CellEmpty;
  // Each creature is hemmed in by the others and by holes, and the far group of empty slots is out
  // of reach, so the level is stuck for two and for three players.
  EXPECT_TRUE(NoPlayerCanMove(b, 3));
  EXPECT_TRUE(NoPlayerCanMove(b, 2));
  b[1][3] = CellEmpty;  // two steps from red and purple
  EXPECT_FALSE(NoPlayerCanMove(b, 3));
  EXPECT_FALSE(NoPlayerCanMove(b, 2));
  b[1][3] = CellNone;
  b[5][1] = CellEmpty;  // reachable by blue only
  EXPECT_FALSE(NoPlayerCanMove(b, 3));
  EXPECT_TRUE(NoPlayerCanMove(b, 2)) << "blue is not in a two-player game";
  EXPECT_FALSE(NoPlayerCanMove(MakeBoard({}, CellEmpty), 3)) << "no creatures: not stuck";
}

// Each row of the DecideLevel table gives the three counts, the slots, whether to decide as if
// full, the expected result and the expected tie flags.
struct DecisionCase {
  const char* name;
  int red, purple, blue, slots;
  bool asFull;
  std::uint8_t expected;
  std::array<bool, 4> tied;
};

class Decision : public testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, Result) {
  const DecisionCase& c = GetParam();
  // The earlier result passed in is 0. The level is full when red + purple + blue equals slots, as
  // in 10 + 30 + 10 = 50. Otherwise only a single colour left, or asFull, decides: 9 + 5 + 3 = 17
  // of 20 decides for red only with asFull.
  const LevelDecision d = DecideLevel(0, c.red, c.purple, c.blue, c.slots, c.asFull);
  EXPECT_EQ(d.result, c.expected);
  EXPECT_EQ(d.tied, c.tied);
}

// Tie flags are indexed by player, and entry 0 is always false.
constexpr std::array<bool, 4> kNone{};
constexpr std::array<bool, 4> kRedPurple{false, true, true, false};
constexpr std::array<bool, 4> kRedBlue{false, true, false, true};
constexpr std::array<bool, 4> kPurpleBlue{false, false, true, true};

// By these cases, 3 is red, 2 purple, 6 blue, 9 a tie of two, 236 all three and 0 undecided. A
// board with nobody left gives 6.
INSTANTIATE_TEST_SUITE_P(
    Levels, Decision,
    testing::Values(DecisionCase{"undecided", 10, 10, 10, 40, false, 0, kNone},
                    DecisionCase{"only_red_left", 12, 0, 0, 40, false, 3, kNone},
                    DecisionCase{"only_purple_left", 0, 12, 0, 40, false, 2, kNone},
                    DecisionCase{"only_blue_left", 0, 0, 12, 40, false, 6, kNone},
                    DecisionCase{"nobody_left_is_blue", 0, 0, 0, 40, false, 6, kNone},
                    DecisionCase{"full_purple_most", 10, 30, 10, 50, false, 2, kNone},
                    DecisionCase{"full_red_most", 30, 10, 10, 50, false, 3, kNone},
                    DecisionCase{"full_blue_most", 10, 10, 30, 50, false, 6, kNone},
                    DecisionCase{"full_red_purple_tie", 20, 20, 10, 50, false, 9, kRedPurple},
                    DecisionCase{"full_red_blue_tie", 20, 10, 20, 50, false, 9, kRedBlue},
                    DecisionCase{"full_purple_blue_tie", 10, 20, 20, 50, false, 9, kPurpleBlue},
                    DecisionCase{"full_three_way", 10, 10, 10, 30, false, 236, kNone},
                    DecisionCase{"two_players_full_tie", 16, 16, 0, 32, false, 9, kRedPurple},
                    DecisionCase{"two_players_full_red", 17, 15, 0, 32, false, 3, kNone},
                    DecisionCase{"stuck_decides_as_full", 9, 5, 3, 20, true, 3, kNone},
                    DecisionCase{"stuck_tie", 5, 5, 3, 20, true, 9, kRedPurple},
                    DecisionCase{"not_full_not_stuck", 9, 5, 3, 20, false, 0, kNone}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

// Undecided counts (15 of 40 slots, all alive) return the earlier result 3. A single colour left
// overrides it with 2.
TEST(Decision, AnUndecidedCountKeepsTheEarlierResult) {
  EXPECT_EQ(DecideLevel(3, 5, 5, 5, 40, false).result, 3);
  EXPECT_EQ(DecideLevel(3, 0, 5, 0, 40, false).result, 2);
}

// A two-way tie (9) names no winners here, because DecideLevel has already flagged the tied
// players.
TEST(Decision, WinnersCelebrate) {
  EXPECT_EQ(WinnersOf(2), (std::array<bool, 4>{false, false, true, false}));
  EXPECT_EQ(WinnersOf(3), (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(WinnersOf(6), (std::array<bool, 4>{false, false, false, true}));
  EXPECT_EQ(WinnersOf(236), (std::array<bool, 4>{false, true, true, true}));
  EXPECT_EQ(WinnersOf(9), kNone);  // ties mark their players during the comparisons
}

}  // namespace
