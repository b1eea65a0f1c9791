/*
 * Places strip controls row by row, wrapping at the area's right edge and giving empty rectangles
 * once rows pass its bottom.
 */
#include "ExtrasStrip.h"

#include <algorithm>

namespace extras {

std::vector<StripRect> LayOut(StripRect area, const std::vector<int>& widths, int rowHeight,
                              int gap) {
  std::vector<StripRect> places;
  int x = area.x, y = area.y;
  bool rowEmpty = true;
  for (const int wanted : widths) {
    const int w = std::clamp(wanted, 0, area.w);
    if (!rowEmpty && x + w > area.x + area.w) {
      x = area.x;
      y += rowHeight + gap;
      rowEmpty = true;
    }
    // With Area's 43 pixels, rows start at y 341 and 364; a third would end at 407, past 384.
    if (y + rowHeight > area.y + area.h) {
      places.push_back({});
      continue;
    }
    places.push_back({x, y, w, rowHeight});
    x += w + gap;
    rowEmpty = false;
  }
  return places;
}

}  // namespace extras
