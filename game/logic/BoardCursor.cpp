#include "BoardCursor.h"

#include <optional>

namespace {

bool IsSlot(const Board& board, int col, int row) {
  return board[col][row] != CellNone;
}

// The offset on the screen between the drawing places of two cells. The spacing from an edited
// settings file may be huge, so the arithmetic is done in doubles rather than 32-bit pixels.
struct ScreenOffset {
  double dx;
  double dy;
};
ScreenOffset OffsetTo(CellPos a, int col, int row, std::int32_t SIZEX, std::int32_t SIZEY) {
  const double dc = double(col) - a.col;
  const double dr = double(row) - a.row;
  return {dc * (double(SIZEX) + 40) + dr * 10, dr * (double(SIZEY) + 20) + dc * 5};
}

// The slot with the least `cost` among the slots accepted by `consider`, walked in board order so
// that the first of equally cheap slots wins.
template <typename Consider, typename Cost>
std::optional<CellPos> CheapestSlot(const Board& board, Consider&& consider, Cost&& cost) {
  std::optional<CellPos> best;
  double bestCost = 0;
  ForEachCell([&](int col, int row) {
    if (!IsSlot(board, col, row) || !consider(col, row)) return;
    const double c = cost(col, row);
    if (!best || c < bestCost) {
      best = CellPos{std::uint8_t(col), std::uint8_t(row)};
      bestCost = c;
    }
  });
  return best;
}

// The next slot in reading order (row by row, each from its first column) after or before `from`.
std::optional<CellPos> NextInReadingOrder(const Board& board, CellPos from, int step) {
  int col = from.col;
  int row = from.row;
  while (true) {
    col += step;
    if (col < 1 || col > BoardSide) {
      row += step;
      col = step > 0 ? 1 : BoardSide;
    }
    if (row < 1 || row > BoardSide) return std::nullopt;
    if (IsSlot(board, col, row)) return CellPos{std::uint8_t(col), std::uint8_t(row)};
  }
}

std::optional<CellPos> StepInDirection(const Board& board, CellPos from, CursorMove move,
                                       std::int32_t SIZEX, std::int32_t SIZEY) {
  switch (move) {
    case CursorMove::Left:
      return NextInReadingOrder(board, from, -1);
    case CursorMove::Right:
      return NextInReadingOrder(board, from, +1);
    case CursorMove::Up:
    case CursorMove::Down: {
      const double sign = move == CursorMove::Up ? -1 : 1;
      return CheapestSlot(
          board,
          [&](int col, int row) {
            return (row - from.row) * sign > 0 &&
                   OffsetTo(from, col, row, SIZEX, SIZEY).dy * sign > 0;
          },
          [&](int col, int row) {
            const ScreenOffset o = OffsetTo(from, col, row, SIZEX, SIZEY);
            return 4 * o.dx * o.dx + o.dy * o.dy;
          });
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
  const auto nearest = CheapestSlot(
      board, [](int, int) { return true; },
      [&](int col, int row) {
        const ScreenOffset o = OffsetTo(from, col, row, SIZEX, SIZEY);
        return o.dx * o.dx + o.dy * o.dy;
      });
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
