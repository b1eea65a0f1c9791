// Board geometry, the pointer hit test, target marks, captures and capture counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BoardFixtures.h"
#include "NeighbourTable.h"
#include "Rules.h"
#include "UnitJoy.h"

namespace {

// The expectations fit X = col·(40+s) + 10·row − 50 and Y = row·(20+s) + 5·col. For example X(10,
// 10, 7) = 470 + 100 − 50 = 520.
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

// At -41 the column step 40 + s is -1, so columns run leftwards. The extremes push the products
// past the int32 range. Whatever comes out, the result must be the previous cell or a cell on the
// board.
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

// The box of (1, 1) at spacing 7 starts one pixel right of and six below its corner (7, 32), and
// spans x 8..56 and y 38..66. Each case probes an edge or one pixel past it. (10, 10) is hit at
// its corner (520, 320) plus (1, 6).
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
  // Inside any box the new cell replaces the previous one. Outside all of them the previous one
  // comes back unchanged.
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
    // The previous cell is empty, so every case must land in some box.
    EXPECT_EQ(HoveredCellAt(c.x, c.y, c.spacing, c.spacing, CellPos{}), c.expected)
        << c.x << "," << c.y << " spacing " << c.spacing;
  }
}

TEST(NeighbourTable, JumpTestClassifiesExactlyTheTwoStepEntries) {
  // NeighbourTable has 18 offsets: the first 6 are the adjacent cells and the other 12 are two
  // steps away.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(IsJumpOffset(NeighbourTable[i]), i >= 6) << i;
  EXPECT_TRUE(IsJumpOffset({-1, -1}));
  EXPECT_TRUE(IsJumpOffset({1, 1}));
  // On this layout the diagonal (1, -1) and (-1, 1) are neighbours, while (1, 1) and (-1, -1) are
  // two steps.
  EXPECT_FALSE(IsJumpOffset({1, -1}));
  EXPECT_FALSE(IsJumpOffset({-1, 1}));
}

TEST(Marks, FromTheCornerOnlyCellsOnTheBoardAreMarked) {
  Board b = MakeBoard({{1, 1, CellRed}});
  // From the corner only 5 of the 18 offsets land on the board: two clone targets and three jump
  // targets. Column and row 0 stay CellNone, and the slot count stays 100.
  EXPECT_EQ(MarkTargets(b, Cell(1, 1)), 5);
  EXPECT_EQ(b[2][1], CellCloneTarget);
  EXPECT_EQ(b[1][2], CellCloneTarget);
  EXPECT_EQ(b[2][2], CellJumpTarget);
  EXPECT_EQ(b[3][1], CellJumpTarget);
  EXPECT_EQ(b[1][3], CellJumpTarget);
  EXPECT_EQ(b[0][1], CellNone);
  EXPECT_EQ(b[1][0], CellNone);
  EXPECT_EQ(CountSlots(b), 100);
}

TEST(Marks, OnlyEmptySlotsAreMarkedWithTheRightKind) {
  Board b = MakeBoard({{5, 5, CellPurple},
                       {5, 4, CellRed},        // entry 1: a creature, not marked
                       {4, 5, CellNone},       // entry 2: a hole
                       {7, 4, CellBlueToRed},  // entry 8: a transition
                       {6, 6, CellEmpty}});    // entry 9: (1, 1) is a jump
  // Of the 18 offsets, the creature, the hole and the transition are skipped, so 18 − 3 = 15 cells
  // are marked. Adjacent entries become clone targets and two-step entries jump targets.
  EXPECT_EQ(MarkTargets(b, Cell(5, 5)), 15);
  EXPECT_EQ(b[5][4], CellRed);
  EXPECT_EQ(b[4][5], CellNone);
  EXPECT_EQ(b[7][4], CellBlueToRed);
  EXPECT_EQ(b[6][6], CellJumpTarget);
  EXPECT_EQ(b[4][4], CellJumpTarget);   // (-1, -1)
  EXPECT_EQ(b[4][6], CellCloneTarget);  // (-1, 1)
  EXPECT_EQ(b[6][4], CellCloneTarget);  // (1, -1)
  EXPECT_EQ(b[7][3], CellJumpTarget);   // (2, -2)
  EXPECT_EQ(b[8][5], CellEmpty);        // three steps: untouched
}

TEST(Marks, EffaceselectionClearsOnlyMarks) {
  Board b = MakeBoard({{1, 1, CellCloneTarget},
                       {10, 10, CellJumpTarget},
                       {2, 2, CellRed},
                       {3, 3, CellNone},
                       {4, 4, CellRedToBlue}});
  Board expected = b;
  expected[1][1] = CellEmpty;
  expected[10][10] = CellEmpty;
  effaceselection(b);
  // Both mark kinds go back to CellEmpty. Creatures, holes and transitions are left as they are.
  EXPECT_EQ(b, expected);
}

