#pragma once
// SDL2 and SDL2_ttf, loaded with dlopen when the engine first needs them (the display prepared
// while the start window shows, or the game's window at once) instead of with the program:
// libSDL2 brings some thirty libraries (sound servers, Wayland, DRM, X extensions) whose loading
// would otherwise delay the start window. The engine's SDL files call them through SdlCalls.h.
#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <string>

// Every SDL and SDL_ttf function the engine calls, each with its line in SdlCalls.h. One called
// without them fails the link of the programs, which are not linked with the libraries.
#define KRAKLIN_SDL_FUNCTIONS(X)   \
  X(SDL_CreateRenderer)            \
  X(SDL_CreateTexture)             \
  X(SDL_CreateWindow)              \
  X(SDL_Delay)                     \
  X(SDL_DestroyRenderer)           \
  X(SDL_DestroyTexture)            \
  X(SDL_DestroyWindow)             \
  X(SDL_DisableScreenSaver)        \
  X(SDL_EnableScreenSaver)         \
  X(SDL_FreeSurface)               \
  X(SDL_GameControllerClose)       \
  X(SDL_GameControllerGetJoystick) \
  X(SDL_GameControllerOpen)        \
  X(SDL_GetCurrentDisplayMode)     \
  X(SDL_GetDesktopDisplayMode)     \
  X(SDL_GetDisplayBounds)          \
  X(SDL_GetError)                  \
  X(SDL_GetHint)                   \
  X(SDL_GetPerformanceCounter)     \
  X(SDL_GetPerformanceFrequency)   \
  X(SDL_GetRendererInfo)           \
  X(SDL_GetScancodeFromKey)        \
  X(SDL_GetTicks)                  \
  X(SDL_GetWindowDisplayIndex)     \
  X(SDL_GetWindowFlags)            \
  X(SDL_Init)                      \
  X(SDL_InitSubSystem)             \
  X(SDL_IsGameController)          \
  X(SDL_JoystickClose)             \
  X(SDL_JoystickGetAxis)           \
  X(SDL_JoystickGetHat)            \
  X(SDL_JoystickInstanceID)        \
  X(SDL_JoystickOpen)              \
  X(SDL_LoadBMP_RW)                \
  X(SDL_LockSurface)               \
  X(SDL_Log)                       \
  X(SDL_NumJoysticks)              \
  X(SDL_PollEvent)                 \
  X(SDL_PushEvent)                 \
  X(SDL_Quit)                      \
  X(SDL_RWFromFile)                \
  X(SDL_RenderClear)               \
  X(SDL_RenderCopy)                \
  X(SDL_RenderPresent)             \
  X(SDL_RenderSetLogicalSize)      \
  X(SDL_SetHint)                   \
  X(SDL_SetRenderDrawColor)        \
  X(SDL_SetWindowFullscreen)       \
  X(SDL_SetWindowIcon)             \
  X(SDL_SetWindowPosition)         \
  X(SDL_SetWindowSize)             \
  X(SDL_ShowCursor)                \
  X(SDL_ShowWindow)                \
  X(SDL_StopTextInput)             \
  X(SDL_UnlockSurface)             \
  X(SDL_UpdateTexture)             \
  X(SDL_WaitEventTimeout)          \
  X(SDL_strncasecmp)               \
  X(TTF_CloseFont)                 \
  X(TTF_Init)                      \
  X(TTF_OpenFont)                  \
  X(TTF_Quit)                      \
  X(TTF_RenderUTF8_Solid)

namespace engine {

struct SdlFunctions {
#define KRAKLIN_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  KRAKLIN_SDL_FUNCTIONS(KRAKLIN_SDL_MEMBER)
#undef KRAKLIN_SDL_MEMBER
};

// Loads both libraries (RTLD_GLOBAL: SDL2_mixer, loaded later, takes SDL's functions from them)
// and finds every function, once; later calls give the same answer. From any thread. False with a
// sentence naming the library and the loader's reason when one cannot be loaded.
bool LoadSdl(std::string& error);
// Whether LoadSdl has succeeded.
bool SdlLoaded();

namespace sdl_detail {
extern SdlFunctions functions;
extern std::atomic<bool> loaded;
// LoadSdl, throwing EngineError with its sentence on failure.
const SdlFunctions& LoadOrThrow();
}  // namespace sdl_detail

// The functions, loaded at the first call when nothing has loaded them yet.
inline const SdlFunctions& Sdl() {
  return sdl_detail::loaded.load(std::memory_order_acquire) ? sdl_detail::functions
                                                            : sdl_detail::LoadOrThrow();
}

}  // namespace engine
