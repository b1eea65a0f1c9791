#pragma once
// The game in progress as it is kept on disk, so that a closed or crashed game can be continued:
// the record of the level so far (start, seats, moves) and what only a game in progress has, the
// turn starts that undo goes back to and the name of the level's record file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameRecord.h"
#include "UndoHistory.h"

struct KeptGame {
  GameRecord record;
  std::vector<TurnStart> undo;  // free and user-level games; oldest first
  std::string recordFile;       // the level's file in the records folder (a name, no folder)
  // A table hosted for players on other machines: its code, seats and tokens as the table library
  // writes them (lines ending in '\n'); empty for a game at one machine. It holds secrets, so a
  // kept game with a table is written for its owner only.
  std::string table;
  friend bool operator==(const KeptGame&, const KeptGame&) = default;
};

// A kept game is never longer than this (a record plus at most one turn start per move).
constexpr std::size_t KeptGameMaxBytes = 512 * 1024;

std::string WriteKeptGame(const KeptGame& kept);
// The kept game in `text`; nothing, with the reason in `error`, for one that cannot be used
// (damaged, from a newer version, a record that does not replay).
std::optional<KeptGame> ReadKeptGame(std::string_view text, std::string* error = nullptr);

// Where the game stands: the board after the record's moves and the player to move.
struct KeptPosition {
  Board board{};
  std::uint8_t turn = 1;
};
std::optional<KeptPosition> PositionOf(const GameRecord& record);

// One line saying what the kept game is, for the start window: "Free game, level 12, blue to
// move, 34 moves, yesterday 14:02". `today` and `yesterday` are dates as the record writes them
// ("2026-12-17"); a game of another day shows its date.
std::string DescribeKeptGame(const KeptGame& kept, std::string_view today,
                             std::string_view yesterday);

// The kept game in the file at `path`: nothing when there is none. One that cannot be used is
// moved aside with its bytes ("<path>.damaged", ...) and `notice` says so in a sentence for the
// start window; it never stops the game from starting.
std::optional<KeptGame> LoadKeptGame(const std::string& path, std::string& notice);
