// MASTER: one move choice on a crowded mid-game board (two and three players), and a frame of the
// crowded demo while a MASTER search runs on its worker thread.
#include <benchmark/benchmark.h>

#include "BackgroundSearch.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "Rules.h"
#include "Search.h"
#include "UnitNiveaux.h"
#include "engine/HeadlessEngine.h"

namespace {

void Play(Board& board, const ComputerMove& m, std::uint8_t colour) {
  At(board, m.target) = colour;
  CaptureAround(board, m.target, colour);
  if (m.kind == MoveJump) At(board, m.source) = CellEmpty;
  while (ResolveNextCapture(board)) {
  }
}

// Level 39 played by EXPERTs until `percent` of its slots hold a creature.
Board MidGame(int percent) {
  Board board = BuiltInLevel(39);
  const int slots = CountSlots(board);
  int player = 1;
  for (int moves = 0; moves < 200; ++moves) {
    const CreatureCounts n = CountCreatures(board);
    if ((n[1] + n[2] + n[3]) * 100 >= slots * percent) break;
    const std::uint8_t colour = CreatureCodeOf(player);
    const ComputerMove m = ChooseComputerMove(board, colour, DifficultyExpert);
    if (m.kind != MoveNone) Play(board, m, colour);
    player = player % 3 + 1;
  }
  return board;
}

void BM_MasterMove(benchmark::State& state) {
  const Board board = MidGame(static_cast<int>(state.range(1)));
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
  form.play.board = MidGame(60);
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
