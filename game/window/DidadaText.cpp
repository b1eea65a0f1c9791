// Bitmap text and numbers on the back surface.
#include "BitmapFont.h"
#include "Catalogue.h"
#include "Didada.h"

namespace reefwar {

namespace {

// Whether a glyph cell drawn at (x, y) lies wholly on the screen.
bool GlyphOnScreen(std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x + GlyphWidth <= engine::ScreenWidth &&
         y + GlyphHeight <= engine::ScreenHeight;
}

}  // namespace

void TForm1::Affichetexte(std::int32_t x, std::int32_t y, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    std::optional<int> cell = GlyphCell(ch);
    const int markerRow = CursorMarkerRow(ch);
    if (!cell && markerRow != 0 && menu.NameEditing && blink.BlinkPhase &&
        menu.MenuCursor == markerRow) {
      cell = CursorGlyphCell;
    }
    if (!cell) continue;
    // 64-bit so that a long text far to the right cannot overflow the position.
    const std::int64_t gx = std::int64_t(x) + std::int64_t(GlyphWidth) * std::int64_t(i + 1);
    // A glyph that would leave the screen is left out: a long name read from an edited settings
    // file is cut at the edge instead of ending every frame.
    if (!GlyphOnScreen(gx, y)) continue;
    engine.DrawPart(static_cast<int>(gx), y, GlyphRect(*cell), FontImage, true);
  }
}

void TForm1::CanvasText(std::int32_t x, std::int32_t y, const std::string& text) {
  // Without any system font the text is still shown, in the game's own font, rather than fail
  // every frame that writes it.
  if (!engine.GetCanvas().TextOut(x, y, text)) Affichetexte(x, y, text);
}

void TForm1::Affichenombre(std::int32_t x, std::int32_t y, std::int32_t n) {
  const std::int32_t tens = n / 10;
  const std::int32_t units = n % 10;
  if (tens != 0) engine.Draw(x, y, tens == 10 ? image::HundredTens : image::Digit0 + tens, true);
  engine.Draw(x + 20, y, image::Digit0 + units, true);
}

}  // namespace reefwar
