// The user level loader runs on every frame of the options screen while it shows a user level:
// the existence test, reading the file and two key lookups, uncached.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchFolder.h"
#include "Didada.h"
#include "UserLevelFile.h"
#include "engine/HeadlessEngine.h"

namespace {

void BM_ChargeUserlevelAllFifty(benchmark::State& state) {
  BenchFolder folder;
  WriteAllLevels(folder.Path());
  engine::HeadlessEngine engine;
  TForm1 form(engine, GamePaths{"", folder.Path()});
  const auto level = static_cast<std::uint8_t>(state.range(0));
  for (auto _ : state) {
    form.ChargeUserlevel(level);
    benchmark::DoNotOptimize(form.play.UserLevelBoard);
  }
  if (!form.UserLevelFilePresent ||
      form.play.UserLevelBoard[1][1] != BenchLevelBoard(level)[1][1]) {
    state.SkipWithError("level not loaded");
  }
}
// Level 1 is found first, level 50 last in the file.
BENCHMARK(BM_ChargeUserlevelAllFifty)
    ->Arg(1)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// No user level file in a program folder that holds many other files: the any-case lookup has to
// read the whole folder.
void BM_ChargeUserlevelNoFileBusyFolder(benchmark::State& state) {
  BenchFolder folder;
  for (int i = 0; i < 2000; ++i) {
    std::ofstream(folder.Path() + "program-file-" + std::to_string(i));
  }
  engine::HeadlessEngine engine;
  TForm1 form(engine, GamePaths{"", folder.Path()});
  for (auto _ : state) {
    form.ChargeUserlevel(1);
    benchmark::DoNotOptimize(form.play.UserLevelBoard);
  }
}
BENCHMARK(BM_ChargeUserlevelNoFileBusyFolder)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The lookups alone, on the text already in memory.
void BM_ReadUserLevelInMemory(benchmark::State& state) {
  BenchFolder folder;
  WriteAllLevels(folder.Path());
  const profile::ProfileFile file =
      profile::ProfileFile::Load(folder.Path() + std::string(EditorLevelFileName));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadUserLevel(file, 50));
  }
}
BENCHMARK(BM_ReadUserLevelInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
