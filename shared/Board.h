#pragma once
// The 11 x 11 board grid: indexed [column][row], 1..10 playable, index 0 an always-empty border.
#include <array>
#include <cstdint>
#include <type_traits>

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
// first-match rule of the game follows this order. A visit that returns bool stops the walk by
// returning false, and the walk then returns false.
template <typename Visit>
constexpr bool ForEachCell(Visit&& visit) {
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) {
      if constexpr (std::is_same_v<std::invoke_result_t<Visit&, int, int>, bool>) {
        if (!visit(col, row)) return false;
      } else {
        visit(col, row);
      }
    }
  }
  return true;
}
