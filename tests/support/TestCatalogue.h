#pragma once
// Stand-in images and sound lengths of the exact catalogue sizes, for tests that must not depend
// on the art: image n is a solid block of colour TestImageColour(n) (the font strip, image 35,
// has solid glyph cells and transparent gaps).
#include <cstdint>

#include "engine/Engine.h"

constexpr std::uint8_t TestImageColour(int image) {
  return static_cast<std::uint8_t>(100 + image);
}

void InstallTestCatalogue(engine::Engine& engine);
