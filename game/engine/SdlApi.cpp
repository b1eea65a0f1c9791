#include "SdlApi.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <type_traits>

#include "Engine.h"

namespace engine {

namespace {

// The sonames that SDL 2 and SDL_ttf 2 keep.
constexpr char SdlLibrary[] = "libSDL2-2.0.so.0";
constexpr char TtfLibrary[] = "libSDL2_ttf-2.0.so.0";

std::mutex loading;
bool tried = false;
std::string failure;  // why the libraries could not be loaded; empty when they were

std::string CannotLoad(const char* library, const char* what) {
  const char* reason = dlerror();
  return std::string("Cannot load ")
      .append(library)
      .append(" (")
      .append(what)
      .append("): ")
      .append(reason ? reason : "no reason given")
      .append(". Install ")
      .append(what)
      .append(".");
}

// Loads both libraries and finds every function into `found`; returns why it could not.
std::string Load(SdlFunctions& found) {
  // GLOBAL: SDL2_mixer, loaded when the sound output opens, takes SDL's functions from here.
  void* const sdl = dlopen(SdlLibrary, RTLD_NOW | RTLD_GLOBAL);
  if (sdl == nullptr) return CannotLoad(SdlLibrary, "SDL 2");
  void* const ttf = dlopen(TtfLibrary, RTLD_NOW | RTLD_GLOBAL);
  if (ttf == nullptr) return CannotLoad(TtfLibrary, "SDL_ttf 2");
  std::string missing;  // an older library may lack a function
  const auto find = [&](const char* name, auto& function) {
    if (!missing.empty()) return;
    const bool fromTtf = std::strncmp(name, "TTF_", 4) == 0;
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        dlsym(fromTtf ? ttf : sdl, name));
    if (function == nullptr) {
      missing = fromTtf ? CannotLoad(TtfLibrary, "SDL_ttf 2") : CannotLoad(SdlLibrary, "SDL 2");
    }
  };
#define KRAKLIN_SDL_FIND(name) find(#name, found.name);
  KRAKLIN_SDL_FUNCTIONS(KRAKLIN_SDL_FIND)
#undef KRAKLIN_SDL_FIND
  return missing;
}

}  // namespace

namespace sdl_detail {

SdlFunctions functions;
std::atomic<bool> loaded{false};

const SdlFunctions& LoadOrThrow() {
  std::string error;
  if (!LoadSdl(error)) throw EngineError(error);
  return functions;
}

}  // namespace sdl_detail

bool LoadSdl(std::string& error) {
  const std::lock_guard<std::mutex> lock(loading);
  if (!tried) {
    tried = true;
    failure = Load(sdl_detail::functions);
    if (failure.empty()) sdl_detail::loaded.store(true, std::memory_order_release);
  }
  error = failure;
  return failure.empty();
}

bool SdlLoaded() {
  return sdl_detail::loaded.load(std::memory_order_acquire);
}

}  // namespace engine
