/*
 * Walks every cell with ForEachCell, overwriting a copy of the previous cell on each hit, so the
 * last hit stands.
 */
#include "UnitJoy.h"

CellPos HoveredCellAt(std::int32_t x, std::int32_t y, std::int32_t SIZEX, std::int32_t SIZEY,
                      CellPos previous) {
  CellPos hovered = previous;
  ForEachCell([&](int col, int row) {
    if (PointerOverCell(x, y, col, row, SIZEX, SIZEY)) {
      hovered = {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
    }
  });
  return hovered;
}
