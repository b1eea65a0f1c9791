#pragma once
// The arrow keys an end-to-end test presses to take the board cursor from one slot to another.
#include <string>
#include <vector>

#include "Board.h"

// A shortest walk of arrow-key names ("Left", "Right", "Up", "Down") from `from` to `to` at the
// default spacing (7 x 7), stepping as the game's board cursor steps.
std::vector<std::string> CursorWalk(const Board& board, CellPos from, CellPos to);
