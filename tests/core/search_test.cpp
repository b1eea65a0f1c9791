// MASTER's look-ahead search and the bit board it searches on.
#include "Search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "BoardFixtures.h"
#include "Rules.h"
#include "SearchBoard.h"
#include "UnitNiveaux.h"

namespace {

// A board of holes with one row of slots, row 5 from column 1: 'R', 'P', 'B' creatures, 'E' empty,
// '.' a hole.
// On a single row only the left and right neighbours (one step) and the cells two to the left
// and right (jumps) exist, so every line of play can be worked out by hand.
Board RowBoard(const char* cells) {
  Board b = MakeBoard({}, CellNone);
  for (int i = 0; cells[i] != 0; ++i) {
    const char c = cells[i];
    b[i + 1][5] = c == 'R'   ? CellRed
                  : c == 'P' ? CellPurple
                  : c == 'B' ? CellBlue
                  : c == '.' ? CellNone
                             : CellEmpty;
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

TEST(Search, SoonerWinScoresHigher) {
  // R E P E R P: after 5 -> 4 purple cannot move (ply 2 is its pass) and red's clone to 2 fills
  // the row at ply 3, five creatures to one: a lead of 4. Nothing ends the level sooner.
  EXPECT_EQ(SearchMove(RowBoard("REPERP"), CellRed, 2).score, SearchWinScore - 3 + 4);
}

struct DepthOneCase {
  const char* name;
  const char* row;
  std::uint8_t players;
  EvalWeights weights;
  ComputerMove move;
  int score;
};

// Red to move, one ply: each move's position scored as EvalWeights says.
//  E R E E E . . . P: purple (9) has no slot within two steps and never moves. Cloning to 1 gives
//    red 2 creatures and 1 empty slot next to them (3): 200 + 4 = 204; cloning to 3 gives 2 and 2
//    (1 and 4): 208; jumping to 4 gives 1 and 2 (3, 5): 108. No empty slot is within purple's
//    reach, so nothing is exposed; purple is worth 100. The clone to 3 wins, 208 - 100 = 108, by
//    mobility alone.
//  B R P E . R, three players: both of red's moves are jumps to 4 taking purple at 3.
//    From 2: B E R R . R. Red: 300, slot 2 next to 3 (+4), and 2 is next to blue (-6): 298.
//    Blue: 100, slot 2 (+4), 2 within red's reach (-6): 98. Purple: 0. 298 - (98 + 0) / 2 = 249.
//    From 6: B R R R . E. Red: 300, slot 6 next to no creature: 300. Blue: 100. 300 - 100 / 2
//    = 250. The jump from 6 wins by a point; summed instead of averaged, both are 200.
//  P E R E E P with every weight 0: every move scores 0, so the order of trial decides. The clone
//    to 2 and the jump 3 -> 5 each take one purple; the clone comes first (and the clone to 4,
//    taking none, last).
const DepthOneCase kDepthOneCases[] = {
    {"mobility", "EREEE...P", 2, {}, Clone(2, 5, 3, 5), 108},
    {"opponents_averaged", "BRPE.R", 3, {}, Jump(6, 5, 4, 5), 250},
    {"clone_before_jump_of_equal_value", "PEREEP", 2, {0, 0, 0}, Clone(3, 5, 2, 5), 0},
};

class DepthOne : public testing::TestWithParam<DepthOneCase> {};

TEST_P(DepthOne, BestMoveAndScore) {
  const DepthOneCase& c = GetParam();
  SearchLimits limits;
  limits.maxDepth = 1;
  limits.weights = c.weights;
  const SearchResult r = SearchMove(RowBoard(c.row), CellRed, c.players, limits);
  EXPECT_EQ(r.move, c.move);
  EXPECT_EQ(r.score, c.score);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, DepthOne, testing::ValuesIn(kDepthOneCases),
                         [](const testing::TestParamInfo<DepthOneCase>& i) {
                           return i.param.name;
                         });

TEST(Search, NoMoveGivesKindNone) {
  // Red is walled in by purple: its jump lands on purple too.
  EXPECT_EQ(SearchMove(RowBoard("RPPE"), CellRed, 2).move.kind, MoveNone);
}

// A crowded mid-game board: level 39 with about a third of its empty slots taken by creatures.
Board CrowdedBoard() {
  Board b = BuiltInLevel(39);
  std::mt19937 rng(7);
  ForEachCell([&](int c, int r) {
    if (b[c][r] == CellEmpty && rng() % 3 == 0) b[c][r] = CreatureCodeOf(int(rng() % 3) + 1);
  });
  return b;
}

TEST(Search, SamePositionSameMove) {
  // A crowded mid-game board where the node budget, not the end of the level, stops the search.
  const Board b = CrowdedBoard();
  for (std::uint8_t players : {2, 3}) {
    const SearchResult first = SearchMove(b, CellPurple, players);
    const SearchResult again = SearchMove(b, CellPurple, players);
    EXPECT_NE(first.move.kind, MoveNone);
    EXPECT_EQ(first.move, again.move) << int(players);
    EXPECT_EQ(first.nodes, again.nodes) << int(players);
    EXPECT_EQ(first.depth, again.depth) << int(players);
  }
}

// --- the search against a plain minimax ---

// What is on cell i: -1 a hole, 0 an empty slot, 1..3 a creature of that player.
int Occupant(const SearchPosition& p, int i) {
  if ((p.empty & CellBit(i)) != 0) return 0;
  for (int q = 1; q <= 3; ++q) {
    if ((p.creatures[q] & CellBit(i)) != 0) return q;
  }
  return -1;
}

// Calls visit(j) for each cell j one step from cell i (and, with jumps, two steps), by the
// neighbour table and the rules' Step.
template <typename Visit>
void ForEachAround(int i, bool jumps, Visit&& visit) {
  const CellPos c = CellOfIndex(i);
  const std::size_t offsets = jumps ? NeighbourTable.size() : AdjacentCount;
  for (std::size_t k = 0; k < offsets; ++k) {
    const CellPos t = Step(c.col, c.row, NeighbourTable[k]);
    if (!t.IsNone()) visit(CellIndex(t.col, t.row));
  }
}

BitMove ToBitMove(const ComputerMove& m) {
  const auto index = [](CellPos c) { return static_cast<std::int8_t>(CellIndex(c.col, c.row)); };
  if (m.kind == MoveJump) return {index(m.source), index(m.target)};
  if (m.kind == MoveClone) return {-1, index(m.target)};
  return {};
}

// Every line of play to a fixed depth over the search's move generator, with no pruning, no
// table and no ordering, scored cell by cell as the search documents it: a leaf by EvalWeights
// for each player (its creatures, the empty slots next to them, less its creatures next to an
// empty slot an enemy creature is within two steps of), the mover's worth less the opponents'
// average (integer division); a decided level (one player left with creatures, no empty slot, or
// empty slots but nobody able to move) by SearchWinScore, the plies and the lead. A player who
// cannot move passes (a ply of its own); players without creatures are skipped. Three players
// are paranoid: both opponents minimise the mover's score, in turn order. Values are remembered
// by everything they depend on (position, player to move, depth left and plies played), which
// only saves time: each is still the full minimax value.
class Minimax {
 public:
  Minimax(int me, int players, EvalWeights weights)
      : me_(me), players_(players), weights_(weights) {}

  std::vector<BitMove> Moves(const SearchPosition& p, int player) const {
    std::vector<BitMove> moves(400);
    moves.resize(GenerateMoves(p, player, moves.data(), int(moves.size())));
    return moves;
  }

  // The mover's best over its moves, looking `depth` plies ahead (its own move included).
  int Root(const SearchPosition& p, int depth) const {
    int best = -2 * SearchWinScore;
    for (const BitMove m : Moves(p, me_)) best = std::max(best, AfterMove(p, m, depth));
    return best;
  }

  // Whether some position looked at so far, with the same player to move, came up at two plies
  // (a jump there and back, a pass) with a different value at the depth left at the one and at
  // the more depth left at the other. The search's table may answer the later with the deeper
  // value, as tables do, and a fixed-depth minimax differs from it there.
  bool DeeperLookDiffers() const {
    for (const auto& [place, seen] : met_) {
      const auto valueAt = [&, &place = place](int ply, int depth) {
        const auto& [red, purple, blue, empty, toMove] = place;
        return known_.at(Key{red, purple, blue, empty, toMove, depth, ply});
      };
      for (const auto& [ply, depth] : seen) {
        for (const auto& [otherPly, otherDepth] : seen) {
          if (otherPly != ply && otherDepth >= depth &&
              valueAt(otherPly, otherDepth) != valueAt(ply, depth)) {
            return true;
          }
        }
      }
    }
    return false;
  }

  // The value of the mover's move m at the root.
  int AfterMove(const SearchPosition& p, BitMove m, int depth) const {
    const SearchPosition child = ApplyMove(p, me_, m);
    return Value(child, Next(child, me_), depth - 1, 1);
  }

 private:
  using Key = std::tuple<CellBits, CellBits, CellBits, CellBits, int, int, int>;
  using Place = std::tuple<CellBits, CellBits, CellBits, CellBits, int>;

  int Value(const SearchPosition& p, int toMove, int depth, int ply) const {
    const Key key{p.creatures[1], p.creatures[2], p.creatures[3], p.empty, toMove, depth, ply};
    if (const auto known = known_.find(key); known != known_.end()) return known->second;
    const int v = Search(p, toMove, depth, ply);
    known_.emplace(key, v);
    return v;
  }

  int Search(const SearchPosition& p, int toMove, int depth, int ply) const {
    if (Alive(p) <= 1 || p.empty == 0) return Decided(p, ply);
    if (depth <= 0) return Evaluate(p);
    met_[Place{p.creatures[1], p.creatures[2], p.creatures[3], p.empty, toMove}].insert(
        {ply, depth});
    const std::vector<BitMove> moves = Moves(p, toMove);
    if (moves.empty()) {
      for (int q = 1; q <= players_; ++q) {
        if (!Moves(p, q).empty()) return Value(p, Next(p, toMove), depth - 1, ply + 1);
      }
      return Decided(p, ply);
    }
    const bool mine = toMove == me_;
    int best = mine ? -2 * SearchWinScore : 2 * SearchWinScore;
    for (const BitMove m : moves) {
      const SearchPosition child = ApplyMove(p, toMove, m);
      const int v = Value(child, Next(child, toMove), depth - 1, ply + 1);
      best = mine ? std::max(best, v) : std::min(best, v);
    }
    return best;
  }

  int Count(const SearchPosition& p, int q) const { return CountBits(p.creatures[q]); }

  int Alive(const SearchPosition& p) const {
    int alive = 0;
    for (int q = 1; q <= players_; ++q) alive += Count(p, q) > 0;
    return alive;
  }

  // The next player in turn order who has creatures.
  int Next(const SearchPosition& p, int after) const {
    for (int i = 1; i <= players_; ++i) {
      const int q = after % players_ + 1;
      after = q;
      if (Count(p, q) > 0) return q;
    }
    return after;
  }

  int Decided(const SearchPosition& p, int ply) const {
    int runnerUp = 0;
    for (int q = 1; q <= players_; ++q) {
      if (q != me_) runnerUp = std::max(runnerUp, Count(p, q));
    }
    const int lead = Count(p, me_) - runnerUp;
    if (lead > 0) return SearchWinScore - ply + lead;
    if (lead < 0) return -(SearchWinScore - ply - lead);
    return 0;
  }

  int Evaluate(const SearchPosition& p) const {
    const CellBits cells = p.empty | p.creatures[1] | p.creatures[2] | p.creatures[3];
    std::array<int, SearchCells> occupant{};
    std::array<int, SearchCells> near{};  // empty slots: bit q when q has a creature two steps away
    for (CellBits b = cells; b != 0; b &= b - 1) occupant[LowestBit(b)] = Occupant(p, LowestBit(b));
    for (CellBits b = p.empty; b != 0; b &= b - 1) {
      const int i = LowestBit(b);
      ForEachAround(i, true, [&](int j) {
        if ((cells & CellBit(j)) != 0 && occupant[j] > 0) near[i] |= 1 << occupant[j];
      });
    }
    std::array<int, 4> worth{};
    for (int q = 1; q <= players_; ++q) {
      const int enemies = 0b1110 & ~(1 << q);
      int creatures = 0;
      int mobility = 0;
      int exposed = 0;
      for (CellBits b = cells; b != 0; b &= b - 1) {
        const int i = LowestBit(b);
        if (occupant[i] == q) {
          ++creatures;
          ForEachAround(i, false, [&](int j) {
            exposed += (p.empty & CellBit(j)) != 0 && (near[j] & enemies) != 0;
          });
        } else if (occupant[i] == 0) {
          bool mineNext = false;
          ForEachAround(i, false, [&](int j) { mineNext |= (p.creatures[q] & CellBit(j)) != 0; });
          mobility += mineNext;
        }
      }
      worth[q] = weights_.creature * creatures + weights_.mobility * mobility -
                 weights_.exposure * exposed;
    }
    int others = 0;
    for (int q = 1; q <= players_; ++q) {
      if (q != me_) others += worth[q];
    }
    return worth[me_] - others / (players_ - 1);
  }

  int me_;
  int players_;
  EvalWeights weights_;
  mutable std::map<Key, int> known_;
  mutable std::map<Place, std::set<std::pair<int, int>>> met_;  // plies and depths left
};

// A few rows of slots in the corner of the board, holes around: a few holes among them, then
// `each` creatures of every player in the game on random slots; half of the boards also have an
// empty slot walled in by holes that no creature can ever reach.
Board SmallRandomBoard(std::mt19937& rng, int players, int maxCols, int maxRows, int each) {
  Board b = MakeBoard({}, CellNone);
  const int cols = maxCols - int(rng() % 2);
  const int rows = maxRows - int(rng() % 2);
  std::vector<CellPos> slots;
  for (int c = 1; c <= cols; ++c) {
    for (int r = 1; r <= rows; ++r) {
      if (rng() % 6 == 0) continue;
      b[c][r] = CellEmpty;
      slots.push_back(Cell(c, r));
    }
  }
  std::shuffle(slots.begin(), slots.end(), rng);
  // Two empty slots at least.
  for (std::size_t i = 0; i + 2 < slots.size() && i < std::size_t(each * players); ++i) {
    At(b, slots[i]) = CreatureCodeOf(int(i) % players + 1);
  }
  if (rng() % 2 == 0) b[9][9] = CellEmpty;
  return b;
}

struct OracleRun {
  const char* name;
  int players;
  int depth;  // the last iteration of the deepening
  EvalWeights weights;
  int maxCols;
  int maxRows;
  int each;
  int boards;
};

// Shallow runs on the few-row boards, deeper ones on the smallest, one on an open 5 x 5 board.
// Weights that count creatures only make many moves score the same, so that a bound equal to
// the best so far is met often (where a bound taken for a value shows). The whole table takes
// about two seconds optimised.
const OracleRun kOracleRuns[] = {
    {"two_players_depth_1", 2, 1, {}, 4, 3, 3, 100},
    {"two_players_depth_3", 2, 3, {}, 4, 3, 3, 100},
    {"three_players_depth_3", 3, 3, {}, 4, 3, 2, 100},
    {"creatures_only_two_players_depth_3", 2, 3, {1, 0, 0}, 4, 3, 3, 100},
    {"creatures_only_three_players_depth_3", 3, 3, {1, 0, 0}, 4, 3, 2, 100},
    {"two_players_depth_4", 2, 4, {}, 4, 3, 2, 100},
    {"creatures_only_two_players_depth_4", 2, 4, {1, 0, 0}, 4, 3, 2, 100},
    {"three_players_depth_4", 3, 4, {}, 4, 3, 2, 100},
    {"three_players_depth_5", 3, 5, {}, 3, 3, 1, 60},
    {"two_players_depth_6", 2, 6, {}, 3, 3, 2, 100},
    {"creatures_only_two_players_depth_7", 2, 7, {1, 0, 0}, 3, 3, 2, 300},
    {"open_two_players_depth_4", 2, 4, {}, 5, 5, 2, 30},
};

class Oracle : public testing::TestWithParam<OracleRun> {};

TEST_P(Oracle, FixedDepthValueIsThePlainMinimaxValue) {
  const OracleRun& run = GetParam();
  std::mt19937 rng(28);
  int searched = 0;
  int leftOut = 0;
  for (int n = 0; n < run.boards; ++n) {
    const Board b = SmallRandomBoard(rng, run.players, run.maxCols, run.maxRows, run.each);
    const int me = 1 + int(rng() % run.players);
    SearchLimits limits;
    limits.nodes = std::int64_t{1} << 40;
    limits.maxDepth = run.depth;
    limits.weights = run.weights;
    const SearchResult r = SearchMove(b, CreatureCodeOf(me), std::uint8_t(run.players), limits);

    const SearchPosition p = PositionOf(b);
    const Minimax oracle(me, run.players, run.weights);
    const std::vector<BitMove> moves = oracle.Moves(p, me);
    SCOPED_TRACE(testing::Message() << "board " << n << ", player " << me);
    if (moves.empty()) {
      EXPECT_EQ(r.move.kind, MoveNone);
      continue;
    }
    const BitMove played = ToBitMove(r.move);
    ASSERT_NE(std::find(moves.begin(), moves.end(), played), moves.end());
    if (moves.size() == 1) continue;  // the only move is played without a search
    // The deepening stops early at a decided value.
    int used = 0;
    int value = 0;
    while (used < run.depth) {
      value = oracle.Root(p, ++used);
      if (std::abs(value) > SearchWinScore / 2) break;
    }
    const int playedValue = oracle.AfterMove(p, played, used);
    ++searched;
    if (oracle.DeeperLookDiffers()) {
      ++leftOut;
      continue;
    }
    EXPECT_EQ(r.depth, used);
    EXPECT_EQ(r.score, value);
    EXPECT_EQ(playedValue, value);
  }
  // On most boards no position that a deeper look changes is met again.
  EXPECT_LT(leftOut * 2, searched);
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, Oracle, testing::ValuesIn(kOracleRuns),
                         [](const testing::TestParamInfo<OracleRun>& i) { return i.param.name; });

// --- what the comparison with the minimax cannot see ---

TEST(Search, PruningKeepsTheTreeSmall) {
  // Purple to move on the crowded board, four plies, no budget. When written the search visited
  // 13,211 positions with two players and 10,818 with three; with the window never narrowed at
  // the mover's nodes it visits 77,239 and 198,103, and a minimax without pruning far more. The
  // bounds leave about half as much again for changes of the move order.
  struct Case {
    std::uint8_t players;
    std::int64_t bound;
  };
  for (const Case c : {Case{2, 20000}, Case{3, 16000}}) {
    SearchLimits limits;
    limits.nodes = std::int64_t{1} << 40;
    limits.maxDepth = 4;
    const SearchResult r = SearchMove(CrowdedBoard(), CellPurple, c.players, limits);
    EXPECT_EQ(r.depth, 4) << int(c.players);
    EXPECT_LT(r.nodes, c.bound) << int(c.players);
  }
}

TEST(Search, SetStopEndsWithin1024Positions) {
  const std::atomic<bool> stop{true};
  for (std::uint8_t players : {2, 3}) {
    const SearchResult unstopped = SearchMove(CrowdedBoard(), CellPurple, players);
    EXPECT_GT(unstopped.nodes, 1024) << int(players);
    const SearchResult stopped = SearchMove(CrowdedBoard(), CellPurple, players, {}, &stop);
    EXPECT_LE(stopped.nodes, 1024) << int(players);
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
