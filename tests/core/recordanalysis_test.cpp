// MASTER looking back at recorded games: the values of each move, its own choice, the mistakes.
#include "RecordAnalysis.h"

#include <gtest/gtest.h>

#include <vector>

#include "BoardFixtures.h"

namespace {

using Kind = RecordMove::Kind;

RecordMove Clone(int col, int row) {
  return {Kind::Clone, {}, Cell(col, row)};
}
RecordMove Jump(int sc, int sr, int tc, int tr) {
  return {Kind::Jump, Cell(sc, sr), Cell(tc, tr)};
}
RecordMove Pass() {
  return {};
}

constexpr int Win = SearchWinScore;

struct ExpectedRow {
  std::uint8_t player;
  RecordMove master;  // ignored for a pass
  int before;
  int after;
  bool mistake;
};

struct HandGame {
  const char* name;
  std::vector<RecordMove> moves;
  std::vector<ExpectedRow> rows;
  PlayerAnalysis red;
  PlayerAnalysis purple;
};

// Both games start on row 5 alone, columns 1..6 (TrapRowBoard): R E P E R P, red to move, two
// players. On one row a cell has two neighbours and two jump targets, so every line is worked out
// by hand. A decided level is worth Win - plies + lead to the winner (plies from the position
// searched, the move itself the first; lead: its creatures less the runner-up's), the negative to
// the loser. Four plies reach the end of every line below.
//
// From R E P E R P red has two moves, both taking c5:
//   d5: R E R R R P. Purple has no empty cell in reach and passes; red fills b5: R R R R R P,
//       5 to 1 in 3 plies: Win + 1. (Red's other reply, d5-b5, is the blunder of game B.)
//   b5: R R R E R P. Purple's only move f5-d5 takes c5 and e5: R R P P P E; red reaches nothing
//       and passes; purple clones f5: 2 to 4 in 4 plies: -Win + 2 for red.
// From R R R E R P purple's only move is f5-d5, and the same line wins it 4 to 2 in 3 plies:
// Win - 1. From R R P P P E purple clones f5 (4 to 2 in 1 ply: Win + 1); its jump d5-f5 would
// let red jump b5-d5 and take c5 and e5.
// From R E R R R P (game B, after the pass) red fills b5 and wins 5 to 1 in 1 ply: Win + 3; its
// jump d5-b5 empties d5 and gives R R R E R P, purple's winning line above: -Win + 4 - 2.
std::vector<HandGame> HandGames() {
  return {
      {"blunder_at_once",
       {Clone(2, 5), Jump(6, 5, 4, 5), Pass(), Clone(6, 5)},
       {{1, Clone(4, 5), Win + 1, -Win + 2, true},
        {2, Jump(6, 5, 4, 5), Win - 1, Win - 1, false},
        {1, {}, 0, 0, false},
        {2, Clone(6, 5), Win + 1, Win + 1, false}},
       {.moves = 1, .mistakes = 1, .meanLoss = MeanLossCap},
       {.moves = 2, .mistakes = 0, .meanLoss = 0.0}},
      {"good_move_then_blunder",
       {Clone(4, 5), Pass(), Jump(4, 5, 2, 5), Jump(6, 5, 4, 5), Pass(), Clone(6, 5)},
       {{1, Clone(4, 5), Win + 1, Win + 1, false},
        {2, {}, 0, 0, false},
        {1, Clone(2, 5), Win + 3, -Win + 2, true},
        {2, Jump(6, 5, 4, 5), Win - 1, Win - 1, false},
        {1, {}, 0, 0, false},
        {2, Clone(6, 5), Win + 1, Win + 1, false}},
       {.moves = 2, .mistakes = 1, .meanLoss = MeanLossCap / 2.0},
       {.moves = 2, .mistakes = 0, .meanLoss = 0.0}},
  };
}

void PrintTo(const HandGame& g, std::ostream* os) {
  *os << g.name;
}

class HandWorked : public testing::TestWithParam<HandGame> {};

TEST_P(HandWorked, MarksTheBlunderAndNoOtherMove) {
  const HandGame& g = GetParam();
  GameRecord record;
  record.gameType = RecordGameType::UserLevel;
  record.players = 2;
  record.start = TrapRowBoard();
  record.moves = g.moves;
  const auto analysis = AnalyseRecord(record);
  ASSERT_TRUE(analysis.has_value());
  ASSERT_EQ(analysis->moves.size(), g.rows.size());
  for (std::size_t i = 0; i < g.rows.size(); ++i) {
    const ExpectedRow& e = g.rows[i];
    const AnalysedMove& a = analysis->moves[i];
    SCOPED_TRACE("move " + std::to_string(i + 1));
    EXPECT_EQ(a.player, e.player);
    EXPECT_EQ(a.played, g.moves[i]);
    EXPECT_EQ(a.mistake, e.mistake);
    if (a.played.kind == Kind::Pass) continue;
    EXPECT_EQ(a.master, e.master);
    EXPECT_EQ(a.before, e.before);
    EXPECT_EQ(a.after, e.after);
    EXPECT_EQ(a.loss, e.before - e.after);
  }
  for (const auto& [player, expected] : {std::pair{1, g.red}, std::pair{2, g.purple}}) {
    const PlayerAnalysis& p = analysis->players[player];
    EXPECT_EQ(p.moves, expected.moves) << "player " << player;
    EXPECT_EQ(p.mistakes, expected.mistakes) << "player " << player;
    EXPECT_DOUBLE_EQ(p.meanLoss, expected.meanLoss) << "player " << player;
  }
}

INSTANTIATE_TEST_SUITE_P(Games, HandWorked, testing::ValuesIn(HandGames()),
                         [](const testing::TestParamInfo<HandGame>& i) { return i.param.name; });

TEST(RecordAnalysis, ThresholdIsThreeCreaturesOfTheEvaluation) {
  EXPECT_EQ(MistakeLoss, 300);
}

TEST(RecordAnalysis, SmallLossIsNoMistake) {
  // Every cell an empty slot but red at a1 (1, 1) and purple at j10 (10, 10); one ply searched,
  // so a move is worth the evaluation after it (EvalWeights: 100 a creature, 4 an empty slot next
  // to one's creatures, 6 a creature next to an empty slot an enemy reaches; red's value is its
  // worth less purple's). The two are too far apart for any exposure.
  //   purple: 1 creature, empty neighbours j9 and i10: 108.
  //   red's clones (to b1 or a2): 2 creatures, 3 empty neighbours: 212, value 104. A jump keeps
  //   one creature with at most 6 neighbours (124), so a clone is MASTER's choice: before 104.
  //   a1-c1: 1 creature at c1, empty neighbours b1, d1, c2, b2: 116, value 8.
  // The loss, 96, is under a creature: no mistake.
  GameRecord record;
  record.gameType = RecordGameType::UserLevel;
  record.players = 2;
  record.start = MakeBoard({{1, 1, CellRed}, {10, 10, CellPurple}});
  record.moves = {Jump(1, 1, 3, 1)};
  const auto analysis = AnalyseRecord(record, 1);
  ASSERT_TRUE(analysis.has_value());
  const AnalysedMove& a = analysis->moves[0];
  EXPECT_EQ(a.master.kind, Kind::Clone);
  EXPECT_EQ(a.before, 104);
  EXPECT_EQ(a.after, 8);
  EXPECT_EQ(a.loss, 96);
  EXPECT_FALSE(a.mistake);
}

TEST(RecordAnalysis, IllegalRecordIsNotAnalysed) {
  GameRecord record;
  record.gameType = RecordGameType::UserLevel;
  record.players = 2;
  record.start = TrapRowBoard();
  record.moves = {Pass()};  // red can move
  EXPECT_FALSE(AnalyseRecord(record).has_value());
}

}  // namespace
