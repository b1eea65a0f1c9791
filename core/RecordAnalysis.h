#pragma once
// MASTER looking back at a recorded game: for every move, what its search to one fixed depth makes
// of the position before the move, of the move played and of its own choice there. A move worse
// than MASTER's choice by three creatures' worth or more is a mistake.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "GameRecord.h"
#include "Search.h"

// Plies searched from each position, the move itself the first (moves and passes both count):
// under a second for a whole game of 50 to 100 moves here, where 6 plies can take ten.
constexpr int AnalysisDepth = 5;
// The evaluation counts a creature as EvalWeights::creature hundredths (100): three creatures'
// worth is 300.
constexpr int MistakeLoss = 3 * EvalWeights{}.creature;
// In a player's mean loss a move counts at most ten creatures' worth, so that one thrown-away win
// (a difference near 2 * SearchWinScore) does not drown every other move.
constexpr int MeanLossCap = 10 * EvalWeights{}.creature;

struct AnalysedMove {
  std::uint8_t player = 0;  // 1..3: who made it
  RecordMove played;
  // Clones and jumps only (a pass is no choice): values in hundredths of a creature from the
  // player's side, as SearchResult::score (a decided level near +-SearchWinScore).
  int before = 0;        // the position for the player: MASTER's choice's value
  int after = 0;         // the move played, searched to the same depth
  RecordMove master;     // MASTER's own choice
  int loss = 0;          // before - after, never below 0
  bool mistake = false;  // loss of MistakeLoss or more
};

struct PlayerAnalysis {
  int moves = 0;  // clones and jumps (passes are not counted)
  int mistakes = 0;
  double meanLoss = 0.0;  // hundredths of a creature per move, each loss taken up to MeanLossCap
};

struct RecordAnalysis {
  std::vector<AnalysedMove> moves;        // one per move of the record, passes included
  std::array<PlayerAnalysis, 4> players;  // [1..3]
};

// Nothing when the record's moves do not replay. `depth` is for tests on small boards.
std::optional<RecordAnalysis> AnalyseRecord(const GameRecord& record, int depth = AnalysisDepth);
