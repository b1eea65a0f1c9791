/*
 * Plays a level to its end with one chooser per player, using the same rule functions a record
 * replay uses. Each turn it decides the level first, then skips players without creatures, then
 * asks the chooser or passes. The move limit counts only real moves, and reaching it makes
 * DecideLevel judge the counts as if the board were full. PointsOf and SummariseScores turn many
 * outcomes into a score, an interval and an Elo difference.
 */
#include "Match.h"

#include <algorithm>
#include <cmath>
#include <limits>

Board StartBoard(const Board& level, std::uint8_t players) {
  Board b = level;
  ForEachCell([&](int c, int r) {
    // With two players, blue's creatures are turned back into empty slots.
    if (players < 3 && b[c][r] == CellBlue) b[c][r] = CellEmpty;
  });
  return b;
}

MatchOutcome PlayMatch(const Board& level, std::uint8_t players,
                       const std::array<MoveChooser, 4>& choosers, int moveLimit) {
  players = std::clamp<std::uint8_t>(players, 2, 3);
  MatchOutcome out;
  Board board = StartBoard(level, players);
  const int slots = CountSlots(level);
  std::uint8_t turn = 1;
  for (;;) {
    out.counts = CountCreatures(board);
    const bool stuck = NoPlayerCanMove(board, players);
    // Passes do not raise out.moves, so only clones and jumps count toward the limit.
    const bool limit = out.moves >= moveLimit;
    const LevelDecision d = DecideLevel(ResultUndecided, out.counts[1], out.counts[2],
                                        out.counts[3], slots, stuck || limit);
    if (d.result != ResultUndecided) {
      out.result = d.result;
      // A level that reaches the limit in the same step it becomes stuck is reported as decided
      // normally, not as cut short.
      out.cutShort = limit && !stuck;
      return out;
    }
    turn = SkipPlayersWithoutCreatures(turn, out.counts, players);
    const std::uint8_t colour = CreatureCodeOf(turn);
    // A player who cannot move passes: the turn moves on and nothing is counted.
    if (CanMove(board, colour)) {
      const ComputerMove m = choosers[turn](board, colour, players);
      // A chooser that returns neither a clone nor a jump ends the match, with the result still
      // undecided.
      if (m.kind != MoveClone && m.kind != MoveJump) return out;  // a chooser that gives up
      PlayMove(board, m, colour);
      ++out.moves;
    }
    turn = NextTurn(turn, players);
  }
}

// Points come from the final counts, not the result code. For example, counts 5, 5, 2 give players
// 1 and 2 the most, shared, so each gets 0.5.
double PointsOf(const MatchOutcome& outcome, int player) {
  const CreatureCounts& n = outcome.counts;
  const int most = std::max({n[1], n[2], n[3]});
  if (n[player] != most) return 0.0;
  int sharing = 0;
  for (int p = 1; p <= PlayerCountMax; ++p) sharing += n[p] == most;
  return sharing == 1 ? 1.0 : 0.5;
}

// For example, points 1, 0, 1, 1 give a mean of 0.75 and a sample deviation of 0.5. The margin is
// then 1.96 × 0.5 / 2 = 0.49, so the interval is 0.26..1.0, with 1.24 clamped down. The Elo is
// -400 × log10(1/3), about +191.
ScoreSummary SummariseScores(const double* points, int count) {
  ScoreSummary s;
  if (count <= 0) return s;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += points[i];
  s.score = sum / count;
  double squares = 0.0;
  for (int i = 0; i < count; ++i) squares += (points[i] - s.score) * (points[i] - s.score);
  // With a single game there is no sample deviation, so the interval shrinks to the score itself.
  const double deviation = count > 1 ? std::sqrt(squares / (count - 1)) : 0.0;
  const double margin = 1.96 * deviation / std::sqrt(double(count));
  s.low = std::max(0.0, s.score - margin);
  s.high = std::min(1.0, s.score + margin);
  if (s.score <= 0.0)
    s.elo = -std::numeric_limits<double>::infinity();
  else if (s.score >= 1.0)
    s.elo = std::numeric_limits<double>::infinity();
  else
    s.elo = -400.0 * std::log10(1.0 / s.score - 1.0);
  return s;
}
