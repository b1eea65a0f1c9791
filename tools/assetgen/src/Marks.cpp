#include "Marks.h"

#include <cmath>

#include "Shapes.h"

namespace assetgen {
namespace {

const Rgb kMarkLight = Hex(0xFFFFFF);
const Rgb kMarkShade = Hex(0xE4E4EC);

// The mantle's outline of DrawCreatureHead, for clipping the band to it.
void MantlePath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 50, 5);
  cairo_curve_to(cr, 74, 5, 91, 22, 90, 44);
  cairo_curve_to(cr, 89, 64, 74, 78, 50, 78);
  cairo_curve_to(cr, 26, 78, 11, 64, 10, 44);
  cairo_curve_to(cr, 9, 22, 26, 5, 50, 5);
  cairo_close_path(cr);
}

// A band across the upper mantle, bowed like a headband; wide enough to stay several pixels tall
// on the smallest picture (the editor's, at 0.3 scale).
void BandPath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 16);
  cairo_curve_to(cr, 30, 8, 70, 8, 100, 16);
  cairo_line_to(cr, 100, 31);
  cairo_curve_to(cr, 70, 23, 30, 23, 0, 31);
  cairo_close_path(cr);
}

void DrawBand(cairo_t* cr, const CreatureColours& c, double ow) {
  cairo_save(cr);
  MantlePath(cr);
  cairo_clip(cr);
  BandPath(cr);
  UsePattern(cr, LinearGradient(0, 10, 0, 30, {kMarkLight, kMarkLight, kMarkShade}));
  cairo_fill_preserve(cr);
  SetRgb(cr, c.outline);
  cairo_set_line_width(cr, ow * 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Five dots on an arc round the mantle's centre, over the eyes.
void DrawDots(cairo_t* cr, const CreatureColours& c, double ow) {
  constexpr double kCentreX = 50, kCentreY = 44, kArc = 29, kRadius = 7;
  for (int i = 0; i < 5; ++i) {
    const double angle = -M_PI / 2 + (i - 2) * (M_PI / 5);
    const double x = kCentreX + kArc * std::cos(angle);
    const double y = kCentreY + kArc * std::sin(angle);
    EllipsePath(cr, x, y, kRadius, kRadius);
    UsePattern(cr, RadialGradient(x - 2, y - 2, 1, x, y, kRadius, {kMarkLight, kMarkShade}));
    cairo_fill_preserve(cr);
    SetRgb(cr, c.outline);
    cairo_set_line_width(cr, ow * 1.1);
    cairo_stroke(cr);
  }
}

}  // namespace

Mark PlayerMark(int player) {
  switch (player) {
    case 2:
      return Mark::Band;
    case 3:
      return Mark::Dots;
    default:
      return Mark::None;
  }
}

void DrawMark(cairo_t* cr, Mark mark, const CreatureColours& colours, double outlineWidth) {
  if (mark == Mark::Band) DrawBand(cr, colours, outlineWidth);
  if (mark == Mark::Dots) DrawDots(cr, colours, outlineWidth);
  cairo_new_path(cr);
}

}  // namespace assetgen
