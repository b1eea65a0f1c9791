// reefwar's start-up path in three parts: what is done once the start window has painted, before
// the display is prepared (reading the catalogue), what is prepared then (SDL's video, the hidden
// window, the renderer and its first draw, the system font), and what START GAME does (showing
// the window, the first frame drawn and shown, then the sound output; Run opens the sound output
// after the first few frames). The display is the one SDL finds:
// run under xvfb-run or on a desktop for the X11 and OpenGL path, or with
// SDL_VIDEODRIVER=offscreen for SDL's own part alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchFolder.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "engine/SdlEngine.h"

namespace {

const std::string& Assets() {
  static const std::string folder = engine::Engine::FindAssetsFolder(ProgramFolder());
  return folder;
}

void BM_StartupLoadCatalogue(benchmark::State& state) {
  for (auto _ : state) {
    engine::SdlEngine display;
    display.LoadCatalogue(Assets(), GameCatalogue());
  }
}
BENCHMARK(BM_StartupLoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_StartupPrepareDisplay(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto display = std::make_unique<engine::SdlEngine>();
    display->SetWindowIcon(Assets() + "/icon.bmp");
    state.ResumeTiming();
    display->PrepareDisplay();
    state.PauseTiming();
    display.reset();  // SDL closes: the next turn starts from nothing
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupPrepareDisplay)->Unit(benchmark::kMillisecond)->Iterations(10);

// From START GAME to the first picture shown, the display prepared beforehand.
void BM_StartupStartGameToFirstPicture(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) {
    state.PauseTiming();
    auto display = std::make_unique<engine::SdlEngine>();
    display->LoadCatalogue(Assets(), GameCatalogue());
    auto form =
        std::make_unique<reefwar::TForm1>(*display, reefwar::GamePaths{"", folder.Path(), ""});
    display->PrepareDisplay();
    state.ResumeTiming();
    display->Open();
    form->OnInitialize();
    form->OnFlip();  // the credits
    display->ShowFrame(display->GetPalette());
    state.PauseTiming();
    form.reset();
    display.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupStartGameToFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
