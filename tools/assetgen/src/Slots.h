#pragma once
// The board slot: a flat blue hexagonal tile seen from above at a slant, its front edges visible.
// Its top face is the hexagon the board's column and row steps tile the screen with, a little
// smaller so that a dark gap shows between neighbours.
#include <cairo.h>

#include "Raster.h"

namespace assetgen {

enum class SlotStyle {
  Plain,     // the ordinary slot
  Outlined,  // thin yellow outline round the top face (jump target)
  Filled,    // top face bright yellow with a white highlight (clone target)
  Bright,    // lighter, brighter blue (hovered)
};

// The slot's top face centred on (cx, cy); scale 1 is the full board cell.
void DrawSlot(cairo_t* cr, double cx, double cy, double scale, SlotStyle style);

Artwork SlotPicture(SlotStyle style);  // 55 x 60
Artwork MiniSlotPicture();             // 10 x 11
Artwork EditorSlotPicture();           // 37 x 36 on black

// Where the top face's centre lies in the 55 x 60 slot picture; the creature stands on it.
constexpr double kSlotFaceX = 26;
constexpr double kSlotFaceY = 23;

}  // namespace assetgen
