#include "BoardCursor.h"

#include <optional>

namespace {

bool IsSlot(const Board& board, int col, int row) {
  return board[col][row] != CellNone;
}

// Squared screen distance between the drawing places of two cells. The spacing from an edited
// settings file may be huge, so the arithmetic is done in doubles rather than 32-bit pixels.
double ScreenDistance(CellPos a, int col, int row, std::int32_t SIZEX, std::int32_t SIZEY) {
  const double dc = double(col) - a.col;
  const double dr = double(row) - a.row;
  const double dx = dc * (double(SIZEX) + 40) + dr * 10;
  const double dy = dr * (double(SIZEY) + 20) + dc * 5;
  return dx * dx + dy * dy;
}

// The slot nearest on the screen to `from` among the cells accepted by `consider`, walked in board
// order so that the first of equally near slots wins.
template <typename Consider>
std::optional<CellPos> NearestSlot(const Board& board, CellPos from, std::int32_t SIZEX,
                                   std::int32_t SIZEY, Consider&& consider) {
  std::optional<CellPos> best;
  double bestDistance = 0;
  ForEachCell([&](int col, int row) {
    if (!IsSlot(board, col, row) || !consider(col, row)) return;
    const double d = ScreenDistance(from, col, row, SIZEX, SIZEY);
    if (!best || d < bestDistance) {
      best = CellPos{std::uint8_t(col), std::uint8_t(row)};
      bestDistance = d;
    }
  });
  return best;
}

bool RowHasSlot(const Board& board, int row) {
  for (int col = 1; col <= BoardSide; ++col) {
    if (IsSlot(board, col, row)) return true;
  }
  return false;
}

std::optional<CellPos> StepInDirection(const Board& board, CellPos from, CursorMove move,
                                       std::int32_t SIZEX, std::int32_t SIZEY) {
  const int col = from.col;
  const int row = from.row;
  switch (move) {
    case CursorMove::Left:
      // Screen x grows with the column along a row, so the nearest is the next column with a slot.
      for (int c = col - 1; c >= 1; --c) {
        if (InBoard(c, row) && IsSlot(board, c, row)) return CellPos{std::uint8_t(c), from.row};
      }
      return std::nullopt;
    case CursorMove::Right:
      for (int c = col + 1; c <= BoardSide; ++c) {
        if (InBoard(c, row) && IsSlot(board, c, row)) return CellPos{std::uint8_t(c), from.row};
      }
      return std::nullopt;
    case CursorMove::Up:
    case CursorMove::Down: {
      const int dr = move == CursorMove::Up ? -1 : 1;
      for (int r = row + dr; r >= 1 && r <= BoardSide; r += dr) {
        if (!RowHasSlot(board, r)) continue;
        return NearestSlot(board, from, SIZEX, SIZEY,
                           [r](int, int cellRow) { return cellRow == r; });
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

CellPos BoardCursorStep(const Board& board, CellPos from, CursorMove move, std::int32_t SIZEX,
                        std::int32_t SIZEY) {
  if (const auto next = StepInDirection(board, from, move, SIZEX, SIZEY)) return *next;
  const bool onSlot = InBoard(from.col, from.row) && IsSlot(board, from.col, from.row);
  if (onSlot) return from;
  const auto nearest = NearestSlot(board, from, SIZEX, SIZEY, [](int, int) { return true; });
  return nearest ? *nearest : from;
}

CellPos FirstCellHolding(const Board& board, std::uint8_t code) {
  CellPos found;
  ForEachCell([&](int col, int row) {
    if (board[col][row] != code) return true;
    found = {std::uint8_t(col), std::uint8_t(row)};
    return false;
  });
  return found;
}
