#pragma once
// The SDL2 backend's system font for canvas text: found through fontconfig and opened with
// SDL2_ttf at its first use. Without any font it says so once on standard error.
#include <SDL_ttf.h>

namespace engine {

class SdlSystemFont {
 public:
  SdlSystemFont() = default;
  ~SdlSystemFont();
  SdlSystemFont(const SdlSystemFont&) = delete;
  SdlSystemFont& operator=(const SdlSystemFont&) = delete;
  // Null when no font could be opened.
  TTF_Font* Get();

 private:
  bool tried_ = false;
  bool initialised_ = false;
  TTF_Font* font_ = nullptr;
};

}  // namespace engine
