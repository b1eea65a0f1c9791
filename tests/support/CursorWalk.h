#pragma once
// The board cursor as an end-to-end test drives and sees it: the arrow keys that take it from one
// slot to another, and whether a screenshot shows it on a slot.
#include <string>
#include <vector>

#include "Board.h"
#include "engine/Surface.h"

// A shortest walk of arrow-key names ("Left", "Right", "Up", "Down") from `from` to `to` at the
// default spacing (7 x 7), stepping as the game's board cursor steps.
std::vector<std::string> CursorWalk(const Board& board, CellPos from, CellPos to);

// Whether the pointer picture stands on `cell` in the 640 x 480 screenshot `shot`, where the board
// cursor puts it at the default spacing: every one of its pixels there, and enough of them.
bool PointerOnCell(const engine::Surface& shot, CellPos cell);
