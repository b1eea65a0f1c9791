#pragma once
// A small true-colour picture with the copy and fill operations the editor draws with. A rectangle
// (left, top)-(right, bottom) covers the columns left..right-1 and the rows top..bottom-1; copying
// an area onto a rectangle of another size stretches it (nearest pixel). Everything is clipped to
// the picture.
#include <cstdint>
#include <vector>

namespace editor {

using Pixel = std::uint32_t;  // 0xffRRGGBB
constexpr Pixel Black = 0xff000000;
constexpr Pixel Red = 0xffff0000;

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height, Pixel fill = Black);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Black outside the picture.
  Pixel At(int x, int y) const;
  void Set(int x, int y, Pixel p);  // ignored outside the picture
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  std::vector<Pixel>& Pixels() { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

enum class CopyMode { Replace, Or };

// Copies the area `from` of `src` onto `to` of `dst`, stretched; Or combines each pixel with the
// bitwise OR of source and destination, so a black source leaves the destination as it was.
void CopyStretched(Raster& dst, Rect to, const Raster& src, Rect from,
                   CopyMode mode = CopyMode::Replace);
void FillRect(Raster& dst, Rect area, Pixel colour);
// A filled rectangle with a one-pixel outline along its four edges.
void OutlinedRect(Raster& dst, Rect area, Pixel fill, Pixel outline);
// Lines that leave out their end point, as a pen moved from (x0, y) to (x1, y) draws.
void HorizontalLine(Raster& dst, int x0, int x1, int y, Pixel colour);
void VerticalLine(Raster& dst, int x, int y0, int y1, Pixel colour);

}  // namespace editor
