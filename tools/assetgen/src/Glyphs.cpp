#include "Glyphs.h"

#include <algorithm>
#include <cmath>

#include "Lettering.h"
#include "Shapes.h"

namespace assetgen {
namespace {

constexpr int kCellCount = 38;
constexpr double kCapHeight = 20;  // every letter and digit stands this tall in its cell
constexpr double kBaseline = 24;
constexpr double kMaxInkWidth = 15.6;  // leaves room for the outline inside the 20-pixel cell
constexpr double kGlyphOutline = 3.0;  // red stroke, half of it outside the glyph

std::string CellText(int k) {
  if (k >= 1 && k <= 10) return std::string(1, char('0' + k - 1));
  if (k == 11) return "\u00A9";
  if (k >= 12) return std::string(1, char('A' + k - 12));
  return "";
}

void GlyphPaint(cairo_t* cr, double top, double bottom) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetRgb(cr, Hex(0xD01010));
  cairo_set_line_width(cr, kGlyphOutline);
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  UsePattern(cr, LinearGradient(0, top, 0, bottom,
                                {Hex(0xFFFFB0), Hex(0xFFF040), Hex(0xFFD800), Hex(0xFFA800)}));
  cairo_fill(cr);
  cairo_path_destroy(path);
}

}  // namespace

Artwork FontStripPicture() {
  CairoCanvas canvas(912, 36);
  cairo_t* cr = canvas.cr();
  UseBoldFont(cr, kCapHeight / 0.729);
  for (int k = 0; k < kCellCount; ++k) {
    const double cellX = 2 + 24 * k;
    cairo_save(cr);
    cairo_rectangle(cr, cellX, 0, 20, 30);
    cairo_clip(cr);
    if (k == 0) {
      // The name cursor: a short bar on the base line.
      RoundedRectPath(cr, cellX + 4, kBaseline - 3.5, 12, 3.5, 1.2);
      GlyphPaint(cr, kBaseline - 4, kBaseline);
    } else {
      const std::string text = CellText(k);
      const cairo_text_extents_t e = InkExtents(cr, text);
      if (k == 11) {
        // The circle fills the letters' height.
        const double d = kCapHeight + 0.5;
        FittedTextPath(cr, text, cellX + 10 - std::min(d, kMaxInkWidth + 1) / 2, kBaseline - d,
                       std::min(d, kMaxInkWidth + 1), d);
      } else {
        // Letters share the base line and the cap height; wide ones are condensed to fit.
        const double sx = std::min(0.92, kMaxInkWidth / e.width);
        cairo_save(cr);
        cairo_translate(cr, cellX + 10, kBaseline);
        cairo_scale(cr, sx, 1);
        cairo_move_to(cr, -(e.x_bearing + e.width / 2), 0);
        cairo_text_path(cr, text.c_str());
        cairo_restore(cr);
      }
      GlyphPaint(cr, kBaseline - kCapHeight, kBaseline);
    }
    cairo_restore(cr);
  }
  return canvas.Resolve();
}

Artwork DigitPicture(int digit, int width, int height) {
  CairoCanvas canvas(width, height);
  cairo_t* cr = canvas.cr();
  UseBoldFont(cr, 40);
  const double margin = 1.6;
  FittedTextPath(cr, std::string(1, char('0' + digit)), margin, margin, width - 2 * margin,
                 height - 2 * margin);
  BevelStyle style = SilverStyle(1.0);
  style.bevel = 1.6;
  style.outlineWidth = 1.0;
  style.grow = 0.6;
  DrawBevelled(cr, 0, height, style);
  return canvas.Resolve();
}

Artwork MenuPicture(int highlighted) {
  CairoCanvas canvas(320, 253);
  cairo_t* cr = canvas.cr();
  const char* entries[3] = {"NEW GAME", "OPTIONS", "QUIT"};
  UseBoldFont(cr, 52);
  for (int i = 0; i < 3; ++i) {
    const double cy = 44 + 82 * i;
    const double capHeight = 52 * 0.729;
    // All three share one letter height; the longest entry sets the width scale.
    cairo_save(cr);
    const cairo_text_extents_t longest = InkExtents(cr, "NEW GAME");
    const double sx = std::min(1.0, 300.0 / longest.width);
    cairo_translate(cr, 160, cy);
    cairo_scale(cr, sx, 1);
    CentredTextPath(cr, entries[i], 0, 0);
    cairo_restore(cr);
    BevelStyle style = i == highlighted ? RedMetalStyle(3.2) : SilverStyle(3.2);
    style.outlineWidth = 1.6;
    style.grow = 3;
    style.shadowDx = 4;
    style.shadowDy = 4;
    DrawBevelled(cr, cy - capHeight / 2, cy + capHeight / 2, style);
  }
  return canvas.Resolve();
}

}  // namespace assetgen
