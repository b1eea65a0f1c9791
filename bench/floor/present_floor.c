/* The floor of the display path: a full-screen SDL window that uploads a changing 640 x 480 ARGB
   picture and presents it scaled, at most 60 times a second, doing nothing else. The idle cost of
   reefwar in its main menu is measured against it (scripts/measure-idle).

   The window is made as large as the desktop, as the game makes its own: where no window manager
   takes the full-screen request (a bare virtual display) a 640 x 480 window would stay that size
   and present a quarter of the pixels the game presents on a larger screen.

   Usage: present_floor [seconds]   (default 30) */
#include <SDL.h>
#include <stdint.h>
#include <stdlib.h>
int main(int argc, char **argv) {
  int secs = argc > 1 ? atoi(argv[1]) : 30;
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Rect desktop = {0, 0, 640, 480};
  SDL_GetDisplayBounds(0, &desktop);
  SDL_Window *w = SDL_CreateWindow("KRAKLIN floor", desktop.x, desktop.y, desktop.w, desktop.h,
                                   SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Renderer *r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, 0);
  SDL_RenderSetLogicalSize(r, 640, 480);
  SDL_Texture *t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  static uint32_t px[640 * 480];
  Uint32 start = SDL_GetTicks(), last = start;
  uint32_t frames = 0;
  for (uint32_t n = 0; SDL_GetTicks() - start < (Uint32)secs * 1000; ++n, ++frames) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    for (int i = 0; i < 640 * 480; ++i) px[i] = 0xff000000u | (uint32_t)(i * 2654435761u + n);
    SDL_UpdateTexture(t, NULL, px, 640 * 4);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, NULL, NULL);
    SDL_RenderPresent(r);
    Uint32 now = SDL_GetTicks();
    if (now - last < 17) SDL_Delay(17 - (now - last));
    last = SDL_GetTicks();
  }
  SDL_Log("frames=%u", frames);
  SDL_Quit();
  return 0;
}
