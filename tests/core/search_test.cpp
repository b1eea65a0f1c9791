// MASTER's look-ahead search and the bit board it searches on.
#include "Search.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "BoardFixtures.h"
#include "Rules.h"
#include "SearchBoard.h"
#include "UnitNiveaux.h"

namespace {

// A board of holes with one row of slots, row 5 from column 1: 'R', 'P', 'B' creatures, 'E' empty.
// On a single row only the left and right neighbours (one step) and the cells two to the left
// and right (jumps) exist, so every line of play can be worked out by hand.
Board RowBoard(const char* cells) {
  Board b = MakeBoard({}, CellNone);
  for (int i = 0; cells[i] != 0; ++i) {
    const char c = cells[i];
    b[i + 1][5] = c == 'R' ? CellRed : c == 'P' ? CellPurple : c == 'B' ? CellBlue : CellEmpty;
  }
  return b;
}

ComputerMove Clone(int sc, int sr, int tc, int tr) {
  return {MoveClone, Cell(sc, sr), Cell(tc, tr)};
}
ComputerMove Jump(int sc, int sr, int tc, int tr) {
  return {MoveJump, Cell(sc, sr), Cell(tc, tr)};
}

struct TrapCase {
  const char* name;
  const char* row;
  int weakest;             // the weakest specified strength that falls in; all above it do too
  ComputerMove specified;  // what those strengths choose
  ComputerMove master;
};

// Red to move, two players.
//  R E P E R P: every specified strength clones 1 -> 2 (captures 3): R R R E R P. Purple jumps
//    6 -> 4 and takes 3 and 5: R R P P P E; red cannot reach 6, passes, purple clones to 6 and
//    wins 4 to 2. Cloning 5 -> 4 instead (also takes 3) gives R E R R R P: purple has no move,
//    red fills 2 and wins 5 to 1.
//  P R P E E R: no clone captures; EXPERT jumps 2 -> 4 (takes 3; STUPID and NORMAL, below their
//    floor, clone 6 -> 5): P E R R E R. Purple clones 1 -> 2
//    and takes 3 back: P P P R E R. Jumping 6 -> 4 instead (takes 3) gives P R R R E E: purple at
//    1 is walled in and passes for the rest of the level, which red wins 5 to 1.
const TrapCase kTraps[] = {
    {"clone_into_a_double_recapture", "REPERP", DifficultyStupid, Clone(1, 5, 2, 5),
     Clone(5, 5, 4, 5)},
    {"jump_that_frees_a_recapture", "PRPEER", DifficultyExpert, Jump(2, 5, 4, 5), Jump(6, 5, 4, 5)},
};

class Trap : public testing::TestWithParam<TrapCase> {};

TEST_P(Trap, SpecifiedStrengthsFallInMasterDoesNot) {
  const TrapCase& t = GetParam();
  const Board b = RowBoard(t.row);
  for (int d = t.weakest; d <= DifficultyExpert; ++d) {
    EXPECT_EQ(ChooseMove(b, CellRed, d, 2), t.specified) << "difficulty " << d;
  }
  EXPECT_EQ(ChooseMove(b, CellRed, DifficultyMaster, 2), t.master);
}

INSTANTIATE_TEST_SUITE_P(Rows, Trap, testing::ValuesIn(kTraps),
                         [](const testing::TestParamInfo<TrapCase>& i) { return i.param.name; });

TEST(Search, SeesTheWinAndSaysSo) {
  // R E P E R P as above: after 5 -> 4 red wins whatever follows.
  const SearchResult r = SearchMove(RowBoard("REPERP"), CellRed, 2);
  EXPECT_EQ(r.move, Clone(5, 5, 4, 5));
  EXPECT_GT(r.score, 900000);
}

TEST(Search, NoMoveGivesKindNone) {
  // Red is walled in by purple: its jump lands on purple too.
  EXPECT_EQ(SearchMove(RowBoard("RPPE"), CellRed, 2).move.kind, MoveNone);
}

TEST(Search, SamePositionSameMove) {
  // A crowded mid-game board where the node budget, not the end of the level, stops the search.
  Board b = BuiltInLevel(39);
  std::mt19937 rng(7);
  ForEachCell([&](int c, int r) {
    if (b[c][r] == CellEmpty && rng() % 3 == 0) b[c][r] = CreatureCodeOf(int(rng() % 3) + 1);
  });
  for (std::uint8_t players : {2, 3}) {
    const SearchResult first = SearchMove(b, CellPurple, players);
    const SearchResult again = SearchMove(b, CellPurple, players);
    EXPECT_NE(first.move.kind, MoveNone);
    EXPECT_EQ(first.move, again.move) << int(players);
    EXPECT_EQ(first.nodes, again.nodes) << int(players);
    EXPECT_EQ(first.depth, again.depth) << int(players);
  }
}

// --- the bit board against the rules of the game ---

Board RandomBoard(std::mt19937& rng, int emptyWeight) {
  const std::uint8_t codes[] = {CellNone, CellEmpty, CellRed, CellPurple, CellBlue};
  std::discrete_distribution<int> pick({1.0, double(emptyWeight), 2.0, 2.0, 2.0});
  Board b{};
  ForEachCell([&](int c, int r) { b[c][r] = codes[pick(rng)]; });
  return b;
}

// The board after a move made as the game makes it.
Board PlayedByTheRules(Board b, const ComputerMove& m, std::uint8_t colour) {
  PlayMove(b, m, colour);
  return b;
}

TEST(SearchBoard, MovesAreTheRulesMovesAndPlayTheSame) {
  std::mt19937 rng(2024);
  std::array<BitMove, 400> moves;
  for (int n = 0; n < 300; ++n) {
    const Board b = RandomBoard(rng, 1 + n % 6);
    const SearchPosition p = PositionOf(b);
    for (int player = 1; player <= 3; ++player) {
      const std::uint8_t colour = CreatureCodeOf(player);
      // Every (source, target) the rules allow, clones folded onto their target.
      std::set<std::pair<int, int>> expected;
      ForEachReach(b, colour, [&](CellPos s, CellPos t, Offset o) {
        if (At(b, t) != CellEmpty) return;
        expected.insert({IsJumpOffset(o) ? CellIndex(s.col, s.row) : -1, CellIndex(t.col, t.row)});
      });
      const int count = GenerateMoves(p, player, moves.data(), int(moves.size()));
      std::set<std::pair<int, int>> generated;
      for (int i = 0; i < count; ++i) {
        const BitMove m = moves[i];
        generated.insert({m.source, m.target});
        const ComputerMove cm = ToComputerMove(p, player, m);
        ASSERT_EQ(PositionOf(PlayedByTheRules(b, cm, colour)), ApplyMove(p, player, m))
            << "board " << n << " player " << player;
      }
      EXPECT_EQ(generated, expected) << "board " << n << " player " << player;
      EXPECT_EQ(CanMoveIn(p, player), CanMove(b, colour)) << "board " << n;
    }
  }
}

TEST(SearchBoard, CloneComesFromTheFirstNeighbourInBoardOrder) {
  // (4, 4) has red neighbours (4, 3) and (3, 5); (3, 5) is in column 3, earlier in board order.
  const Board b = MakeBoard({{4, 3, CellRed}, {3, 5, CellRed}}, CellEmpty);
  const SearchPosition p = PositionOf(b);
  EXPECT_EQ(ToComputerMove(p, 1, {-1, static_cast<std::int8_t>(CellIndex(4, 4))}),
            Clone(3, 5, 4, 4));
}

}  // namespace
