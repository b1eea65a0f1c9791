#pragma once
// The board cursor of the keyboard and the gamepads: which slot an arrow leads to on the skewed
// hex layout, and where the cursor starts a turn. Pure functions of the board and the spacing.
#include <cstdint>

#include "Board.h"

enum class CursorMove { Left, Right, Up, Down };

// The slot the cursor goes to from `from` when moved one way. Left and Right go to the nearest
// slot of the same row; Up and Down to the slot nearest on the screen in the next row above or
// below that has any slot (rows made only of holes are passed over); on an equal distance the
// lower column wins. At an edge the cursor stays. From a cell that is not a slot (the mouse may
// leave the hovered cell on a hole) with nothing that way, it goes to the slot nearest on the
// screen, so a key never leaves it on a hole. A board without slots leaves `from` as it is.
CellPos BoardCursorStep(const Board& board, CellPos from, CursorMove move, std::int32_t SIZEX,
                        std::int32_t SIZEY);

// The first cell in board order holding `code`; (0, 0) when there is none.
CellPos FirstCellHolding(const Board& board, std::uint8_t code);
