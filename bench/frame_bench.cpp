// One frame of the heaviest scene: a three-computer demo game on a crowded board, with the star
// field, the frame-rate line and the circling best list, on the headless engine (no present).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Didada.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "engine/HeadlessEngine.h"

namespace {

void BM_EcranFlipCrowdedDemo(benchmark::State& state) {
  engine::HeadlessEngine engine;
  engine.LoadCatalogue(engine::Engine::FindAssetsFolder(ProgramFolder()), GameCatalogue());
  // No settings file: nothing is read or written.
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
  form.play.LevelResult = 1;  // keeps the rules from deciding the level while we measure
  // Every slot filled, the three colours mixed, one empty slot so the board is never full.
  const std::uint8_t colours[] = {CellRed, CellPurple, CellBlue};
  for (int c = 1; c <= BoardSide; ++c) {
    for (int r = 1; r <= BoardSide; ++r) form.play.board[c][r] = colours[(c * 7 + r * 3) % 3];
  }
  form.play.board[10][10] = CellEmpty;
  form.TimerDemo.SetEnabled(false);
  for (auto _ : state) {
    form.EcranFlip();
    benchmark::DoNotOptimize(engine.BackSurface().Row(0));
  }
}
BENCHMARK(BM_EcranFlipCrowdedDemo)->Unit(benchmark::kMicrosecond);

}  // namespace