TEST(Captures, EachMoverTakesEnemiesIntoItsTransitions) {
  struct Case {
    std::uint8_t mover, neighbour, becomes;
  };
  // Each transition is named from the enemy's colour to the mover's, and TransitionResult gives
  // the mover back. Own colour, empty cells, holes, marks and cells already in transition are
  // never taken.
  const Case cases[] = {
      {CellRed, CellPurple, CellPurpleToRed},
      {CellRed, CellBlue, CellBlueToRed},
      {CellPurple, CellRed, CellRedToPurple},
      {CellPurple, CellBlue, CellBlueToPurple},
      {CellBlue, CellRed, CellRedToBlue},
      {CellBlue, CellPurple, CellPurpleToBlue},
      {CellRed, CellRed, CellRed},
      {CellRed, CellEmpty, CellEmpty},
      {CellRed, CellNone, CellNone},
      {CellRed, CellCloneTarget, CellCloneTarget},
      {CellRed, CellRedToPurple, CellRedToPurple},
      {CellBlue, CellPurpleToRed, CellPurpleToRed},
  };
  for (const Case& c : cases) {
    Board b = MakeBoard({{5, 5, c.mover}, {6, 5, c.neighbour}});
    CaptureAround(b, Cell(5, 5), c.mover);
    EXPECT_EQ(b[6][5], c.becomes) << int(c.mover) << " next to " << int(c.neighbour);
    if (c.becomes != c.neighbour) {
      EXPECT_EQ(TransitionResult(c.becomes), c.mover);
    }
  }
}

TEST(Captures, OnlyAdjacentCellsAndNoChains) {
  // Purple all round (5, 5), two steps away too.
  Board b = MakeBoard({}, CellPurple);
  b[5][5] = CellRed;
  // Only the 6 adjacent entries are taken. The new transitions do not capture further, so purple
  // two steps away stays purple.
  EXPECT_EQ(CaptureAround(b, Cell(5, 5), CellRed), 6);
  int transitions = 0;
  for (int c = 1; c <= 10; ++c)
    for (int r = 1; r <= 10; ++r) transitions += b[c][r] == CellPurpleToRed;
  EXPECT_EQ(transitions, 6);
  for (int i = 0; i < 6; ++i) {
    const CellPos n = Step(5, 5, NeighbourTable[i]);
    EXPECT_EQ(At(b, n), CellPurpleToRed);
  }
  EXPECT_EQ(b[4][4], CellPurple);  // (-1, -1) is two steps
  EXPECT_EQ(b[6][6], CellPurple);
}

TEST(Captures, ResolveOneCellPerCallInBoardOrder) {
  // A red clone next to two purple and one blue creature.
  Board b = MakeBoard({{5, 5, CellRed}, {5, 4, CellPurple}, {4, 6, CellBlue}, {6, 5, CellPurple}});
  ASSERT_EQ(CaptureAround(b, Cell(5, 5), CellRed), 3);
  EXPECT_EQ(b[5][4], CellPurpleToRed);
  EXPECT_EQ(b[6][5], CellPurpleToRed);
  EXPECT_EQ(b[4][6], CellBlueToRed);
  std::vector<CellPos> order;
  for (;;) {
    const Board before = b;
    // Each call finishes exactly one transition into the mover's colour, going down columns first:
    // (4, 6), then (5, 4), then (6, 5). It returns false once none are left.
    if (!ResolveNextCapture(b)) break;
    int changed = 0;
    for (int c = 1; c <= 10; ++c)
      for (int r = 1; r <= 10; ++r)
        if (b[c][r] != before[c][r]) {
          ++changed;
          order.push_back(Cell(c, r));
          EXPECT_EQ(b[c][r], CellRed);
        }
    EXPECT_EQ(changed, 1);
  }
  EXPECT_EQ(order, (std::vector<CellPos>{Cell(4, 6), Cell(5, 4), Cell(6, 5)}));
  // Index 1 counts red here: the clone plus its three captures.
  EXPECT_EQ(CountCreatures(b)[1], 4);
}

TEST(Captures, NothingToResolveOnAPlainBoard) {
  Board b = MakeBoard({{1, 1, CellRed}});
  EXPECT_FALSE(ResolveNextCapture(b));
}

TEST(Vcapture, CountsAdjacentEnemiesOnly) {
  const Board b = MakeBoard({{5, 4, CellPurple},       // entry 1
                             {4, 5, CellBlue},         // entry 2
                             {6, 5, CellRed},          // entry 3: own colour for red
                             {5, 6, CellPurpleToRed},  // entry 4: in transition
                             {4, 6, CellPurple},       // entry 5
                             {4, 4, CellBlue}});       // two steps away
  // Only the 6 adjacent entries count, and a transition or the mover's own colour does not. For
  // red that leaves purple (5, 4), blue (4, 5) and purple (4, 6), which makes 3.
  EXPECT_EQ(Vcapture(b, 5, 5, CellRed), 3);
  EXPECT_EQ(Vcapture(b, 5, 5, CellPurple), 2);  // blue at (4, 5) and red at (6, 5)
  EXPECT_EQ(Vcapture(b, 5, 5, CellBlue), 3);
  Board full = MakeBoard({}, CellBlue);
  // On an all-blue board every neighbour counts: 6 in the middle, but only 2 on the board from the
  // corner.
  EXPECT_EQ(Vcapture(full, 5, 5, CellRed), 6);
  EXPECT_EQ(Vcapture(full, 1, 1, CellRed), 2);  // corner: entries 3 and 4 only
}

}  // namespace
