// A record's moves played from its start by the rules, as PlayMatch plays a level: turn order,
// players without creatures skipped, a pass only by a player who cannot move, captures finished;
// the same one move at a time for a level being played (RecordPlay).
#include <algorithm>
#include <string>

#include "GameRecord.h"
#include "Match.h"

namespace {

// Indexed by the turn (1 red, 2 purple, 3 blue) for the reasons given in `why`; entry 0 fills the
// unused turn 0.
constexpr std::string_view ColourWords[] = {"", "red", "purple", "blue"};

// Record moves come from parsed text, so their cells are checked against the board before At reads
// them.
bool OnBoard(CellPos p) {
  return ::InBoard(p.col, p.row);
}

// Whether `to` lies at a table offset from `from`, among the one-step offsets (clones) or the
// two-step ones (jumps).
bool Reaches(CellPos from, CellPos to, bool jump) {
  // NeighbourTable holds the one-step offsets first (indices below AdjacentCount) and the two-step
  // offsets after them; the test on the next line keeps only the group asked for, so with jump
  // true only indices AdjacentCount and up are tried.
  for (int i = 0; i < static_cast<int>(NeighbourTable.size()); ++i) {
    if ((i >= AdjacentCount) != jump) continue;
    if (Step(from.col, from.row, NeighbourTable[i]) == to) return true;
  }
  return false;
}

// Recomputes the result from the board alone, starting from undecided. "No player can move" is
// passed as decideAsFull, so a position where every player is stuck is decided on its counts as if
// every slot were filled.
std::uint8_t Decide(const RecordPlay& play) {
  const CreatureCounts n = CountCreatures(play.board);
  return DecideLevel(ResultUndecided, n[1], n[2], n[3], play.slotCount,
                     NoPlayerCanMove(play.board, play.players))
      .result;
}

// Refuses a player count outside 2..PlayerCountMax and any start cell other than a code up to
// CellPurple or CellBlue. Anything else, such as a target marker, is refused. The slot count is
// taken after StartBoard, and the first turn skips players without creatures. A start already
// decided makes every following move "after the end".
std::optional<RecordPlay> Start(const GameRecord& record, std::string& why) {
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
  RecordPlay play;
  play.players = players;
  const Board level = StartBoard(record.start, players);
  ForEachCell([&](int c, int r) { play.board[c][r] = level[c][r]; });
  play.slotCount = CountSlots(play.board);
  play.turn = SkipPlayersWithoutCreatures(1, CountCreatures(play.board), players);
  play.result = Decide(play);
  return play;
}

// `number` counts from 1, for the reason; 0 for a move not numbered.
bool Play(RecordPlay& play, const RecordMove& m, std::size_t number, std::string& why) {
  // Gives "move 3 " for the third move of a replay, or "the move " for a single move played
  // through PlayRecordMove.
  const std::string move = number == 0 ? std::string("the move ")
                                       : std::string("move ").append(std::to_string(number)) + " ";
  if (play.result != ResultUndecided) {
    why = move + "comes after the end of the level";
    return false;
  }
  Board& board = play.board;
  const std::uint8_t turn = play.turn;
  const std::uint8_t colour = CreatureCodeOf(turn);
  const std::string who = std::string(ColourWords[turn]);
  switch (m.kind) {
    case RecordMove::Kind::Pass:
      // A pass is legal only for a player with no free cell within reach.
      if (CanMove(board, colour)) {
        why = move + "passes, but " + who + " can move";
        return false;
      }
      break;
    case RecordMove::Kind::Clone:
      // A clone is checked only by its target: it must be empty and have one of the player's
      // creatures one step away. The record keeps no source, so any adjacent creature of that
      // colour will do.
      if (!OnBoard(m.target) || At(board, m.target) != CellEmpty ||
          !std::any_of(NeighbourTable.begin(), NeighbourTable.begin() + AdjacentCount,
                       [&](Offset o) {
                         const CellPos from = Step(m.target.col, m.target.row, o);
                         return !from.IsNone() && At(board, from) == colour;
                       })) {
        why = move + RecordMoveText(m) + ": " + who + " cannot clone there";
        return false;
      }
      // No source is given because PlayMove clears the source only for a jump.
      PlayMove(board, {}, m.target, false, colour);
      break;
    case RecordMove::Kind::Jump:
      // A jump must start on the player's own creature and land on an empty cell exactly one
      // two-step offset away.
      if (!OnBoard(m.source) || !OnBoard(m.target) || At(board, m.source) != colour ||
          At(board, m.target) != CellEmpty || !Reaches(m.source, m.target, true)) {
        why = move + RecordMoveText(m) + ": " + who + " cannot jump there";
        return false;
      }
      PlayMove(board, m.source, m.target, true, colour);
      break;
    // Reached only by a Kind value outside the three named ones.
    default:
      why = move + "is of no known kind";
      return false;
  }
  // The next turn is chosen on the counts after this move's captures, so a player this move left
  // without creatures is skipped at once.
  play.turn = SkipPlayersWithoutCreatures(NextTurn(turn, play.players), CountCreatures(board),
                                          play.players);
  play.result = Decide(play);
  return true;
}

// positions and turnAfter always hold one entry more than the moves played. The first illegal move
// ends the replay with nothing; no partial replay is returned.
std::optional<RecordReplay> Replay(const GameRecord& record, std::string& why) {
  auto play = Start(record, why);
  if (!play) return std::nullopt;
  RecordReplay replay;
  replay.positions.reserve(record.moves.size() + 1);
  replay.turnAfter.reserve(record.moves.size() + 1);
  replay.positions.push_back(play->board);
  replay.turnAfter.push_back(play->turn);
  for (std::size_t i = 0; i < record.moves.size(); ++i) {
    if (!Play(*play, record.moves[i], i + 1, why)) return std::nullopt;
    replay.positions.push_back(play->board);
    replay.turnAfter.push_back(play->turn);
  }
  return replay;
}

}  // namespace

// The public entry points turn the internal reason string into the optional `error` out-parameter.
std::optional<RecordReplay> ReplayRecord(const GameRecord& record, std::string* error) {
  std::string why;
  auto replay = Replay(record, why);
  if (!replay && error != nullptr) *error = why;
  return replay;
}

std::optional<RecordPlay> StartRecordPlay(const GameRecord& record, std::string* error) {
  std::string why;
  auto play = Start(record, why);
  if (!play && error != nullptr) *error = why;
  return play;
}

bool PlayRecordMove(RecordPlay& play, const RecordMove& move, std::string* error) {
  // Works on a copy and assigns it back only on success, so a refused move leaves `play` as it
  // was.
  RecordPlay next = play;
  std::string why;
  if (!Play(next, move, 0, why)) {
    if (error != nullptr) *error = why;
    return false;
  }
  play = next;
  return true;
}
