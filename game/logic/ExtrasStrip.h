#pragma once
// The start window's strip of extras: the free part of its panel below HOW TO PLAY and left of
// QUIT, where the controls beyond the specified three go (the marks check box now; CONTINUE,
// REPLAY A GAME and PLAY ONLINE buttons can join it). Pure geometry, so the dialog only asks it.
#include <vector>

namespace extras {

struct StripRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const StripRect&) const = default;
  bool Empty() const { return w <= 0 || h <= 0; }
};

// In the panel's coordinates: from HOW TO PLAY's left edge (x 16) to 6 pixels before QUIT (x 281),
// from 4 pixels under HOW TO PLAY (which ends at y 337) to 4 pixels above the panel's bottom (388).
inline constexpr StripRect Area = {16, 341, 259, 43};
inline constexpr int RowHeight = 20;  // a little lower than the specified 25-pixel buttons
inline constexpr int Gap = 3;

// Places controls of the given widths in order, left to right in rows of `rowHeight` that are
// `gap` apart; a control that does not fit beside the ones before starts the next row, a control
// wider than the area is cut to its width. A control with no room left gets an empty rectangle.
std::vector<StripRect> LayOut(StripRect area, const std::vector<int>& widths,
                              int rowHeight = RowHeight, int gap = Gap);

}  // namespace extras
