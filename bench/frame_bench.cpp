// One frame of the heaviest scene: a three-computer demo game on a crowded board, with the star
// field, the frame-rate line and the circling best list, on the headless engine (no present); and
// a frame of the crowded demo while a MASTER search runs on its worker thread, against the same
// frame with no search.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BackgroundSearch.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "MidGameBoards.h"
#include "ProgramFolder.h"
#include "engine/HeadlessEngine.h"

namespace {

// The demo of three computers on `board`, with the frame-rate line, ready for EcranFlip.
struct CrowdedDemo {
  engine::HeadlessEngine engine;
  // No settings file: nothing is read or written.
  reefwar::TForm1 form{engine, reefwar::GamePaths{"", ProgramFolder(), ""}};

  explicit CrowdedDemo(const Board& board) {
    engine.LoadCatalogue(engine::Engine::FindAssetsFolder(ProgramFolder()), GameCatalogue());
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
    form.play.board = board;
    form.TimerDemo.SetEnabled(false);
  }
};

// Every slot filled, the three colours mixed, one empty slot so the board is never full.
Board MixedFullBoard() {
  Board board{};
  const std::uint8_t colours[] = {CellRed, CellPurple, CellBlue};
  for (int c = 1; c <= BoardSide; ++c) {
    for (int r = 1; r <= BoardSide; ++r) board[c][r] = colours[(c * 7 + r * 3) % 3];
  }
  board[10][10] = CellEmpty;
  return board;
}

void BM_EcranFlipCrowdedDemo(benchmark::State& state) {
  CrowdedDemo demo(MixedFullBoard());
  for (auto _ : state) {
    demo.form.EcranFlip();
    benchmark::DoNotOptimize(demo.engine.BackSurface().Row(0));
  }
}
BENCHMARK(BM_EcranFlipCrowdedDemo)->Unit(benchmark::kMicrosecond);

void BM_EcranFlipWhileMasterThinks(benchmark::State& state) {
  CrowdedDemo demo(ExpertMidGame(60));
  const bool thinking = state.range(0) != 0;
  BackgroundSearch search;
  for (auto _ : state) {
    // A new search whenever the last has ended, so one always runs beside the frames.
    if (thinking && (!search.StartedNotTaken() || search.Ready())) {
      search.Take();
      search.Start(demo.form.play.board, CellPurple, 3);
    }
    demo.form.EcranFlip();
    benchmark::DoNotOptimize(demo.engine.BackSurface().Row(0));
  }
}
BENCHMARK(BM_EcranFlipWhileMasterThinks)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("thinking")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
