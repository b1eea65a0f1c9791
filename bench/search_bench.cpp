// MASTER: one move choice on a crowded mid-game board (two and three players), and a frame of the
// crowded demo while a MASTER search runs on its worker thread.
#include <benchmark/benchmark.h>

#include "BackgroundSearch.h"
#include "BenchBoards.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "Rules.h"
#include "Search.h"
#include "UnitNiveaux.h"
#include "engine/HeadlessEngine.h"

namespace {

void BM_MasterMove(benchmark::State& state) {
  const Board board = ExpertMidGame(static_cast<int>(state.range(1)));
  const auto players = static_cast<std::uint8_t>(state.range(0));
  std::int64_t nodes = 0;
  for (auto _ : state) {
    const SearchResult r = SearchMove(board, CellRed, players);
    nodes = r.nodes;
    benchmark::DoNotOptimize(r.move);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_MasterMove)
    ->ArgsProduct({{2, 3}, {40, 60, 80}})
    ->ArgNames({"players", "filled%"})
    ->Unit(benchmark::kMillisecond);

void BM_EcranFlipWhileMasterThinks(benchmark::State& state) {
  engine::HeadlessEngine engine;
  engine.LoadCatalogue(engine::Engine::FindAssetsFolder(ProgramFolder()), GameCatalogue());
  TForm1 form(engine, GamePaths{"", ProgramFolder()});
  engine.Attach(form);
  form.TimerPresent.SetEnabled(false);
  form.phase.TitleReached = true;
  form.phase.MenuShown = false;
  form.phase.DemoRunning = true;
  form.ShowFps = true;
  form.play.playersInGame = 3;
  form.play.isComputer = {false, true, true, true};
  form.play.Bounce = {0, 2, 2, 2};
  form.play.LevelResult = 1;
  form.play.board = ExpertMidGame(60);
  form.TimerDemo.SetEnabled(false);
  const bool thinking = state.range(0) != 0;
  BackgroundSearch search;
  for (auto _ : state) {
    // A new search whenever the last has ended, so one always runs beside the frames.
    if (thinking && (!search.Running() || search.Ready())) {
      search.Take();
      search.Start(form.play.board, CellPurple, 3);
    }
    form.EcranFlip();
    benchmark::DoNotOptimize(engine.BackSurface().Row(0));
  }
}
BENCHMARK(BM_EcranFlipWhileMasterThinks)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("thinking")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
