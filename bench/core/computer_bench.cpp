// The computer's move choice at EXPERT: on the 50 built-in start positions and on a crowded
// mid-game board. Each iteration is one choice.
#include <benchmark/benchmark.h>

#include <vector>

#include "Computer.h"
#include "MidGameBoards.h"
#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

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
  const Board board = ExpertMidGame(75);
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
