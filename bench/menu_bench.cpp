// One frame of the options screen for a user-level game over the running demo: the star field,
// the demo board, the rows and help lines, and the level preview, whose user level is read from
// a file of fifty levels on every frame.
#include <benchmark/benchmark.h>

#include "BenchFolder.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "engine/HeadlessEngine.h"

namespace {

void BM_EcranFlipOptionsScreenUserLevel(benchmark::State& state) {
  BenchFolder folder;
  WriteAllLevels(folder.Path());
  engine::HeadlessEngine engine;
  engine.LoadCatalogue(engine::Engine::FindAssetsFolder(ProgramFolder()), GameCatalogue());
  reefwar::TForm1 form(engine, reefwar::GamePaths{"", folder.Path(), ""});
  engine.Attach(form);
  form.TimerPresent.SetEnabled(false);
  form.phase.TitleReached = true;
  form.demare_demo();  // the demo runs under the menu
  form.TimerDemo.SetEnabled(false);
  form.phase.OptionsShown = true;
  form.menu.MenuCursor = 2;
  form.settings.options.gameType = GameTypeUserLevel;
  form.settings.options.startLevel = 50;  // the last level in the file
  for (auto _ : state) {
    form.EcranFlip();
    benchmark::DoNotOptimize(engine.BackSurface().Row(0));
  }
  if (!form.UserLevelFilePresent || !form.phase.DemoRunning) state.SkipWithError("not as set up");
}
BENCHMARK(BM_EcranFlipOptionsScreenUserLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
