/*
 * Replays the record to get the position and mover before each move. It then searches every clone
 * and jump at one fixed depth: once for the search's own choice, and once for the move played
 * unless the two are equal. The difference becomes the move's loss and its mistake flag, and each
 * player's moves, mistakes and capped mean loss are summed. The two converters map between record
 * moves and the search's move type, with a pass as the default value of each.
 */
#include "RecordAnalysis.h"

#include <algorithm>
#include <limits>

namespace {

ComputerMove ToComputerMove(const RecordMove& m) {
  switch (m.kind) {
    case RecordMove::Kind::Clone:
      return {MoveClone, {}, m.target};
    case RecordMove::Kind::Jump:
      return {MoveJump, m.source, m.target};
    default:
      // A pass maps to the default ComputerMove, which is what SearchMoveValue receives for it.
      return {};
  }
}

RecordMove ToRecordMove(const ComputerMove& m) {
  if (m.kind == MoveClone) return {RecordMove::Kind::Clone, {}, m.target};
  if (m.kind == MoveJump) return {RecordMove::Kind::Jump, m.source, m.target};
  // Anything the search returns that is neither a clone nor a jump becomes the default RecordMove,
  // a pass.
  return {};
}

}  // namespace

std::optional<RecordAnalysis> AnalyseRecord(const GameRecord& record, int depth) {
  const auto replay = ReplayRecord(record);
  if (!replay) return std::nullopt;
  SearchLimits limits;
  // The node budget is effectively unlimited, so only maxDepth bounds each search.
  limits.nodes = std::numeric_limits<std::int64_t>::max();
  limits.maxDepth = std::max(depth, 1);

  RecordAnalysis analysis;
  std::array<std::int64_t, 4> lossSum{};
  for (std::size_t i = 0; i < record.moves.size(); ++i) {
    AnalysedMove row;
    // turnAfter[i] is the player to move in positions[i], which is the one who made move i.
    row.player = replay->turnAfter[i];
    row.played = record.moves[i];
    if (row.played.kind != RecordMove::Kind::Pass) {
      const Board& board = replay->positions[i];
      const std::uint8_t colour = CreatureCodeOf(row.player);
      const ComputerMove choice = SearchMove(board, colour, record.players, limits).move;
      row.master = ToRecordMove(choice);
      row.before = SearchMoveValue(board, colour, record.players, choice, limits);
      // When the played move equals the search's choice, its value is reused instead of searched a
      // second time.
      row.after = row.played == row.master ? row.before
                                           : SearchMoveValue(board, colour, record.players,
                                                             ToComputerMove(row.played), limits);
      // The played move, searched on its own, can score above the choice, so the loss is clamped
      // at 0.
      row.loss = std::max(row.before - row.after, 0);
      row.mistake = row.loss >= MistakeLoss;
      PlayerAnalysis& p = analysis.players[row.player];
      ++p.moves;
      p.mistakes += row.mistake;
      lossSum[row.player] += std::min(row.loss, MeanLossCap);
    }
    analysis.moves.push_back(row);
  }
  for (int p = 1; p <= PlayerCountMax; ++p) {
    PlayerAnalysis& a = analysis.players[p];
    // Players with no analysed moves keep a mean loss of 0.
    if (a.moves > 0) a.meanLoss = static_cast<double>(lossSum[p]) / a.moves;
  }
  return analysis;
}
