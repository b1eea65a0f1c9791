// The user level loader runs on every frame of the options screen while it shows a user level:
// the existence test, reading the file and two key lookups, uncached.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Didada.h"
#include "UserLevelFile.h"
#include "engine/HeadlessEngine.h"

namespace {

// A temporary program folder and settings folder, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "kraklin-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern + "/";
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

Board LevelBoard(int n) {
  Board b{};
  const std::uint8_t codes[] = {CellNone, CellEmpty, CellRed, CellPurple, CellBlue};
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) b[col][row] = codes[(col * 7 + row * 3 + n) % 5];
  }
  return b;
}

// All fifty levels, in the file name the editor creates.
void WriteAllLevels(const std::string& folder) {
  const std::string path = folder + std::string(EditorLevelFileName);
  for (int n = 1; n <= UserLevelCount; ++n) {
    if (!WriteUserLevel(path, n, LevelBoard(n), "12/05/2025").ok()) std::abort();
  }
}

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
  if (!form.UserLevelFilePresent || form.play.UserLevelBoard[1][1] != LevelBoard(level)[1][1]) {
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
