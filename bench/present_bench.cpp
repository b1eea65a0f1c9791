// The present path of every frame: palette conversion of the back surface, then the texture
// upload and render on the SDL display (offscreen driver, software renderer); and the SDL
// backend's canvas text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/FrameConvert.h"
#include "engine/SdlEngine.h"

namespace {

engine::Surface BusySurface() {
  engine::Surface surface(engine::ScreenWidth, engine::ScreenHeight);
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) surface.At(x, y) = std::uint8_t(x * 7 + y * 13);
  }
  return surface;
}

void BM_PaletteConversion(benchmark::State& state) {
  const engine::Surface surface = BusySurface();
  const engine::Palette palette = engine::StandardPalette();
  std::vector<std::uint32_t> argb(std::size_t(surface.Width()) * surface.Height());
  for (auto _ : state) {
    engine::ConvertToArgb(surface, palette, argb.data());
    benchmark::DoNotOptimize(argb.data());
  }
}
BENCHMARK(BM_PaletteConversion)->Unit(benchmark::kMicrosecond);

void BM_ShowFrameOffscreen(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  engine::SdlEngine display;
  display.BackSurface() = BusySurface();
  const engine::Palette palette = engine::StandardPalette();
  for (auto _ : state) display.ShowFrame(palette);
}
BENCHMARK(BM_ShowFrameOffscreen)->Unit(benchmark::kMicrosecond);

// The frame-rate line in the system font through SDL2_ttf, as the game draws it on every frame
// when it is switched on (the headless frame benchmarks draw the stand-in instead).
void BM_SdlFrameRateLine(benchmark::State& state) {
  engine::SdlEngine display;  // text needs no display: nothing is opened
  for (auto _ : state) {
    display.GetCanvas().TextOut(10, 15, "FPS  : 60");
    display.ReleaseCanvas();
    benchmark::DoNotOptimize(display.BackSurface().Row(15));
  }
}
BENCHMARK(BM_SdlFrameRateLine)->Unit(benchmark::kMicrosecond);

}  // namespace
