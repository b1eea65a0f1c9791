// The board cursor's steps on three built-in levels, worked out by hand from the level strings and
// the screen formulas. With the default spacing the squared screen distance from (c, r) to a slot
// k columns away in the row above is (47k - 10)^2 + (5k - 27)^2: 829 for k = 0, 1853 for k = 1,
// 4273 for k = -1, 7345 for k = 2; in the row below (47k + 10)^2 + (5k + 27)^2: 829, 1853 for
// k = -1, 4273 for k = 1. So Up tries the same column, then one right, then one left; Down the
// same column, then one left, then one right.
#include "BoardCursor.h"

#include <gtest/gtest.h>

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
    // Along a row, over holes, and staying at the row's ends.
    {2, {3, 1}, R, {6, 1}},
    {2, {6, 1}, R, {10, 1}},
    {2, {10, 1}, R, {10, 1}},
    {2, {1, 1}, L, {1, 1}},
    {2, {7, 6}, L, {3, 6}},
    {12, {5, 1}, L, {5, 1}},
    {12, {5, 1}, R, {7, 1}},
    // Up and Down to the nearest slot of the next row.
    {2, {10, 5}, D, {10, 6}},
    {2, {4, 3}, U, {3, 2}},  // (4, 2) and (5, 2) are holes
    {2, {4, 7}, U, {3, 6}},
    {2, {2, 8}, U, {3, 7}},
    {2, {9, 6}, D, {10, 7}},  // (9, 7) and (8, 7) are holes
    {2, {5, 8}, D, {1, 9}},   // the only slot of row 9, four columns away
    {12, {5, 3}, U, {6, 2}},
    {12, {5, 3}, U, {6, 2}, 0},
    {12, {8, 2}, U, {7, 1}},   // (9, 1) is a hole too
    {12, {10, 4}, U, {9, 3}},  // no column 11
    {12, {2, 6}, D, {1, 7}},
    {12, {1, 7}, D, {2, 8}},  // no column 0
    // Rows of holes passed over: two rows away the squared distances are (47k - 20)^2 +
    // (5k - 54)^2 up (3316 for k = 0, 3130 for k = 1) and (47k + 20)^2 + (5k + 54)^2 down.
    {27, {3, 4}, U, {4, 2}},
    {27, {4, 4}, U, {5, 2}},  // the skew makes one column right nearer than straight up
    {27, {8, 6}, D, {7, 8}},  // 3130 against 7412 for (6, 8)
    // No slot that way: the cursor stays (row 10 is all holes, row 1 is the top).
    {2, {1, 9}, D, {1, 9}},
    {2, {10, 1}, U, {10, 1}},
    {12, {7, 1}, U, {7, 1}},
    // From a hole the mouse left it on: that way if there is a slot, else the nearest slot.
    {2, {2, 4}, L, {1, 4}},
    {2, {2, 4}, U, {3, 3}},
    {12, {10, 10}, U, {9, 9}},   // 4273 against 24565 for (7, 9)
    {12, {10, 10}, R, {10, 8}},  // 3316 against 4273 for (9, 9)
};

TEST(BoardCursor, StepsOnBuiltInLevels) {
  for (const StepCase& c : kSteps) {
    const CellPos to = BoardCursorStep(BuiltInLevel(c.level), c.from, c.move, c.spacing, c.spacing);
    EXPECT_EQ(to, c.to) << "level " << c.level << " from (" << int(c.from.col) << ", "
                        << int(c.from.row) << ") move " << int(c.move) << ": got (" << int(to.col)
                        << ", " << int(to.row) << ")";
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
