/*
 * Stores each picture row by row, with pixel (x, y) at index y * width + x. Every drawing helper
 * writes through Set, which ignores points outside the picture. The helpers also clip their own
 * loops first, so no work is done off the picture. Rectangles and lines are half-open, and
 * CopyStretched maps each destination pixel back to the nearest source pixel.
 */
#include "Raster.h"

#include <algorithm>

namespace editor {

// A negative size becomes 0, which gives an empty picture where every Set is ignored.
Raster::Raster(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Pixel Raster::At(int x, int y) const {
  if (!Contains(x, y)) return Black;
  // The index is computed in size_t, so a large width times a row number cannot overflow int.
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Raster::Set(int x, int y, Pixel p) {
  if (!Contains(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = p;
}

void CopyStretched(Raster& dst, Rect to, const Raster& src, Rect from, CopyMode mode) {
  if (to.Width() <= 0 || to.Height() <= 0 || from.Width() <= 0 || from.Height() <= 0) return;
  for (int dy = 0; dy < to.Height(); ++dy) {
    const int y = to.top + dy;
    // Integer scaling picks the nearest source row. Stretching 10 rows onto 25 maps dy = 24 to 24
    // * 10 / 25 = 9, the last row; shrinking 10 rows onto 5 maps dy = 2 to row 4, so every other
    // row is used.
    const int sy = from.top + dy * from.Height() / to.Height();
    for (int dx = 0; dx < to.Width(); ++dx) {
      const int x = to.left + dx;
      const int sx = from.left + dx * from.Width() / to.Width();
      // A pixel whose target or source falls outside its picture is skipped instead of being read
      // as black.
      if (!dst.Contains(x, y) || !src.Contains(sx, sy)) continue;
      const Pixel p = src.At(sx, sy);
      // In Or mode the destination is read first. Black sets only the alpha bits, which are
      // already set, so it leaves the destination as it was.
      dst.Set(x, y, mode == CopyMode::Or ? (p | dst.At(x, y)) : p);
    }
  }
}

void FillRect(Raster& dst, Rect area, Pixel colour) {
  // The area is clamped to the picture, so a rectangle that starts at negative coordinates still
  // fills its visible part.
  const int left = std::max(area.left, 0);
  const int right = std::min(area.right, dst.Width());
  const int top = std::max(area.top, 0);
  const int bottom = std::min(area.bottom, dst.Height());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) dst.Set(x, y, colour);
  }
}

void OutlinedRect(Raster& dst, Rect area, Pixel fill, Pixel outline) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  FillRect(dst, area, fill);
  HorizontalLine(dst, area.left, area.right, area.top, outline);
  // The last row is bottom - 1 and the last column is right - 1 because the rectangle is
  // half-open.
  HorizontalLine(dst, area.left, area.right, area.bottom - 1, outline);
  VerticalLine(dst, area.left, area.top, area.bottom, outline);
  VerticalLine(dst, area.right - 1, area.top, area.bottom, outline);
}

void HorizontalLine(Raster& dst, int x0, int x1, int y, Pixel colour) {
  if (y < 0 || y >= dst.Height()) return;
  for (int x = std::max(x0, 0); x < std::min(x1, dst.Width()); ++x) dst.Set(x, y, colour);
}

void VerticalLine(Raster& dst, int x, int y0, int y1, Pixel colour) {
  if (x < 0 || x >= dst.Width()) return;
  for (int y = std::max(y0, 0); y < std::min(y1, dst.Height()); ++y) dst.Set(x, y, colour);
}

}  // namespace editor
