#include "CursorWalk.h"

#include <map>
#include <queue>
#include <utility>

#include "BoardCursor.h"

std::vector<std::string> CursorWalk(const Board& board, CellPos from, CellPos to) {
  const std::pair<CursorMove, const char*> arrows[] = {{CursorMove::Left, "Left"},
                                                       {CursorMove::Right, "Right"},
                                                       {CursorMove::Up, "Up"},
                                                       {CursorMove::Down, "Down"}};
  std::map<std::pair<int, int>, std::pair<CellPos, const char*>> cameFrom;
  std::queue<CellPos> todo;
  todo.push(from);
  cameFrom[{from.col, from.row}] = {from, nullptr};
  while (!todo.empty() && !cameFrom.count({to.col, to.row})) {
    const CellPos at = todo.front();
    todo.pop();
    for (const auto& [move, name] : arrows) {
      const CellPos next = BoardCursorStep(board, at, move, 7, 7);
      if (cameFrom.emplace(std::pair{int(next.col), int(next.row)}, std::pair{at, name}).second) {
        todo.push(next);
      }
    }
  }
  std::vector<std::string> keys;
  for (CellPos at = to; !(at == from);) {
    const auto& step = cameFrom.at({at.col, at.row});
    keys.insert(keys.begin(), step.second);
    at = step.first;
  }
  return keys;
}
