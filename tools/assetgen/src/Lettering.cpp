/*
 * Paints the bevelled metal look. DrawBevelled copies the caller's path and paints it in layers:
 * an optional offset shadow, an outline grown past the face, the face gradient, then lit and
 * shaded inner edges. Each layer refills the copied path through FillGrown. SilverStyle and
 * RedMetalStyle set the colours and scale the two widths, and callers adjust the other fields
 * afterwards.
 */
#include "Lettering.h"

#include "Shapes.h"

namespace assetgen {
namespace {

// Fills the path, grown by half of `grow` on every side.
void FillGrown(cairo_t* cr, cairo_path_t* path, double grow) {
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_fill_preserve(cr);
  if (grow > 0) {
    cairo_set_line_width(cr, grow);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
}

}  // namespace

BevelStyle SilverStyle(double scale) {
  BevelStyle s;
  s.face = {Hex(0xFFFFFF), Hex(0xE8ECF2), Hex(0xB4BCC8),
            Hex(0x8A94A4), Hex(0xC8D0DA), Hex(0xF4F6FA)};
  s.light = Hex(0xFFFFFF);
  s.dark = Hex(0x3A4252);
  s.outline = Hex(0x1C2030);
  s.bevel = 1.0 * scale;
  s.outlineWidth = 1.3 * scale;
  s.shadow = Hex(0x0A0C18);
  return s;
}

BevelStyle RedMetalStyle(double scale) {
  BevelStyle s;
  s.face = {Hex(0xFFB0A0), Hex(0xFF5A48), Hex(0xE01E1E),
            Hex(0xA00C18), Hex(0xD82428), Hex(0xFF6A50)};
  s.light = Hex(0xFFE0D0);
  s.dark = Hex(0x4A0410);
  s.outline = Hex(0x2A0208);
  s.bevel = 1.0 * scale;
  s.outlineWidth = 1.3 * scale;
  s.shadow = Hex(0x0A0C18);
  return s;
}

void DrawBevelled(cairo_t* cr, double y0, double y1, const BevelStyle& s) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The stroke reaches grow/2 + outlineWidth past the path, while the face reaches only grow/2.
  // For the menu (grow 3, outlineWidth 1.6), outer is 6.2: 3.1 past the path against the face's
  // 1.5, which leaves 1.6 of visible outline.
  const double outer = s.grow + 2 * s.outlineWidth;

  if (s.shadowDx != 0 || s.shadowDy != 0) {
    cairo_save(cr);
    cairo_translate(cr, s.shadowDx, s.shadowDy);
    SetRgb(cr, s.shadow);
    FillGrown(cr, path, outer);
    cairo_restore(cr);
  }
  SetRgb(cr, s.outline);
  FillGrown(cr, path, outer);

  // The face and its edges go into one group, so the ATOP edge layers land only on the face and
  // never on the outline beneath it.
  cairo_push_group(cr);
  UsePattern(cr, LinearGradient(0, y0, 0, y1, s.face));
  FillGrown(cr, path, s.grow);
  // The bevel: the face minus itself shifted towards the lower right is its upper left edge, which
  // catches the light; the opposite edge is shaded. Several steps round it off.
  for (int side = 0; side < 2; ++side) {
    const int steps = 3;
    for (int k = steps; k >= 1; --k) {
      const double d = s.bevel * k / steps * (side == 0 ? 1 : -1);
      cairo_push_group(cr);
      SetRgb(cr, side == 0 ? s.light : s.dark);
      FillGrown(cr, path, s.grow);
      cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
      cairo_save(cr);
      cairo_translate(cr, d, d);
      FillGrown(cr, path, s.grow);
      cairo_restore(cr);
      cairo_pop_group_to_source(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
      cairo_paint_with_alpha(cr, (side == 0 ? 0.55 : 0.5) * (1.0 / steps + 0.25));
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_path_destroy(path);
}

}  // namespace assetgen
