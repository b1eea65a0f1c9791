// The SDL2 backend's canvas text: the system font on the back surface with SDL2_ttf, which needs
// no display. The font is the one fontconfig chooses for DejaVu Sans (any sans font the system
// has when DejaVu is not there), at the pixel size of an 8-point system font, rendered solid (no
// antialiasing) in palette colours.
#include <fontconfig/fontconfig.h>

#include <cstdio>

#include "SdlEngine.h"
#include "SdlSystemFont.h"

// Last: SDL's functions through the library loaded at the first need.
#include "SdlCalls.h"

namespace engine {

namespace {

constexpr char SystemFontFamily[] = "DejaVu Sans";
constexpr int SystemFontPixels = 11;  // 8 points at 96 dots per inch

}  // namespace

std::vector<std::string> SystemFontFiles() {
  std::vector<std::string> files;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return files;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(SystemFontFamily));
  if (pattern != nullptr) {
    // Substitution puts the system's other sans fonts behind the one asked for.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
      for (int i = 0; i < sorted->nfont; ++i) {
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        // Bitmap-only fonts cannot be drawn at any size.
        if (FcPatternGetBool(sorted->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch &&
            !scalable) {
          continue;
        }
        files.emplace_back(reinterpret_cast<const char*>(file));
      }
      FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return files;
}

SdlSystemFont::~SdlSystemFont() {
  if (font_) TTF_CloseFont(font_);
  if (initialised_) TTF_Quit();
}

TTF_Font* SdlSystemFont::Get() {
  if (tried_) return font_;
  tried_ = true;
  initialised_ = TTF_Init() == 0;
  if (initialised_) {
    for (const std::string& file : SystemFontFiles()) {
      font_ = TTF_OpenFont(file.c_str(), SystemFontPixels);
      if (font_) break;
    }
  }
  if (!font_) {
    std::fprintf(stderr,
                 "reefwar: no system font found (fontconfig offers none that opens); its texts "
                 "are drawn with the game's own font\n");
  }
  return font_;
}

bool SdlEngine::DrawCanvasText(int x, int y, const std::string& text, const Canvas& canvas) {
  if (!font_) font_ = std::make_unique<SdlSystemFont>();
  TTF_Font* font = font_->Get();
  if (!font) return false;
  if (text.empty()) return true;
  SDL_Surface* rendered = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) throw EngineError("Cannot draw text");
  // Solid rendering gives 8-bit pixels: 0 for the background, anything else for the glyphs.
  const std::uint8_t ink = NearestColour(palette_, canvas.fontColour);
  const std::uint8_t paper = NearestColour(palette_, Rgb{255, 255, 255});
  if (SDL_LockSurface(rendered) == 0) {
    const bool shadow = canvas.shadow && canvas.transparentBackground;
    const std::uint8_t dark = shadow ? NearestColour(palette_, Rgb{0, 0, 0}) : 0;
    const auto put = [&](int tx, int ty, std::uint8_t colour) {
      if (tx >= 0 && ty >= 0 && tx < back_.Width() && ty < back_.Height())
        back_.At(tx, ty) = colour;
    };
    // Rows top to bottom: a glyph pixel's shadow, one row down, lies under that row's glyphs,
    // which are drawn after it.
    for (int row = 0; row < rendered->h; ++row) {
      const auto* from = static_cast<const std::uint8_t*>(rendered->pixels) + row * rendered->pitch;
      for (int col = 0; col < rendered->w; ++col) {
        const int tx = x + col, ty = y + row;
        if (from[col] != 0) {
          if (shadow) put(tx + 1, ty + 1, dark);
          put(tx, ty, ink);
        } else if (!canvas.transparentBackground) {
          put(tx, ty, paper);
        }
      }
    }
    SDL_UnlockSurface(rendered);
  }
  SDL_FreeSurface(rendered);
  return true;
}

}  // namespace engine
