/*
 * Finds arrow-key walks for the board cursor by a breadth-first search over BoardCursorStep, and
 * checks a screenshot for the pointer picture standing on a slot.
 */
#include "CursorWalk.h"

#include <map>
#include <queue>
#include <utility>

#include "BoardCursor.h"
#include "UnitJoy.h"

std::vector<std::string> CursorWalk(const Board& board, CellPos from, CellPos to) {
  const std::pair<CursorMove, const char*> arrows[] = {{CursorMove::Left, "Left"},
                                                       {CursorMove::Right, "Right"},
                                                       {CursorMove::Up, "Up"},
                                                       {CursorMove::Down, "Down"}};
  // Maps each reached (col, row) to the cell it was first reached from and the arrow pressed
  // there; the start maps to itself with a null name, which also marks it as visited. In
  // breadth-first order, the first arrival at a cell is by the fewest keys.
  std::map<std::pair<int, int>, std::pair<CellPos, const char*>> cameFrom;
  std::queue<CellPos> todo;
  todo.push(from);
  cameFrom[{from.col, from.row}] = {from, nullptr};
  // The search stops once `to` has been reached or no cells are left to expand; if `to` is never
  // reached, cameFrom.at below throws std::out_of_range.
  while (!todo.empty() && !cameFrom.count({to.col, to.row})) {
    const CellPos at = todo.front();
    todo.pop();
    for (const auto& [move, name] : arrows) {
      const CellPos next = BoardCursorStep(board, at, move, 7, 7);
      // emplace only adds unseen cells, so a step that leaves the cursor in place or returns to a
      // visited cell queues nothing.
      if (cameFrom.emplace(std::pair{int(next.col), int(next.row)}, std::pair{at, name}).second) {
        todo.push(next);
      }
    }
  }
  std::vector<std::string> keys;
  // Walks back from `to` and inserts each arrow at the front, so the keys come out in pressing
  // order; from == to gives an empty list.
  for (CellPos at = to; !(at == from);) {
    const auto& step = cameFrom.at({at.col, at.row});
    keys.insert(keys.begin(), step.second);
    at = step.first;
  }
  return keys;
}

bool PointerOnCell(const engine::Surface& shot, CellPos cell) {
  // Loaded once, on first use; the palette is ignored because raw pixel indices are compared.
  static const engine::Surface pointer = [] {
    engine::Palette ignored{};
    return engine::LoadBmp(std::string(KRAKLIN_SOURCE_DIR) + "/game/assets/images/09-Pointer.bmp",
                           &ignored);
  }();
  // The middle of the slot's hit box, as the game places the pointer for the cursor.
  const int x = CellScreenX(cell.col, cell.row, 7) + 25;
  const int y = CellScreenY(cell.col, cell.row, 7) + 20;
  int compared = 0, differences = 0;
  for (int j = 0; j < pointer.Height(); ++j) {
    for (int i = 0; i < pointer.Width(); ++i) {
      const int sx = x + i, sy = y + j;
      // Pointer pixels of index 0 count as see-through and are skipped, as are pixels that fall
      // off the screenshot.
      if (pointer.At(i, j) == 0 || sx < 0 || sy < 0 || sx >= shot.Width() || sy >= shot.Height()) {
        continue;
      }
      ++compared;
      differences += shot.At(sx, sy) != pointer.At(i, j);
    }
  }
  // More than 100 compared pixels are needed, so a pointer lying mostly off the screen does not
  // pass.
  return differences == 0 && compared > 100;
}
