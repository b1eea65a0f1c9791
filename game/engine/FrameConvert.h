#pragma once
// Turns the 8-bit back surface into 32-bit ARGB pixels through a palette, for the display texture.
#include <cstdint>
#include <vector>

#include "Surface.h"

namespace engine {

// Writes surface.Width() x surface.Height() pixels, row after row, to argbOut.
void ConvertToArgb(const Surface& surface, const Palette& palette, std::uint32_t* argbOut);

// The frame last shown on the display. A frame with the same picture and palette looks the same,
// so the display is spared showing it again: an idle menu then costs next to nothing.
class ShownFrame {
 public:
  // True when `surface` through `palette` differs from the frame last recorded, or none is; the
  // new frame is then recorded as shown.
  bool Changes(const Surface& surface, const Palette& palette);
  // The display lost what it showed (exposed, resized, reset): the next frame is shown whatever
  // it holds.
  void Forget() { known_ = false; }

 private:
  bool known_ = false;
  int width_ = 0;
  std::vector<std::uint8_t> pixels_;
  Palette palette_{};
};

}  // namespace engine
