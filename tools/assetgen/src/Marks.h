#pragma once
// The marks that tell the players apart without colour (the game's MARKS setting): red none,
// purple a pale band across the mantle, blue a crown of five pale dots above the eyes. Pale with
// dark edges, so each shows against the mid-tone mantle in any colour vision, greyscale included.
// Drawn in the creature's design box (Creature.h), over the finished mantle.
#include <cairo.h>

#include "Creature.h"

namespace assetgen {

enum class Mark { None, Band, Dots };

// The mark of player 1 (red), 2 (purple) or 3 (blue).
Mark PlayerMark(int player);

// Draws the mark inside the mantle's outline; the caller's path is replaced.
void DrawMark(cairo_t* cr, Mark mark, const CreatureColours& colours, double outlineWidth);

}  // namespace assetgen
