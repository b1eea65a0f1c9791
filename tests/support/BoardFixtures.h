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

// A board on which red's best move differs at each computer strength: (1, 1) clones to (1, 2)
// capturing nothing; (5, 5) clones to (5, 4) capturing one, or jumps to (7, 5) capturing two.
inline Board ThreeStrengthsBoard() {
  return MakeBoard({{1, 1, CellRed},
                    {1, 2, CellEmpty},
                    {5, 5, CellRed},
                    {5, 4, CellEmpty},
                    {5, 3, CellPurple},
                    {7, 5, CellEmpty},
                    {8, 5, CellPurple},
                    {7, 6, CellBlue}},
                   CellNone);
}

// Row 5 only, columns 1..6: R E P E R P, every other cell a hole; red to move. Every specified
// strength clones 1 -> 2 (taking 3) and loses; cloning 5 -> 4 instead (also taking 3) leaves
// purple no move (worked out in search_test).
inline Board TrapRowBoard() {
  return MakeBoard({{1, 5, CellRed},
                    {2, 5, CellEmpty},
                    {3, 5, CellPurple},
                    {4, 5, CellEmpty},
                    {5, 5, CellRed},
                    {6, 5, CellPurple}},
                   CellNone);
}
