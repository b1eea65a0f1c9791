#pragma once
// The 11 x 11 board grid: indexed [column][row], 1..10 playable, index 0 an always-empty border.
#include <array>
#include <cstdint>

#include "CellCode.h"

constexpr int BoardSide = 10;

using Board = std::array<std::array<std::uint8_t, BoardSide + 1>, BoardSide + 1>;

// A cell position; (0, 0) means "no cell".
struct CellPos {
  std::uint8_t col = 0;
  std::uint8_t row = 0;
  constexpr bool IsNone() const { return col == 0 && row == 0; }
  friend constexpr bool operator==(CellPos, CellPos) = default;
};

constexpr bool InBoard(int col, int row) {
  return col >= 1 && col <= BoardSide && row >= 1 && row <= BoardSide;
}

// Calls visit(col, row) for every playable cell in board order: column outer, row inner. Every
// first-match rule of the game follows this order.
template <typename Visit>
constexpr void ForEachCell(Visit&& visit) {
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) visit(col, row);
  }
}
