#pragma once
// A whole level played computer against computer on the rules of the game, as fast as the moves
// are chosen: turn order, players without creatures skipped, passes, captures and the end of a
// level as the game decides them. The game's pacing (move delay, capture delay, start tune) only
// spaces the same moves out in time, so it is left out.
#include <array>
#include <cstdint>
#include <functional>

#include "Board.h"
#include "Computer.h"
#include "Rules.h"

// Chooses the move of `colour` on `board` in a game of `players`.
using MoveChooser =
    std::function<ComputerMove(const Board& board, std::uint8_t colour, std::uint8_t players)>;

struct MatchOutcome {
  std::uint8_t result = ResultUndecided;  // as the end-of-level check sets it
  CreatureCounts counts{};
  int moves = 0;
  bool cutShort = false;  // ended by the move limit, decided on the counts as if full
};

// The level as it starts with `players` (2 or 3): a two-player game leaves blue's slots empty.
Board StartBoard(const Board& level, std::uint8_t players);

// Plays `level` to its end. choosers[p] plays player p (1..players). A level still undecided after
// `moveLimit` moves (jumps can go round in circles) is decided on its counts as if full.
MatchOutcome PlayMatch(const Board& level, std::uint8_t players,
                       const std::array<MoveChooser, 4>& choosers, int moveLimit = 2000);

// What a level's result means for player p: 1 won alone, 0.5 shared the most creatures, 0 lost.
double PointsOf(const MatchOutcome& outcome, int player);

// The mean of per-game points (1, 0.5, 0) with a 95 % interval (normal approximation) and the
// Elo difference that mean stands for (infinite at 0 and 1).
struct ScoreSummary {
  double score = 0.0;
  double low = 0.0;
  double high = 0.0;
  double elo = 0.0;
};
ScoreSummary SummariseScores(const double* points, int count);
