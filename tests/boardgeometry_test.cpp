// Board geometry on the screen and the pointer hit test.
#include <gtest/gtest.h>

#include <cstdint>

#include "BoardFixtures.h"
#include "UnitJoy.h"

namespace {
TEST(Geometry, CellCornersWithDefaultSpacing) {
  EXPECT_EQ(CellScreenX(1, 1, 7), 7);
  EXPECT_EQ(CellScreenY(1, 1, 7), 32);
  EXPECT_EQ(CellScreenX(10, 10, 7), 520);
  EXPECT_EQ(CellScreenY(10, 10, 7), 320);
  // Columns 47 apart with a 5-pixel step down, rows 27 apart with a 10-pixel shift right.
  EXPECT_EQ(CellScreenX(2, 1, 7) - CellScreenX(1, 1, 7), 47);
  EXPECT_EQ(CellScreenY(2, 1, 7) - CellScreenY(1, 1, 7), 5);
  EXPECT_EQ(CellScreenX(1, 2, 7) - CellScreenX(1, 1, 7), 10);
  EXPECT_EQ(CellScreenY(1, 2, 7) - CellScreenY(1, 1, 7), 27);
  EXPECT_EQ(CellScreenX(3, 4, 0), 3 * 40 + 40 - 50);
  EXPECT_EQ(CellScreenY(3, 4, 13), 4 * 33 + 15);
}

TEST(Geometry, ExtremeSpacingFromAnEditedSettingsFileWrapsInsteadOfOverflowing) {
  // The sanitizer build turns any signed overflow here into a failure.
  for (const std::int32_t spacing : {INT32_MIN, -41, INT32_MAX}) {
    const CellPos previous = Cell(3, 3);
    for (const int x : {0, 320, 639}) {
      const CellPos hovered = HoveredCellAt(x, 240, spacing, spacing, previous);
      EXPECT_TRUE(hovered == previous || InBoard(hovered.col, hovered.row)) << spacing;
    }
  }
}

TEST(HitTest, BoundsAreStrict) {
  const CellPos none{};
  struct Case {
    int x, y;
    CellPos expected;
  };
  const Case cases[] = {
      {8, 38, Cell(1, 1)}, {7, 38, none},    {56, 38, Cell(1, 1)},
      {57, 38, none},      {8, 37, none},    {8, 66, Cell(1, 1)},
      {0, 0, none},        {639, 479, none}, {521, 326, Cell(10, 10)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoveredCellAt(c.x, c.y, 7, 7, none), c.expected) << c.x << "," << c.y;
  }
}

TEST(HitTest, OffEveryBoxTheLastCellStays) {
  EXPECT_EQ(HoveredCellAt(0, 0, 7, 7, Cell(4, 5)), Cell(4, 5));
  EXPECT_EQ(HoveredCellAt(8, 38, 7, 7, Cell(4, 5)), Cell(1, 1));
}

TEST(HitTest, OverlapsGoToTheCellLaterInBoardOrder) {
  // Hit boxes worked out by hand. Spacing 0: (1, 1) x 1..49, y 31..59; (1, 2) x 11..59,
  // y 51..79; (1, 3) x 21..69, y 71..99; (2, 1) x 41..89, y 36..64; (2, 2) x 51..99, y 56..84.
  // Spacing 7: (1, 1) x 8..56, y 38..66; (1, 2) x 18..66, y 65..93; (2, 1) x 55..103, y 43..71.
  // Board order runs down the columns: (1, 1), (1, 2), ..., (2, 1), ...
  struct Case {
    int x, y, spacing;
    CellPos expected;
  };
  const Case cases[] = {
      {5, 40, 0, Cell(1, 1)},   // in (1, 1) alone
      {30, 55, 0, Cell(1, 2)},  // (1, 1) and (1, 2)
      {45, 55, 0, Cell(2, 1)},  // (1, 1), (1, 2) and (2, 1)
      {50, 60, 0, Cell(2, 1)},  // (1, 2) and (2, 1); one right of (1, 1)
      {55, 58, 0, Cell(2, 2)},  // (1, 2), (2, 1) and (2, 2)
      {25, 75, 0, Cell(1, 3)},  // (1, 2) and (1, 3)
      {55, 50, 7, Cell(2, 1)},  // (1, 1) and (2, 1)
      {20, 65, 7, Cell(1, 2)},  // (1, 1) and (1, 2)
      {20, 64, 7, Cell(1, 1)},  // one row above (1, 2)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoveredCellAt(c.x, c.y, c.spacing, c.spacing, CellPos{}), c.expected)
        << c.x << "," << c.y << " spacing " << c.spacing;
  }
}

}  // namespace
