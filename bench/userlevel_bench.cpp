// The user level loader runs on every frame of the options screen while it shows a user level. It
// reads the file again only when the file or its folder changed; these measure a call with nothing
// changed, with the file changed before every call, and both in a folder of 20,000 other files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "BenchFolder.h"
#include "Didada.h"
#include "UserLevelCache.h"
#include "UserLevelFile.h"
#include "engine/HeadlessEngine.h"

namespace {

constexpr int BusyFolderFiles = 20000;
enum FileKind { NoFile, EditorName, GameName };

// The program folders of the measures: with or without the file, with or without 20,000 other
// files. Made once, then left to settle so that the loader may keep what it read.
struct Folders {
  Folders() {
    for (int file : {NoFile, EditorName, GameName}) {
      for (int others : {0, BusyFolderFiles}) {
        auto folder = std::make_unique<BenchFolder>();
        for (int i = 0; i < others; ++i) {
          std::ofstream(folder->Path() + "program-file-" + std::to_string(i));
        }
        if (file != NoFile) {
          WriteAllLevels(folder->Path(),
                         file == GameName ? GameLevelFileName : EditorLevelFileName);
        }
        byKind[{file, others}] = std::move(folder);
      }
    }
    std::this_thread::sleep_for(
        std::chrono::nanoseconds(UserLevelCache::DefaultSettleNanoseconds + 100'000'000));
  }
  std::map<std::pair<int, int>, std::unique_ptr<BenchFolder>> byKind;
};

const std::string& FolderOf(int file, int others) {
  static Folders folders;
  return folders.byKind.at({file, others})->Path();
}

// Nothing changed between the calls. Arguments: the file (none, named as the editor or as the game
// names it), other files in the folder.
void BM_ChargeUserlevelUnchanged(benchmark::State& state) {
  const int file = static_cast<int>(state.range(0));
  const bool withFile = file != NoFile;
  const std::string& folder = FolderOf(file, static_cast<int>(state.range(1)));
  engine::HeadlessEngine engine;
  reefwar::TForm1 form(engine, reefwar::GamePaths{"", folder, ""});
  form.ChargeUserlevel(50);
  for (auto _ : state) {
    form.ChargeUserlevel(50);
    benchmark::DoNotOptimize(form.play.UserLevelBoard);
  }
  if (form.UserLevelFilePresent != withFile ||
      (withFile && form.play.UserLevelBoard[1][1] != BenchLevelBoard(50)[1][1])) {
    state.SkipWithError("level not loaded");
  }
}
BENCHMARK(BM_ChargeUserlevelUnchanged)
    ->Args({EditorName, 0})
    ->Args({EditorName, BusyFolderFiles})
    ->Args({GameName, 0})
    ->Args({GameName, BusyFolderFiles})
    ->Args({NoFile, 0})
    ->Args({NoFile, BusyFolderFiles})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The file of fifty levels changed before every call (its time stamps set anew, which the timing
// includes), so every call reads it. Argument: other files in the folder.
void BM_ChargeUserlevelFileChanged(benchmark::State& state) {
  const std::string& folder = FolderOf(EditorName, static_cast<int>(state.range(0)));
  const std::string path = folder + std::string(EditorLevelFileName);
  engine::HeadlessEngine engine;
  reefwar::TForm1 form(engine, reefwar::GamePaths{"", folder, ""});
  long second = 1'000'000;
  for (auto _ : state) {
    const timespec times[2] = {{second, 0}, {++second, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    form.ChargeUserlevel(50);
    benchmark::DoNotOptimize(form.play.UserLevelBoard);
  }
  if (!form.UserLevelFilePresent || form.play.UserLevelBoard[1][1] != BenchLevelBoard(50)[1][1]) {
    state.SkipWithError("level not loaded");
  }
}
BENCHMARK(BM_ChargeUserlevelFileChanged)
    ->Arg(0)
    ->Arg(BusyFolderFiles)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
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
