#pragma once
// Lettering styles: bevelled metal faces (menu entries, digits, title) and outlined glyphs.
#include <cairo.h>

#include <vector>

#include "Raster.h"

namespace assetgen {

struct BevelStyle {
  std::vector<Rgb> face;  // top to bottom
  Rgb light, dark, outline;
  double bevel = 1.0;         // width of the lit and shaded inner edges
  double outlineWidth = 1.2;  // drawn outside the (grown) shape
  double grow = 0;            // the shape is made this much fatter, half on each side
  double shadowDx = 0, shadowDy = 0;
  Rgb shadow;
};

BevelStyle SilverStyle(double scale);  // bevelled grey-silver (menu, digits)
BevelStyle RedMetalStyle(double scale);

// Fills the current path (which it consumes) with a bevelled face between y0 and y1.
void DrawBevelled(cairo_t* cr, double y0, double y1, const BevelStyle& style);

}  // namespace assetgen
