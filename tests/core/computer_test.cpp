// The computer players' move choice.
#include "Computer.h"

#include <gtest/gtest.h>

#include <random>

#include "BoardFixtures.h"
#include "NeighbourTable.h"
#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

// The search written out sweep by sweep, as slow as it reads: the fast choice must agree with it.
ComputerMove SweepBySweep(const Board& b, std::uint8_t colour, int d) {
  // The first candidate found is kept, so the order of the sweeps below is the order of
  // preference, and within one sweep a tie goes to the lowest column, then the lowest row, then
  // the earlier entry of NeighbourTable.
  ComputerMove chosen{};
  auto sweep = [&](bool wantJump, int threshold) {
    for (int c = 1; c <= 10; ++c) {
      for (int r = 1; r <= 10; ++r) {
        if (b[c][r] != colour) continue;
        for (const Offset o : NeighbourTable) {
          const CellPos t = Step(c, r, o);
          if (t.IsNone() || At(b, t) != CellEmpty || IsJumpOffset(o) != wantJump) continue;
          // The chosen.kind test lets a later, lower-threshold sweep run without replacing an
          // earlier find.
          if (Vcapture(b, t.col, t.row, colour) >= threshold && chosen.kind == MoveNone) {
            chosen = {wantJump ? MoveJump : MoveClone, Cell(c, r), t};
          }
        }
      }
    }
  };
  // Clones are tried first at falling capture floors from d + 4 down to 4 - d: difficulty 1 tries
  // 5, 4, 3 and difficulty 3 tries 7 down to 1. Capturing more than the top floor ranks no higher
  // than capturing exactly that.
  for (int t = d + 4; t >= 4 - d; --t) sweep(false, t);
  // Jumps get the same floors, and only when no clone met any of them.
  for (int t = d + 4; t >= 4 - d; --t) sweep(true, t);
  // A threshold of 0 takes any empty target, so a clone capturing nothing still beats a jump
  // capturing nothing.
  for (int t = d + 4; t >= 4 - d; --t) sweep(false, 0);
  for (int t = d + 4; t >= 4 - d; --t) sweep(true, 0);
  return chosen;
}

// The kind prints as its number, for failure messages only.
std::string Describe(const ComputerMove& m) {
  return std::to_string(m.kind) + " " + std::to_string(m.source.col) + "," +
         std::to_string(m.source.row) + " -> " + std::to_string(m.target.col) + "," +
         std::to_string(m.target.row);
}

TEST(ComputerChoice, AgreesWithTheSweepsOnRandomBoards) {
  // A fixed seed makes every board the same on each run, so a failure names a board that can be
  // rebuilt.
  std::mt19937 rng(12345);
  const std::uint8_t codes[] = {CellNone, CellEmpty, CellRed, CellPurple, CellBlue};
  for (int n = 0; n < 3000; ++n) {
    // Vary the density of empty slots so that every threshold and pass gets exercised.
    std::discrete_distribution<int> pick({2.0, 0.2 + (n % 10) * 0.6, 2.0, 2.0, 2.0});
    Board b{};
    for (int c = 1; c <= 10; ++c)
      for (int r = 1; r <= 10; ++r) b[c][r] = codes[pick(rng)];
    for (std::uint8_t colour : {CellRed, CellPurple, CellBlue}) {
      for (int d = 1; d <= 3; ++d) {
        const ComputerMove fast = ChooseComputerMove(b, colour, d);
        const ComputerMove slow = SweepBySweep(b, colour, d);
        // ASSERT stops at the first disagreement rather than repeating it across the remaining
        // boards.
        ASSERT_EQ(fast, slow) << "board " << n << " colour " << int(colour) << " difficulty " << d
                              << ": " << Describe(fast) << " vs " << Describe(slow);
      }
    }
  }
}

TEST(ComputerChoice, AgreesWithTheSweepsOnBuiltInLevels) {
  for (int level = 1; level <= BuiltInLevelCount; ++level) {
    for (std::uint8_t colour : {CellRed, CellPurple, CellBlue}) {
      for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(ChooseComputerMove(BuiltInLevel(level), colour, d),
                  SweepBySweep(BuiltInLevel(level), colour, d))
            << level << " " << int(colour) << " " << d;
      }
    }
  }
}

struct ChoiceCase {
  const char* name;
  Board board;
  // Indexed by difficulty, so entry 0 is never read and is left empty.
  std::array<ComputerMove, 4> expected;  // [difficulty 1..3]
};

class Choice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, ByDifficulty) {
  const ChoiceCase& c = GetParam();
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(ChooseComputerMove(c.board, CellRed, d), c.expected[d])
        << "difficulty " << d << " chose " << Describe(ChooseComputerMove(c.board, CellRed, d));
  }
}

ComputerMove Clone(int sc, int sr, int tc, int tr) {
  return {MoveClone, Cell(sc, sr), Cell(tc, tr)};
}
ComputerMove Jump(int sc, int sr, int tc, int tr) {
  return {MoveJump, Cell(sc, sr), Cell(tc, tr)};
}

ChoiceCase ThreeDifferentChoices() {
  const Board b = ThreeStrengthsBoard();
  return {"three_difficulties_differ",
          b,
          {{{}, Clone(1, 1, 1, 2), Jump(5, 5, 7, 5), Clone(5, 5, 5, 4)}}};
}

