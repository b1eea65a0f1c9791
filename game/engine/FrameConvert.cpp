#include "FrameConvert.h"

#include <array>

namespace engine {

void ConvertToArgb(const Surface& surface, const Palette& palette, std::uint32_t* argbOut) {
  std::array<std::uint32_t, 256> argb;
  for (std::size_t i = 0; i < argb.size(); ++i) {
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
