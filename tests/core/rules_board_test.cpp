// Target marks, captures and capture counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BoardFixtures.h"
#include "NeighbourTable.h"
#include "Rules.h"

namespace {

// Entries 0 to 5 of the table are one-step offsets and entries 6 to 17 two-step ones. The
// diagonals (1, 1) and (-1, -1) count as jumps, while (1, -1) and (-1, 1) are adjacent.
TEST(NeighbourTable, JumpTestClassifiesExactlyTheTwoStepEntries) {
  for (int i = 0; i < 18; ++i) EXPECT_EQ(IsJumpOffset(NeighbourTable[i]), i >= 6) << i;
  EXPECT_TRUE(IsJumpOffset({-1, -1}));
  EXPECT_TRUE(IsJumpOffset({1, 1}));
  EXPECT_FALSE(IsJumpOffset({1, -1}));
  EXPECT_FALSE(IsJumpOffset({-1, 1}));
}

// Of the 18 offsets from (1, 1), only two clone targets and three jump targets fall on the board.
// Column 0 and row 0 stay CellNone, and the 100 slots seen by CountSlots are unchanged.
TEST(Marks, FromTheCornerOnlyCellsOnTheBoardAreMarked) {
  Board b = MakeBoard({{1, 1, CellRed}});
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
  // The 18 offsets, less the creature, the hole and the transition, leave 15 marked cells. A cell
  // that was already empty at a jump offset becomes a jump target.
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

// Only clone and jump marks go back to CellEmpty. Creatures, holes and transitions are kept, so
// the board must equal the copy with just those two cells cleared.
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
  EXPECT_EQ(b, expected);
}

// A mover turns an adjacent enemy creature into the transition that ends in the mover's colour.
// Its own creatures, empty slots, holes, marks and cells already in transition stay as they are.
TEST(Captures, EachMoverTakesEnemiesIntoItsTransitions) {
  struct Case {
    std::uint8_t mover, neighbour, becomes;
  };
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
    // Only a cell that changed is a new transition, and resolving it must yield the mover.
    if (c.becomes != c.neighbour) {
      EXPECT_EQ(TransitionResult(c.becomes), c.mover);
    }
  }
}

// With purple on every slot, red captures its six adjacent cells and nothing more. The new
// transitions do not capture in turn, and the two-step cells stay purple.
TEST(Captures, OnlyAdjacentCellsAndNoChains) {
  // Purple all round (5, 5), two steps away too.
  Board b = MakeBoard({}, CellPurple);
  b[5][5] = CellRed;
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

// CaptureAround only marks transitions. Each ResolveNextCapture call then turns exactly one of
// them red, scanning columns before rows, so (4, 6) comes before (5, 4) and (6, 5). Red ends with
// 1 + 3 = 4 creatures.
TEST(Captures, ResolveOneCellPerCallInBoardOrder) {
  // A red clone next to two purple and one blue creature.
  Board b = MakeBoard({{5, 5, CellRed}, {5, 4, CellPurple}, {4, 6, CellBlue}, {6, 5, CellPurple}});
  ASSERT_EQ(CaptureAround(b, Cell(5, 5), CellRed), 3);
  EXPECT_EQ(b[5][4], CellPurpleToRed);
  EXPECT_EQ(b[6][5], CellPurpleToRed);
  EXPECT_EQ(b[4][6], CellBlueToRed);
  std::vector<CellPos> order;
  for (;;) {
    // A copy taken before each call lets the loop find the single cell that call changed.
    const Board before = b;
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
  EXPECT_EQ(CountCreatures(b)[1], 4);
}

// With no transition on the board there is nothing to resolve, so the call returns false.
TEST(Captures, NothingToResolveOnAPlainBoard) {
  Board b = MakeBoard({{1, 1, CellRed}});
  EXPECT_FALSE(ResolveNextCapture(b));
}

// Only adjacent creatures of another colour count. Red sees purple, blue and purple (3), purple
// sees blue and red (2), and blue sees purple, red and purple (3).
TEST(Vcapture, CountsAdjacentEnemiesOnly) {
  const Board b = MakeBoard({{5, 4, CellPurple},       // entry 1
                             {4, 5, CellBlue},         // entry 2
                             {6, 5, CellRed},          // entry 3: own colour for red
                             {5, 6, CellPurpleToRed},  // entry 4: in transition
                             {4, 6, CellPurple},       // entry 5
                             {4, 4, CellBlue}});       // two steps away
  EXPECT_EQ(Vcapture(b, 5, 5, CellRed), 3);
  EXPECT_EQ(Vcapture(b, 5, 5, CellPurple), 2);  // blue at (4, 5) and red at (6, 5)
  EXPECT_EQ(Vcapture(b, 5, 5, CellBlue), 3);
  Board full = MakeBoard({}, CellBlue);
  // An interior cell has six adjacent cells. From the corner (1, 1), four of them fall off the
  // board.
  EXPECT_EQ(Vcapture(full, 5, 5, CellRed), 6);
  EXPECT_EQ(Vcapture(full, 1, 1, CellRed), 2);  // corner: entries 3 and 4 only
}

}  // namespace
