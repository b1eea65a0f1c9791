// The floor of the display path: a changing 640 x 480 picture, converted through a palette,
// uploaded to a streaming texture and presented scaled to a full-screen window, 60 frames a
// second, exactly as the game's host loop shows its frames, and nothing else. The idle cost of
// the game is measured against this program (scripts/measure-idle).
//
// Usage: idle_floor [seconds]   (runs until closed when no time is given)
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/FrameConvert.h"

namespace {

constexpr double FramePeriodMs = 1000.0 / 60;  // the game's cap without vsync
constexpr double VsyncSlackMs = 3;

double MsSince(Uint64 counter) {
  return double(SDL_GetPerformanceCounter() - counter) * 1000.0 /
         double(SDL_GetPerformanceFrequency());
}

// A diagonal colour ramp that moves by one pixel each frame: every frame differs from the last.
void DrawFrame(engine::Surface& surface, int frame) {
  for (int y = 0; y < surface.Height(); ++y) {
    std::uint8_t* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) row[x] = std::uint8_t((x + y + frame) / 4);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "idle_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect desktop{0, 0, engine::ScreenWidth, engine::ScreenHeight};
  SDL_GetDisplayBounds(0, &desktop);
  SDL_Window* window = SDL_CreateWindow("KRAKLIN floor", desktop.x, desktop.y, desktop.w, desktop.h,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    std::fprintf(stderr, "idle_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  const bool vsync =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_RenderSetLogicalSize(renderer, engine::ScreenWidth, engine::ScreenHeight);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                        engine::ScreenWidth, engine::ScreenHeight);
  SDL_ShowCursor(SDL_DISABLE);
  std::printf("idle_floor: renderer %s%s\n", info.name, vsync ? ", vsync" : "");
  std::fflush(stdout);

  engine::Surface surface(engine::ScreenWidth, engine::ScreenHeight);
  const engine::Palette palette = engine::StandardPalette();
  std::vector<std::uint32_t> pixels(std::size_t(engine::ScreenWidth) * engine::ScreenHeight);
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 lastPresent = 0;
  int frame = 0;
  bool quit = false;
  for (; !quit && (seconds <= 0 || MsSince(start) < seconds * 1000); ++frame) {
    // Sleep until the next frame is due, woken early only by an event, as the game does.
    const double waitMs =
        lastPresent == 0 ? 0 : FramePeriodMs - (vsync ? VsyncSlackMs : 0) - MsSince(lastPresent);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, waitMs > 0 ? int(std::ceil(waitMs)) : 0)) {
      do {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
          quit = true;
        }
      } while (SDL_PollEvent(&event));
    }
    if (quit) break;
    if (lastPresent != 0 && MsSince(lastPresent) < FramePeriodMs - (vsync ? VsyncSlackMs : 0)) {
      --frame;
      continue;
    }
    DrawFrame(surface, frame);
    engine::ConvertToArgb(surface, palette, pixels.data());
    SDL_UpdateTexture(texture, nullptr, pixels.data(), engine::ScreenWidth * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    lastPresent = SDL_GetPerformanceCounter();
  }
  std::printf("idle_floor: %d frames in %.1f s\n", frame, MsSince(start) / 1000);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
