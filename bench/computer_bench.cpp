// The computer's move choice at EXPERT: on the 50 built-in start positions and on a crowded
// mid-game board. Each iteration is one choice.
#include <benchmark/benchmark.h>

#include <vector>

#include "Computer.h"
#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

// Makes a move on a board and lets every capture finish, as the game does over its ticks.
void Play(Board& board, const ComputerMove& m, std::uint8_t colour) {
  At(board, m.target) = colour;
  CaptureAround(board, m.target, colour);
  if (m.kind == MoveJump) At(board, m.source) = CellEmpty;
  while (ResolveNextCapture(board)) {
  }
}

// A level with many slots, played by three EXPERT players until three quarters of the slots hold
// a creature.
Board CrowdedMidGame() {
  Board board = BuiltInLevel(39);
  const int slots = CountSlots(board);
  int player = 1;
  for (int moves = 0; moves < 200; ++moves) {
    const CreatureCounts n = CountCreatures(board);
    if ((n[1] + n[2] + n[3]) * 4 >= slots * 3) break;
    const std::uint8_t colour = CreatureCodeOf(player);
    const ComputerMove m = ChooseComputerMove(board, colour, DifficultyExpert);
    if (m.kind != MoveNone) Play(board, m, colour);
    player = player % 3 + 1;
  }
  return board;
}

void BM_ExpertChoiceStartPositions(benchmark::State& state) {
  InitialiseLevelTable();
  int i = 0;
  for (auto _ : state) {
    const int level = i % BuiltInLevelCount + 1;
    const std::uint8_t colour = CreatureCodeOf(i / BuiltInLevelCount % 3 + 1);
    benchmark::DoNotOptimize(ChooseComputerMove(BuiltInLevel(level), colour, DifficultyExpert));
    ++i;
  }
}
BENCHMARK(BM_ExpertChoiceStartPositions)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ExpertChoiceCrowdedMidGame(benchmark::State& state) {
  const Board board = CrowdedMidGame();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ChooseComputerMove(board, CreatureCodeOf(i % 3 + 1), DifficultyExpert));
    ++i;
  }
  const CreatureCounts n = CountCreatures(board);
  state.counters["creatures"] = n[1] + n[2] + n[3];
  state.counters["slots"] = CountSlots(board);
}
BENCHMARK(BM_ExpertChoiceCrowdedMidGame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
