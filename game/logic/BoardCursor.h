#pragma once
// The board cursor of the keyboard and the gamepads: which slot an arrow leads to on the skewed
// hex layout, and where the cursor starts a turn. Pure functions of the board and the spacing.
#include <cstdint>

#include "Board.h"

enum class CursorMove { Left, Right, Up, Down };

// The slot the cursor goes to from `from` when moved one way.
//
// Left and Right go to the next slot of the same row, over holes; past the row's last slot Right
// goes on to the first slot of the next row below that has one, and Left before the row's first
// slot to the last slot of the row above, so the two visit every slot of the board in reading
// order and any slot can be reached from any other. At the board's first and last slot they stay.
//
// Up and Down go to the slot straight above or below on the screen: among the slots of the rows
// above (below) whose picture also lies higher (lower) on the screen, the one nearest when a
// sideways step counts twice its length (the least 4 dx^2 + dy^2 between drawing places), so a
// slot two rows straight up beats one a row up and far to the side; on an equal distance the
// first in board order wins. With nothing that way the cursor stays.
//
// From a cell that is not a slot (the mouse may leave the hovered cell on a hole) with nothing
// that way, it goes to the slot nearest on the screen, so a key never leaves it on a hole. A board
// without slots leaves `from` as it is.
CellPos BoardCursorStep(const Board& board, CellPos from, CursorMove move, std::int32_t SIZEX,
                        std::int32_t SIZEY);

// The first cell in board order holding `code`; (0, 0) when there is none.
CellPos FirstCellHolding(const Board& board, std::uint8_t code);
