/*
 * Finds the board cell under the pointer. Columns then rows are scanned, and the last matching
 * cell wins; when no cell matches, the previous cell is kept.
 */
#include "UnitJoy.h"

CellPos HoveredCellAt(std::int32_t x, std::int32_t y, std::int32_t SIZEX, std::int32_t SIZEY,
                      CellPos previous) {
  CellPos hovered = previous;
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) {
      if (PointerOverCell(x, y, col, row, SIZEX, SIZEY)) {
        hovered = {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
      }
    }
  }
  return hovered;
}
