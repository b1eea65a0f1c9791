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

// The whole table against figures worked out once from the level strings, apart from the game's
// code: per level the slots (non-zero cells), the red, purple and blue creatures, and the sum of
// (k x digit) over the characters k = 1..100 of the string, which any changed, moved or swapped
// digit changes.
struct LevelFigures {
  int level, slots, red, purple, blue, checksum;
};

constexpr LevelFigures ExpectedFigures[BuiltInLevelCount] = {
    {1, 32, 1, 1, 1, 1931},  {2, 50, 4, 4, 4, 3089},  {3, 56, 2, 2, 2, 4212},
    {4, 43, 1, 1, 1, 2599},  {5, 39, 2, 2, 2, 2920},  {6, 44, 1, 1, 1, 2447},
    {7, 44, 2, 2, 2, 3114},  {8, 28, 2, 2, 2, 2303},  {9, 38, 2, 2, 2, 2725},
    {10, 62, 1, 1, 1, 3322}, {11, 60, 5, 5, 5, 5556}, {12, 39, 3, 3, 3, 2828},
    {13, 36, 1, 1, 1, 2171}, {14, 41, 2, 2, 2, 2735}, {15, 54, 1, 1, 1, 3340},
    {16, 48, 2, 2, 2, 3300}, {17, 58, 2, 3, 3, 3943}, {18, 37, 1, 3, 3, 3089},
    {19, 40, 1, 2, 2, 3035}, {20, 14, 1, 1, 1, 1093}, {21, 84, 12, 16, 12, 6614},
    {22, 37, 1, 2, 2, 3716}, {23, 52, 2, 3, 3, 3597}, {24, 27, 1, 1, 1, 1805},
    {25, 37, 1, 1, 1, 2192}, {26, 34, 1, 1, 1, 2448}, {27, 32, 1, 1, 1, 2026},
    {28, 44, 1, 1, 1, 2797}, {29, 35, 1, 1, 1, 2863}, {30, 46, 1, 2, 2, 3081},
    {31, 77, 7, 7, 7, 7945}, {32, 55, 3, 3, 3, 2270}, {33, 27, 2, 2, 2, 2408},
    {34, 26, 2, 2, 2, 2352}, {35, 38, 3, 3, 3, 3090}, {36, 25, 3, 3, 3, 2896},
    {37, 50, 1, 1, 1, 2969}, {38, 54, 1, 1, 1, 3201}, {39, 68, 4, 6, 6, 5619},
    {40, 34, 2, 2, 2, 2633}, {41, 40, 1, 1, 1, 2646}, {42, 45, 1, 1, 1, 2796},
    {43, 48, 1, 2, 2, 2779}, {44, 36, 1, 2, 3, 2862}, {45, 24, 1, 1, 2, 2075},
    {46, 21, 1, 2, 2, 2428}, {47, 22, 1, 1, 1, 1680}, {48, 33, 1, 1, 1, 2695},
    {49, 38, 3, 3, 2, 2399}, {50, 55, 1, 3, 3, 3741},
};

TEST(BuiltInLevels, WholeTableMatchesFiguresWorkedOutApart) {
  for (const LevelFigures& f : ExpectedFigures) {
    SCOPED_TRACE(f.level);
    const Board& b = BuiltInLevel(f.level);
    int slots = 0;
    int checksum = 0;
    std::array<int, 7> codes{};
    // Character k of a level string is column (k - 1) mod 10 + 1 of row (k - 1) div 10 + 1.
    for (int row = 1; row <= 10; ++row) {
      for (int col = 1; col <= 10; ++col) {
        const int k = (row - 1) * 10 + col;
        const int code = b[col][row];
        ASSERT_LT(code, 7);
        slots += code != 0;
        ++codes[code];
        checksum += k * code;
      }
    }
    EXPECT_EQ(slots, f.slots);
    EXPECT_EQ(codes[CellRed], f.red);
    EXPECT_EQ(codes[CellPurple], f.purple);
    EXPECT_EQ(codes[CellBlue], f.blue);
    EXPECT_EQ(checksum, f.checksum);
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