ChoiceCase CloneOneJumpThree() {
  const Board b = MakeBoard({{3, 5, CellRed},
                             {3, 4, CellEmpty},
                             {3, 3, CellPurple},
                             {5, 5, CellEmpty},
                             {6, 5, CellPurple},
                             {5, 6, CellBlue},
                             {6, 4, CellPurple}},
                            CellNone);
  // Red has one clone and one jump. The jump to (5,5) touches purple at (6,5), (6,4) and blue at
  // (5,6), while the clone to (3,4) touches only purple at (3,3). Floors of 3 and up favour the
  // jump, and difficulty 1's lowest floor is 3, so only difficulty 3 reaches the clone at floor 1.
  return {"clone_1_jump_3", b, {{{}, Jump(3, 5, 5, 5), Jump(3, 5, 5, 5), Clone(3, 5, 3, 4)}}};
}

ChoiceCase BestCloneTwo() {
  const Board b = MakeBoard({{2, 2, CellRed},
                             {2, 3, CellEmpty},
                             {6, 6, CellRed},
                             {6, 7, CellEmpty},
                             {6, 8, CellPurple},
                             {7, 7, CellPurple}},
                            CellNone);
  return {"best_clone_2", b, {{{}, Clone(2, 2, 2, 3), Clone(6, 6, 6, 7), Clone(6, 6, 6, 7)}}};
}

ChoiceCase OnlyJumpsCapturingNothing() {
  const Board b = MakeBoard({{5, 5, CellRed},
                             {3, 5, CellEmpty},
                             {7, 5, CellEmpty},
                             {5, 7, CellEmpty},
                             {2, 9, CellRed},
                             {4, 9, CellEmpty}},
                            CellNone);
  const ComputerMove first = Jump(2, 9, 4, 9);
  // Nothing captures anything, so every difficulty falls through to the any-jump sweep, and column
  // 2 is scanned before column 5.
  return {"only_empty_jumps", b, {{{}, first, first, first}}};
}

ChoiceCase FiveAndSixAreEqualToStupid() {
  // Purple everywhere; red at (2, 2) can jump to (4, 2) capturing five (a hole at (5, 2)), red at
  // (7, 7) can jump to (9, 7) capturing six. No clone exists.
  const Board b = MakeBoard(
      {{2, 2, CellRed}, {4, 2, CellEmpty}, {5, 2, CellNone}, {7, 7, CellRed}, {9, 7, CellEmpty}},
      CellPurple);
  // Difficulty 1's top floor is 5, which both jumps meet, so the scan order picks (2,2).
  // Difficulties 2 and 3 start at 6 or more, which only (7,7) meets.
  return {"five_equals_six_for_stupid",
          b,
          {{{}, Jump(2, 2, 4, 2), Jump(7, 7, 9, 7), Jump(7, 7, 9, 7)}}};
}

ChoiceCase NoMove() {
  // Red is hemmed in by purple with no empty cell, so every difficulty gives the empty move.
  return {"no_move", MakeBoard({{1, 1, CellRed}}, CellPurple), {}};
}

INSTANTIATE_TEST_SUITE_P(Boards, Choice,
                         testing::Values(ThreeDifferentChoices(), CloneOneJumpThree(),
                                         BestCloneTwo(), OnlyJumpsCapturingNothing(),
                                         FiveAndSixAreEqualToStupid(), NoMove()),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ComputerChoice, AnyFloorCloneBeatsEveryJump) {
  // Expert: a clone capturing one beats a jump capturing five.
  const Board b = MakeBoard({{2, 2, CellRed},
                             {2, 3, CellEmpty},
                             {1, 4, CellPurple},
                             {7, 7, CellRed},
                             {9, 7, CellEmpty},
                             {10, 6, CellNone}},
                            CellEmpty);
  Board crowded = b;
  for (int c = 1; c <= 10; ++c)
    for (int r = 1; r <= 10; ++r)
      if (crowded[c][r] == CellEmpty) crowded[c][r] = CellPurple;
  // The fill also covered the two targets and the hole, so they are put back.
  crowded[2][3] = CellEmpty;
  crowded[9][7] = CellEmpty;
  crowded[10][6] = CellNone;
  // (2, 3) touches the red source and four more purple creatures, unless holes are cut.
  crowded[1][3] = crowded[3][3] = crowded[2][4] = crowded[3][2] = CellNone;
  // These two checks pin the capture counts that the expectations below rely on.
  ASSERT_EQ(Vcapture(crowded, 2, 3, CellRed), 1);
  ASSERT_EQ(Vcapture(crowded, 9, 7, CellRed), 5);
  // At difficulty 3 the clone floor falls to 1, so the clone is found before any jump sweep runs.
  EXPECT_EQ(ChooseComputerMove(crowded, CellRed, 3), Clone(2, 2, 2, 3));
  // At difficulty 2 the clone floor stops at 2, so the jump capturing 5 wins in the jump sweeps.
  EXPECT_EQ(ChooseComputerMove(crowded, CellRed, 2), Jump(7, 7, 9, 7));
}

TEST(ComputerChoice, MarksAndTransitionsAreNotCandidates) {
  const Board b = MakeBoard({{1, 1, CellRed},
                             {2, 1, CellCloneTarget},
                             {1, 2, CellPurpleToRed},
                             {3, 1, CellJumpTarget},
                             {1, 3, CellEmpty}},
                            CellPurple);
  // The marked and changing cells are not empty, so they are no targets. The jump to (1,3) is the
  // only move left.
  EXPECT_EQ(ChooseComputerMove(b, CellRed, 3), Jump(1, 1, 1, 3));
}

}  // namespace
