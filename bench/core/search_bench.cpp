// MASTER: one move choice on a crowded mid-game board (two and three players).
#include <benchmark/benchmark.h>

#include "MidGameBoards.h"
#include "Rules.h"
#include "Search.h"
#include "UnitNiveaux.h"

namespace {

// Each iteration is one SearchMove for red on level 39, played by EXPERT players up to the filled
// percentage. range(0) is the player count and range(1) the percentage.
void BM_MasterMove(benchmark::State& state) {
  const Board board = ExpertMidGame(static_cast<int>(state.range(1)));
  const auto players = static_cast<std::uint8_t>(state.range(0));
  std::int64_t nodes = 0;
  for (auto _ : state) {
    const SearchResult r = SearchMove(board, CellRed, players);
    // Only the node count of the last iteration is kept. It is reported as the "nodes" counter
    // after the loop.
    nodes = r.nodes;
    benchmark::DoNotOptimize(r.move);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_MasterMove)
    ->ArgsProduct({{2, 3}, {40, 60, 80}})
    ->ArgNames({"players", "filled%"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
