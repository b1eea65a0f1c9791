// A frame of the crowded demo while a MASTER search runs on its worker thread, against the same
// frame with no search.
#include <benchmark/benchmark.h>

#include "BackgroundSearch.h"
#include "BenchBoards.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "engine/HeadlessEngine.h"

namespace {

void BM_EcranFlipWhileMasterThinks(benchmark::State& state) {
  engine::HeadlessEngine engine;
  engine.LoadCatalogue(engine::Engine::FindAssetsFolder(ProgramFolder()), GameCatalogue());
  reefwar::TForm1 form(engine, reefwar::GamePaths{"", ProgramFolder()});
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
    if (thinking && (!search.StartedNotTaken() || search.Ready())) {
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
