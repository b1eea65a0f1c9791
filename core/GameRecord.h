#pragma once
// The record of one level played: who sat where, the start position, the moves. Written as text
// in a documented format (docs/RECORDS.md) and read back; the game writes one per level played,
// keeps the game in progress as one, and a network table sends one to a player who joins.
//
// One reader and one writer: everything that stores or sends a game goes through these.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"
#include "Rules.h"

// A move as a record keeps it. A clone's result depends only on its target (the source stays), so
// a clone is kept by its target; a jump by its source and target; a pass by itself. Whose turn
// each is follows from the rules.
struct RecordMove {
  enum class Kind : std::uint8_t { Clone, Jump, Pass };
  Kind kind = Kind::Pass;
  CellPos source;  // jumps only: a clone's source is not kept (the reader leaves it none)
  CellPos target;  // clones and jumps
  friend bool operator==(const RecordMove&, const RecordMove&) = default;
};

struct RecordSeat {
  bool computer = false;
  // The player's name as the game shows it (A-Z, 0-9, space; up to 7). The writer keeps a name to
  // that alphabet and length: small letters become capitals, any other character a space.
  std::string name;
  friend bool operator==(const RecordSeat&, const RecordSeat&) = default;
};

enum class RecordGameType : std::uint8_t { Free, UserLevel, Challenge };

struct GameRecord {
  std::string date;  // "2026-12-17 14:02" (local time), or empty when not known; the writer
                     // writes any other text as empty
  RecordGameType gameType = RecordGameType::Free;
  int level = 1;  // 1..50: built-in level, user level or challenge level
  // A challenge run's name, shared by its levels' records (1..40 printable ASCII characters, no
  // quote or backslash: the writer puts '_' for those); empty for other games.
  std::string run;
  std::uint8_t players = 2;         // 2 or 3
  std::uint8_t strength = 2;        // of the computers: 1 STUPID, 2 NORMAL, 3 EXPERT, 4 MASTER
  std::array<RecordSeat, 4> seats;  // [1..3]
  std::uint8_t result =
      ResultUndecided;  // as the end-of-level check sets it; undecided: unfinished
  // The level's cells as it starts (the 100-digit cell string); blue's creatures of a two-player
  // game may be left in, the replay empties their slots as the game does. A free game's or a
  // challenge's start is the built-in level's.
  Board start{};
  std::vector<RecordMove> moves;
  friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// A record is never longer than this; a longer text is refused by the reader.
constexpr std::size_t RecordMaxBytes = 64 * 1024;
// The moves a record keeps at most: whatever its tags, a record of this many moves fits in
// RecordMaxBytes. The reader refuses more; a game going on longer (jumps back and forth) is
// recorded up to here.
constexpr std::size_t RecordMaxMoves = 4000;

std::string WriteRecord(const GameRecord& record);

// The record in `text`; nothing, with the reason in `error` when given, for a text that is not a
// record (damaged, too long, from a newer version, an illegal move, a result the moves do not end
// in). Tags of this version that the reader does not know are passed over.
std::optional<GameRecord> ReadRecord(std::string_view text, std::string* error = nullptr);

// A player's name as a record keeps it (and the writer writes it): small letters become capitals,
// any other character outside A-Z, 0-9 and space a space, at most 7 characters.
std::string RecordSeatName(std::string_view name);

// A move as the record writes it: "d5" (a clone to column d, row 5), "f5-d5" (a jump), "--".
std::string RecordMoveText(const RecordMove& move);

// The move of RecordMoveText's text ("d5", "f5-d5", "--"); nothing for any other text.
std::optional<RecordMove> ParseRecordMove(std::string_view text);

// A level played by the rules one record move at a time, as ReplayRecord plays a record: turn
// order, players without creatures skipped, a pass only by a player who cannot move, captures
// finished, the level decided as the game decides it (the stuck rule included).
struct RecordPlay {
  Board board{};
  std::uint8_t players = 2;
  int slotCount = 0;                      // the level's slots (CountSlots)
  std::uint8_t turn = 1;                  // the player to move, players without creatures skipped
  std::uint8_t result = ResultUndecided;  // the level's result once decided; no move after it
};
// The level of `record` as it starts (its moves not played); nothing, with the reason, for a
// player count or a start cell the game does not have.
std::optional<RecordPlay> StartRecordPlay(const GameRecord& record, std::string* error = nullptr);
// Plays `move` for play.turn: false, with the reason and `play` unchanged, when it is not legal
// there (a clone or jump that player cannot make, a pass by a player who can move, a move after
// the end of the level).
bool PlayRecordMove(RecordPlay& play, const RecordMove& move, std::string* error = nullptr);

// The position after each move played from the start by the rules (captures finished):
// positions[0] is the start, positions[i] the board after move i. Also whose turn comes next.
struct RecordReplay {
  std::vector<Board> positions;
  // [i]: the player (1..3) to move in positions[i] (players without creatures skipped), so
  // turnAfter[0] is the first player and turnAfter[i] the one after move i.
  std::vector<std::uint8_t> turnAfter;
};
// Nothing, with the reason in `error` when given, when a move is not legal where it stands (a
// clone or jump its player cannot make, a pass by a player who can move, a move after the end of
// the level). A two-player game starts with blue's slots empty, as the game starts it.
std::optional<RecordReplay> ReplayRecord(const GameRecord& record, std::string* error = nullptr);
