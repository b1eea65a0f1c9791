#pragma once
// The 50 built-in levels. Each is stored as a level string (100 digits, row by row, each digit a
// cell code) and converted once into a board grid that lives as long as the program.
#include <string_view>

#include "Board.h"

constexpr int BuiltInLevelCount = 50;

// Converts every built-in level string into its grid. The program entry calls it before any window
// is shown; BuiltInLevel also converts on first use, so calling it is optional elsewhere.
void InitialiseLevelTable();

// The grid of built-in level 1..50. Any other number gives a board without slots, so a bad level
// number never reads outside the table.
const Board& BuiltInLevel(int level);

// The level string of built-in level 1..50 (empty for other numbers).
std::string_view BuiltInLevelString(int level);
