#pragma once
// Turns the 8-bit back surface into 32-bit ARGB pixels through a palette, for the display texture.
#include <cstdint>

#include "Surface.h"

namespace engine {

// Writes surface.Width() x surface.Height() pixels, row after row, to argbOut.
void ConvertToArgb(const Surface& surface, const Palette& palette, std::uint32_t* argbOut);

}  // namespace engine
