// The SDL2 backend's canvas text: the system font on the back surface with SDL2_ttf, which needs
// no display. DejaVu Sans at the pixel size of an 8-point system font, rendered solid (no
// antialiasing) in palette colours.
#include <SDL_ttf.h>

#include "SdlEngine.h"

namespace engine {

namespace {

constexpr char SystemFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int SystemFontPixels = 11;  // 8 points at 96 dots per inch

class SystemFont {
 public:
  ~SystemFont() {
    if (font_) TTF_CloseFont(font_);
    if (initialised_) TTF_Quit();
  }
  // Opened on first use; null when the font cannot be opened.
  TTF_Font* Get() {
    if (!tried_) {
      tried_ = true;
      initialised_ = TTF_Init() == 0;
      if (initialised_) font_ = TTF_OpenFont(SystemFontPath, SystemFontPixels);
    }
    return font_;
  }

 private:
  bool tried_ = false;
  bool initialised_ = false;
  TTF_Font* font_ = nullptr;
};

SystemFont& TheSystemFont() {
  static SystemFont font;
  return font;
}

}  // namespace

void SdlEngine::DrawCanvasText(int x, int y, const std::string& text, const Canvas& canvas) {
  if (text.empty()) return;
  TTF_Font* font = TheSystemFont().Get();
  if (!font) throw EngineError("Cannot open the system font");
  SDL_Surface* rendered = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) throw EngineError("Cannot draw text");
  // Solid rendering gives 8-bit pixels: 0 for the background, anything else for the glyphs.
  const std::uint8_t ink = NearestColour(palette_, canvas.fontColour);
  const std::uint8_t paper = NearestColour(palette_, Rgb{255, 255, 255});
  if (SDL_LockSurface(rendered) == 0) {
    for (int row = 0; row < rendered->h; ++row) {
      const int ty = y + row;
      if (ty < 0 || ty >= back_.Height()) continue;
      const auto* from = static_cast<const std::uint8_t*>(rendered->pixels) + row * rendered->pitch;
      for (int col = 0; col < rendered->w; ++col) {
        const int tx = x + col;
        if (tx < 0 || tx >= back_.Width()) continue;
        if (from[col] != 0) {
          back_.At(tx, ty) = ink;
        } else if (!canvas.transparentBackground) {
          back_.At(tx, ty) = paper;
        }
      }
    }
    SDL_UnlockSurface(rendered);
  }
  SDL_FreeSurface(rendered);
}

}  // namespace engine
