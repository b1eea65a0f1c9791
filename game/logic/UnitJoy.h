#pragma once
// Where a board cell lies on the 640 x 480 screen, and which cell lies under the pointer.
// SIZEX and SIZEY are the spacing settings (0..13).
#include <cstdint>

#include "Board.h"

// Top-left corner at which the cell's slot image (55 x 60) and its creature are drawn. The
// arithmetic wraps at 32 bits, as the original tick-and-pixel arithmetic does, so a spacing read
// from an edited settings file can place the board far off screen but never overflow.
constexpr std::int32_t CellScreenX(std::int32_t col, std::int32_t row, std::int32_t SIZEX) {
  return static_cast<std::int32_t>(std::int64_t(col) * (std::int64_t(SIZEX) + 40) + row * 10 - 50);
}
constexpr std::int32_t CellScreenY(std::int32_t col, std::int32_t row, std::int32_t SIZEY) {
  return static_cast<std::int32_t>(std::int64_t(row) * (std::int64_t(SIZEY) + 20) + col * 5);
}

// Whether the pointer lies inside the hit box of the cell (all bounds strict).
constexpr bool PointerOverCell(std::int32_t x, std::int32_t y, std::int32_t col, std::int32_t row,
                               std::int32_t SIZEX, std::int32_t SIZEY) {
  const std::int64_t left = CellScreenX(col, row, SIZEX);
  const std::int64_t top = CellScreenY(col, row, SIZEY);
  return left < x && x < left + 50 && top + 5 < y && y < top + 35;
}

// The hovered cell after the pointer moved to (x, y): every cell 1..10 x 1..10 is tested, holes
// included, and where hit boxes overlap the cell later in board order wins. Off every hit box the
// previously hovered cell stays.
CellPos HoveredCellAt(std::int32_t x, std::int32_t y, std::int32_t SIZEX, std::int32_t SIZEY,
                      CellPos previous);
