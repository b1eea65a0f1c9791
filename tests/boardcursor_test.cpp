// The board cursor's steps on three built-in levels, worked out by hand from the level strings and
// the screen formulas: a cell k columns and m rows away is drawn dx = 47k + 10m, dy = 5k + 27m
// pixels away with the default spacing (SIZEX = SIZEY = 7). Up and Down take the least
// 4 dx^2 + dy^2 among the slots of the rows that way: 1129 for the slot straight above or below
// (k = 0, m = 1), 4516 two rows straight (k = 0, m = 2), 5317 for k = 1, m = -2 (dx 27, dy -49),
// 5960 for k = 1, m = -1 (dx 37, dy -22), 14020 for k = -1, m = -1 (dx -57, dy -32). So a slot two
// rows straight up beats one a row up and a column aside.
#include "BoardCursor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "UnitNiveaux.h"

namespace {

constexpr CursorMove L = CursorMove::Left, R = CursorMove::Right, U = CursorMove::Up,
                     D = CursorMove::Down;

struct StepCase {
  int level;
  CellPos from;
  CursorMove move;
  CellPos to;
  int spacing = 7;  // SIZEX = SIZEY
};

// Level 2, rows 1 to 10 (0 a hole):
//   1: 6 1 1 0 0 3 0 0 0 1      6: 1 0 1 0 0 0 1 0 1 6
//   2: 6 1 1 0 0 1 3 3 3 1      7: 1 0 1 2 0 0 1 0 0 6
//   3: 1 0 1 1 1 1 0 1 1 0      8: 1 1 0 0 2 2 2 0 0 0
//   4: 1 0 0 1 1 1 1 0 0 0      9: 1 0 0 0 0 0 0 0 0 0
//   5: 1 0 1 1 1 1 1 1 1 1     10: all holes
// Level 12, a checkerboard: rows 1 to 9 hold slots only in every other column, row 10 none:
//   1: columns 5, 7           6: 2, 4, 6, 8, 10
//   2: 4, 6, 8                7: 1, 3, 5, 7, 9
//   3: 3, 5, 7, 9             8: 2, 4, 6, 8, 10
//   4: 2, 4, 6, 8, 10         9: 1, 3, 5, 7, 9
//   5: 1, 3, 5, 7, 9
// Level 27 has rows made only of holes: 3, 5 and 7. Row 2 holds columns 4 to 7, row 4 columns 3
// to 8, row 6 columns 3 to 8, row 8 columns 4 to 7.
const StepCase kSteps[] = {
    // Along a row, over holes.
    {2, {3, 1}, R, {6, 1}},
    {2, {6, 1}, R, {10, 1}},
    {2, {7, 6}, L, {3, 6}},
    {12, {5, 1}, R, {7, 1}},
    // Past a row's end on to the next row (in reading order), over rows of holes; the board's
    // first and last slots stay.
    {2, {10, 1}, R, {1, 2}},
    {2, {1, 2}, L, {10, 1}},
    {12, {7, 1}, R, {4, 2}},
    {12, {4, 2}, L, {7, 1}},
    {27, {7, 2}, R, {3, 4}},  // row 3 is all holes
    {2, {1, 1}, L, {1, 1}},
    {2, {1, 9}, R, {1, 9}},  // row 10 is all holes
    // Up and Down: straight when the slot is there.
    {2, {10, 5}, D, {10, 6}},
    {2, {3, 6}, U, {3, 5}},
    // Two rows straight beat one row aside: (4, 6) is a hole, (4, 5) 4516 against 5317 for (5, 5)
    // and 14020 for (3, 6).
    {2, {4, 7}, U, {4, 5}},
    {12, {5, 3}, U, {5, 1}},  // 4516 against 5960 for (6, 2)
    {27, {4, 4}, U, {4, 2}},  // row 3 is all holes: 4516 against 5317 for (5, 2)
    // The spacing changes the numbers, not the choice: (5, 1) 3200 against 3825 for (6, 2) at
    // spacing 0 (dx -20, dy -40 against 30, -15), 5956 against 8180 at 13.
    {12, {5, 3}, U, {5, 1}, 0},
    {12, {5, 3}, U, {5, 1}, 13},
    // Nothing straight: the nearest in that sense. (4, 2) and (5, 2) are holes: (3, 2) 14020
    // against 21437 for (3, 1) and 23840 for (6, 1).
    {2, {4, 3}, U, {3, 2}},
    {2, {2, 8}, U, {3, 6}},   // (2, 7) is a hole: 5317 against 5960 for (3, 7)
    {2, {9, 6}, D, {10, 7}},  // 14020 against 23840 for (7, 8)
    {2, {5, 8}, D, {1, 9}},   // the only slot below, four columns away
    {12, {8, 2}, U, {7, 1}},  // 14020; (5, 1) is far: 92968
    {27, {8, 6}, D, {7, 8}},  // row 7 is all holes: 5317 against 6932 for (7, 9)
    // Nothing that way: the cursor stays. Row 2's (1, 2) is drawn 18 pixels above (10, 1) but lies
    // a row below: never a step up.
    {2, {10, 1}, U, {10, 1}},
    {12, {7, 1}, U, {7, 1}},
    {2, {1, 9}, D, {1, 9}},
    // From a hole the mouse left it on: that way if there is a slot, else the nearest slot.
    {2, {2, 4}, L, {1, 4}},
    {2, {2, 4}, U, {2, 2}},      // 4516 against 5317 for (3, 2)
    {12, {10, 10}, U, {10, 8}},  // 4516 against 14020 for (9, 9)
    {12, {10, 10}, L, {9, 9}},
    {12, {10, 10}, R, {10, 8}},  // past the last cell: the nearest, 3316 against 4273 for (9, 9)
};

TEST(BoardCursor, StepsOnBuiltInLevels) {
  for (const StepCase& c : kSteps) {
    const CellPos to = BoardCursorStep(BuiltInLevel(c.level), c.from, c.move, c.spacing, c.spacing);
    EXPECT_EQ(to, c.to) << "level " << c.level << " from (" << int(c.from.col) << ", "
                        << int(c.from.row) << ") move " << int(c.move) << ": got (" << int(to.col)
                        << ", " << int(to.row) << ")";
  }
}

TEST(BoardCursor, EqualDistancesGoToTheFirstInBoardOrder) {
  // SIZEX 5, SIZEY 10: a cell k columns and m rows away is dx = 45k + 10m, dy = 5k + 30m away.
  // From (2, 2) of level 2 down, (1, 3) (dx -35, dy 25) and (1, 4) (dx -25, dy 55) both cost
  // 4 * 1225 + 625 = 4 * 625 + 3025 = 5525; (1, 3) comes first, column 1 being walked from row 1
  // down. Up from (2, 8), (3, 6) (dx 25, dy -55) and (3, 7) (dx 35, dy -25) tie the same way.
  const Board& level2 = BuiltInLevel(2);
  EXPECT_EQ(BoardCursorStep(level2, {2, 2}, D, 5, 10), (CellPos{1, 3}));
  EXPECT_EQ(BoardCursorStep(level2, {2, 8}, U, 5, 10), (CellPos{3, 6}));
}

// Whether every slot can be reached from every other with the four arrows: the slots of the
// board, each with its four steps, form one strongly connected graph (every slot reached from the
// first one, and the first one from every slot, going the steps backwards).
bool AllSlotsReachEachOther(const Board& board, int sizeX, int sizeY) {
  std::vector<CellPos> slots;
  ForEachCell([&](int c, int r) {
    if (board[c][r] != CellNone) slots.push_back({std::uint8_t(c), std::uint8_t(r)});
  });
  if (slots.empty()) return true;
  const auto indexOf = [&](CellPos p) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i] == p) return i;
    }
    ADD_FAILURE() << "a step left the slots";
    return std::size_t{0};
  };
  std::vector<std::vector<std::size_t>> forward(slots.size()), backward(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    for (const CursorMove move : {L, R, U, D}) {
      const std::size_t j = indexOf(BoardCursorStep(board, slots[i], move, sizeX, sizeY));
      forward[i].push_back(j);
      backward[j].push_back(i);
    }
  }
  for (const auto* edges : {&forward, &backward}) {
    std::vector<bool> seen(slots.size());
    std::vector<std::size_t> queue{0};
    seen[0] = true;
    std::size_t reached = 0;
    while (!queue.empty()) {
      const std::size_t at = queue.back();
      queue.pop_back();
      ++reached;
      for (const std::size_t to : (*edges)[at]) {
        if (!seen[to]) {
          seen[to] = true;
          queue.push_back(to);
        }
      }
    }
    if (reached != slots.size()) return false;
  }
  return true;
}

