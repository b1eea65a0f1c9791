#include <gtest/gtest.h>

#include <array>

#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

// The level strings are decoded by the user level file's decoder, whose own tests cover the order
// and damaged strings; the known cells below are read off the strings by hand.
TEST(BuiltInLevels, EveryLevelHoldsOnlyLevelCodesAndEveryColour) {
  InitialiseLevelTable();
  for (int level = 1; level <= BuiltInLevelCount; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(BuiltInLevelString(level).size(), 100u);
    const Board& b = BuiltInLevel(level);
    for (int c = 1; c <= 10; ++c) {
      for (int r = 1; r <= 10; ++r) {
        const auto code = b[c][r];
        EXPECT_TRUE(code == 0 || code == 1 || code == 2 || code == 3 || code == 6) << c << "," << r;
      }
    }
    const CreatureCounts n = CountCreatures(b);
    EXPECT_GT(n[1], 0);
    EXPECT_GT(n[2], 0);
    EXPECT_GT(n[3], 0);
  }
}

TEST(BuiltInLevels, KnownCellsOfSomeLevels) {
  struct Case {
    int level, col, row;
    std::uint8_t code;
  };
  const Case cases[] = {
      {1, 4, 2, CellEmpty},   {1, 6, 4, CellBlue},     {1, 1, 5, CellPurple}, {1, 5, 9, CellRed},
      {1, 1, 1, CellNone},    {2, 1, 1, CellBlue},     {3, 5, 1, CellRed},    {3, 10, 10, CellBlue},
      {50, 10, 10, CellNone}, {50, 9, 10, CellPurple}, {21, 1, 1, CellBlue},  {21, 10, 1, CellNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuiltInLevel(c.level)[c.col][c.row], c.code)
        << "level " << c.level << " cell " << c.col << "," << c.row;
  }
  EXPECT_EQ(CountSlots(BuiltInLevel(1)), 32);
}

TEST(BuiltInLevels, NumbersOutsideTheTableGiveAnEmptyBoard) {
  for (int level : {0, -1, 51, 255}) EXPECT_EQ(CountSlots(BuiltInLevel(level)), 0) << level;
  EXPECT_TRUE(BuiltInLevelString(51).empty());
}

// Every slot of a built-in level is linked to creatures of every colour by steps of at most two:
// levels never leave slots that nobody can reach.
TEST(BuiltInLevels, AllSlotsFormOneReachableGroup) {
  for (int level = 1; level <= BuiltInLevelCount; ++level) {
    SCOPED_TRACE(level);
    const Board& b = BuiltInLevel(level);
    std::array<std::array<bool, 11>, 11> seen{};
    std::vector<CellPos> todo;
    for (int c = 1; c <= 10 && todo.empty(); ++c)
      for (int r = 1; r <= 10 && todo.empty(); ++r)
        if (b[c][r] != CellNone) todo.push_back({std::uint8_t(c), std::uint8_t(r)});
    seen[todo[0].col][todo[0].row] = true;
    int reached = 0;
    while (!todo.empty()) {
      const CellPos p = todo.back();
      todo.pop_back();
      ++reached;
      for (const Offset o : NeighbourTable) {
        const CellPos t = Step(p.col, p.row, o);
        if (t.IsNone() || At(b, t) == CellNone || seen[t.col][t.row]) continue;
        seen[t.col][t.row] = true;
        todo.push_back(t);
      }
    }
    EXPECT_EQ(reached, CountSlots(b));
  }
}

}  // namespace
