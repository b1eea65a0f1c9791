#pragma once
// The arithmetic of the main menu and the options screen: where the cursors go and how the arrow
// keys change an option. The options screen's row number is also the option it edits.
#include <cstdint>
#include <string>

#include "Board.h"
#include "Settings.h"

// Main-menu entries.
constexpr std::uint8_t MenuNewGame = 1;
constexpr std::uint8_t MenuOptions = 2;
constexpr std::uint8_t MenuQuit = 3;

// Options-screen rows.
constexpr std::uint8_t RowGameType = 0;
constexpr std::uint8_t RowPlayerCount = 1;
constexpr std::uint8_t RowStartLevel = 2;
constexpr std::uint8_t RowFirstPlayer = 3;  // rows 3, 4, 5 are players 1, 2, 3
constexpr std::uint8_t RowDifficulty = 6;

// The keys only add or subtract one; the next menu pass brings the cursor back: 0 becomes Quit,
// anything above Quit becomes New game.
std::uint8_t WrapMainMenuCursor(std::uint8_t cursor);

// The option byte a row edits; nullptr for a row outside 0..6.
std::uint8_t* OptionOfRow(GameOptions& options, std::uint8_t row);
// The largest value the arrow keys give a row's option (3, 3, 50, 2, 2, 2, 4; the fourth strength
// is MASTER); 0 outside 0..6.
std::uint8_t OptionRowMaximum(std::uint8_t row);
// Right: at or above the maximum the value turns to 1, else one more.
std::uint8_t OptionAfterRight(std::uint8_t value, std::uint8_t maximum);
// Left: at 1 or below the value turns to the maximum, else one less.
std::uint8_t OptionAfterLeft(std::uint8_t value, std::uint8_t maximum);

// The options row above and below `row`, wrapping within 0..6 and skipping the rows of players
// not in the game. A player count that an edited settings file made other than 1, 2 or 3 skips
// like 3, so the cursor never leaves the seven rows.
std::uint8_t OptionsRowAbove(std::uint8_t row, std::uint8_t playerCount);
std::uint8_t OptionsRowBelow(std::uint8_t row, std::uint8_t playerCount);

// The options a free or user-level New game plays with, brought into the ranges the arrow keys
// keep: a start level outside 1..50 goes to the nearer end; a player count outside 2..3 becomes 3
// (what any key on the player-count row makes of a single player). Values in range stay.
void BringIntoRangeForNewGame(GameOptions& options);

// Why New game refuses a user level with `players` players, or empty when it starts: fewer than
// UserLevelMinEmptySlots empty slots (an undefined level has none), or no creature of a player in
// the game (the level would be decided at once).
std::string UserLevelRefusal(const Board& level, int players);
