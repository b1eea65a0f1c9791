/*
 * Converts the paletted back surface to opaque ARGB through a 256-entry table built once per call,
 * and keeps a copy of the last shown pixels and palette so that an unchanged frame can be skipped.
 */
#include "FrameConvert.h"

#include <array>
#include <cstring>

namespace engine {

void ConvertToArgb(const Surface& surface, const Palette& palette, std::uint32_t* argbOut) {
  std::array<std::uint32_t, 256> argb;
  for (std::size_t i = 0; i < argb.size(); ++i) {
    // Alpha is always 0xFF; for example, palette entry (255, 128, 0) gives 0xFFFF8000.
    argb[i] = 0xFF000000u | std::uint32_t(palette[i].r) << 16 | std::uint32_t(palette[i].g) << 8 |
              palette[i].b;
  }
  const int width = surface.Width();
  for (int y = 0; y < surface.Height(); ++y) {
    const std::uint8_t* from = surface.Row(y);
    std::uint32_t* to = argbOut + std::size_t(y) * width;
    for (int x = 0; x < width; ++x) to[x] = argb[from[x]];
  }
}

}  // namespace engine

namespace engine {

bool ShownFrame::Changes(const Surface& surface, const Palette& palette) {
  const int width = surface.Width();
  const std::size_t size = std::size_t(width) * std::size_t(surface.Height());
  // No record yet, or a change of width, pixel count or palette, makes the frame differ before any
  // row is compared; the row loop then stops at the first mismatching row.
  bool same = known_ && width == width_ && pixels_.size() == size && palette == palette_;
  for (int y = 0; same && y < surface.Height(); ++y) {
    same = std::memcmp(surface.Row(y), pixels_.data() + std::size_t(y) * width, width) == 0;
  }
  if (same) return false;
  pixels_.resize(size);
  for (int y = 0; y < surface.Height(); ++y) {
    std::memcpy(pixels_.data() + std::size_t(y) * width, surface.Row(y), std::size_t(width));
  }
  width_ = width;
  palette_ = palette;
  known_ = true;
  return true;
}

}  // namespace engine