TEST(BoardCursor, EverySlotIsReachableFromEveryOther) {
  std::mt19937 rng(77);
  std::vector<Board> boards;
  for (int level = 1; level <= BuiltInLevelCount; ++level) boards.push_back(BuiltInLevel(level));
  // Random boards with many holes, rows of holes among them.
  for (int i = 0; i < 200; ++i) {
    Board b{};
    ForEachCell([&](int c, int r) { b[c][r] = rng() % 3 == 0 ? CellEmpty : CellNone; });
    boards.push_back(b);
  }
  for (const int spacing : {0, 7, 13}) {
    for (std::size_t i = 0; i < boards.size(); ++i) {
      EXPECT_TRUE(AllSlotsReachEachOther(boards[i], spacing, spacing))
          << "board " << i << " spacing " << spacing;
    }
  }
}

TEST(BoardCursor, NeverStopsOnAHoleFromASlot) {
  // Every move from every slot of every built-in level ends on a slot.
  for (int level = 1; level <= BuiltInLevelCount; ++level) {
    const Board& board = BuiltInLevel(level);
    ForEachCell([&](int col, int row) {
      if (board[col][row] == CellNone) return;
      for (const CursorMove move : {L, R, U, D}) {
        const CellPos to =
            BoardCursorStep(board, {std::uint8_t(col), std::uint8_t(row)}, move, 7, 7);
        ASSERT_TRUE(InBoard(to.col, to.row));
        EXPECT_NE(board[to.col][to.row], CellNone) << level << ": " << col << "," << row;
      }
    });
  }
}

TEST(BoardCursor, ABoardWithoutSlotsLeavesTheCursorWhereItIs) {
  const Board empty{};
  EXPECT_EQ(BoardCursorStep(empty, {4, 4}, R, 7, 7), (CellPos{4, 4}));
  EXPECT_EQ(BoardCursorStep(empty, {4, 4}, U, 7, 7), (CellPos{4, 4}));
}

TEST(BoardCursor, FirstCreatureInBoardOrder) {
  struct Case {
    int level;
    std::uint8_t code;
    CellPos first;
  };
  // Column by column, each from row 1 down.
  const Case cases[] = {
      {2, CellRed, {4, 7}},      {2, CellPurple, {6, 1}},  {2, CellBlue, {1, 1}},
      {12, CellRed, {3, 7}},     {12, CellPurple, {8, 2}}, {12, CellBlue, {1, 5}},
      {12, CellCloneTarget, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstCellHolding(BuiltInLevel(c.level), c.code), c.first)
        << c.level << " code " << int(c.code);
  }
}

}  // namespace
