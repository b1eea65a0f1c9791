#pragma once
// Small boards for rules tests: every cell 1..10 x 1..10 takes `fill`, then the listed cells their
// codes. The border stays a hole.
#include <cstdint>
#include <initializer_list>

#include "Board.h"

struct CellSpec {
  int col;
  int row;
  std::uint8_t code;
};

inline Board MakeBoard(std::initializer_list<CellSpec> cells, std::uint8_t fill = CellEmpty) {
  Board board{};
  for (int c = 1; c <= BoardSide; ++c) {
    for (int r = 1; r <= BoardSide; ++r) board[c][r] = fill;
  }
  for (const CellSpec& s : cells) board[s.col][s.row] = s.code;
  return board;
}

inline CellPos Cell(int col, int row) {
  return {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
}
