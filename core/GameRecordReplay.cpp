// A record's moves played from its start by the rules, as PlayMatch plays a level: turn order,
// players without creatures skipped, a pass only by a player who cannot move, captures finished.
#include <algorithm>
#include <string>

#include "GameRecord.h"
#include "Match.h"

namespace {

constexpr std::string_view ColourWords[] = {"", "red", "purple", "blue"};

bool OnBoard(CellPos p) {
  return ::InBoard(p.col, p.row);
}

// Whether `to` lies at a table offset from `from`, among the one-step offsets (clones) or the
// two-step ones (jumps).
bool Reaches(CellPos from, CellPos to, bool jump) {
  for (int i = 0; i < static_cast<int>(NeighbourTable.size()); ++i) {
    if ((i >= AdjacentCount) != jump) continue;
    if (Step(from.col, from.row, NeighbourTable[i]) == to) return true;
  }
  return false;
}

std::optional<RecordReplay> Replay(const GameRecord& record, std::string& why) {
  const std::uint8_t players = record.players;
  if (players < 2 || players > PlayerCountMax) {
    why = "a game has 2 or 3 players";
    return std::nullopt;
  }
  bool cellsValid = true;
  ForEachCell([&](int c, int r) {
    const std::uint8_t code = record.start[c][r];
    cellsValid = cellsValid && (code <= CellPurple || code == CellBlue);
  });
  if (!cellsValid) {
    why = "the start holds a cell that is no hole, slot or creature";
    return std::nullopt;
  }
  Board board{};
  const Board level = StartBoard(record.start, players);
  ForEachCell([&](int c, int r) { board[c][r] = level[c][r]; });
  const int slots = CountSlots(board);

  RecordReplay replay;
  replay.positions.reserve(record.moves.size() + 1);
  replay.turnAfter.reserve(record.moves.size() + 1);
  std::uint8_t turn = 1;
  replay.positions.push_back(board);
  replay.turnAfter.push_back(SkipPlayersWithoutCreatures(turn, CountCreatures(board), players));
  for (std::size_t i = 0; i < record.moves.size(); ++i) {
    const RecordMove& m = record.moves[i];
    const std::string move = "move " + std::to_string(i + 1) + " ";
    const CreatureCounts n = CountCreatures(board);
    if (DecideLevel(ResultUndecided, n[1], n[2], n[3], slots, NoPlayerCanMove(board, players))
            .result != ResultUndecided) {
      why = move + "comes after the end of the level";
      return std::nullopt;
    }
    turn = SkipPlayersWithoutCreatures(turn, n, players);
    const std::uint8_t colour = CreatureCodeOf(turn);
    const std::string who = std::string(ColourWords[turn]);
    switch (m.kind) {
      case RecordMove::Kind::Pass:
        if (CanMove(board, colour)) {
          why = move + "passes, but " + who + " can move";
          return std::nullopt;
        }
        break;
      case RecordMove::Kind::Clone:
        if (!OnBoard(m.target) || At(board, m.target) != CellEmpty ||
            !std::any_of(NeighbourTable.begin(), NeighbourTable.begin() + AdjacentCount,
                         [&](Offset o) {
                           const CellPos from = Step(m.target.col, m.target.row, o);
                           return !from.IsNone() && At(board, from) == colour;
                         })) {
          why = move + RecordMoveText(m) + ": " + who + " cannot clone there";
          return std::nullopt;
        }
        PlayMove(board, {}, m.target, false, colour);
        break;
      case RecordMove::Kind::Jump:
        if (!OnBoard(m.source) || !OnBoard(m.target) || At(board, m.source) != colour ||
            At(board, m.target) != CellEmpty || !Reaches(m.source, m.target, true)) {
          why = move + RecordMoveText(m) + ": " + who + " cannot jump there";
          return std::nullopt;
        }
        PlayMove(board, m.source, m.target, true, colour);
        break;
      default:
        why = move + "is of no known kind";
        return std::nullopt;
    }
    turn = NextTurn(turn, players);
    replay.positions.push_back(board);
    replay.turnAfter.push_back(SkipPlayersWithoutCreatures(turn, CountCreatures(board), players));
  }
  return replay;
}

}  // namespace

std::optional<RecordReplay> ReplayRecord(const GameRecord& record, std::string* error) {
  std::string why;
  auto replay = Replay(record, why);
  if (!replay && error != nullptr) *error = why;
  return replay;
}
