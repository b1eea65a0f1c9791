// The display's conversion of the 8-bit back surface, and its memory of the frame last shown.
#include "engine/FrameConvert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using engine::Palette;
using engine::Surface;

TEST(ConvertToArgb, LooksEachPixelUpInThePalette) {
  Surface surface(3, 2);
  surface.At(0, 0) = 1;
  surface.At(2, 1) = 255;
  Palette palette{};
  palette[1] = {0x12, 0x34, 0x56};
  palette[255] = {0xFF, 0x00, 0x80};
  std::vector<std::uint32_t> argb(6, 0);
  engine::ConvertToArgb(surface, palette, argb.data());
  EXPECT_EQ(argb, (std::vector<std::uint32_t>{0xFF123456u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                                              0xFF000000u, 0xFFFF0080u}));
}

// One step of a run of frames: a frame offered to the display, or the display losing its picture.
struct Step {
  std::string what;
  bool forget = false;
  int pixelX = -1, pixelY = -1;  // this pixel set to `colour` before the frame, if any
  std::uint8_t colour = 0;
  int paletteEntry = -1;  // this entry's red set to `red` before the frame, if any
  std::uint8_t red = 0;
  bool shown = false;  // what Changes should answer
};

TEST(ShownFrame, ShowsOnlyFramesThatDifferFromTheLastShown) {
  const std::vector<Step> steps = {
      {"the first frame", false, -1, -1, 0, -1, 0, true},
      {"the same picture and palette", false, -1, -1, 0, -1, 0, false},
      {"still the same", false, -1, -1, 0, -1, 0, false},
      {"the last pixel changed", false, 639, 479, 7, -1, 0, true},
      {"nothing changed since", false, -1, -1, 0, -1, 0, false},
      {"the first pixel changed", false, 0, 0, 9, -1, 0, true},
      {"a pixel set to the colour it had", false, 0, 0, 9, -1, 0, false},
      {"one palette entry changed", false, -1, -1, 0, 200, 1, true},
      {"the same palette again", false, -1, -1, 0, 200, 1, false},
      {"the display lost its picture", true},
      {"the frame after that, unchanged", false, -1, -1, 0, -1, 0, true},
      {"and the one after", false, -1, -1, 0, -1, 0, false},
  };
  engine::ShownFrame shown;
  Surface surface(engine::ScreenWidth, engine::ScreenHeight);
  Palette palette = engine::StandardPalette();
  for (const Step& step : steps) {
    if (step.forget) {
      shown.Forget();
      continue;
    }
    if (step.pixelX >= 0) surface.At(step.pixelX, step.pixelY) = step.colour;
    if (step.paletteEntry >= 0) palette[std::size_t(step.paletteEntry)].r = step.red;
    EXPECT_EQ(shown.Changes(surface, palette), step.shown) << step.what;
  }
}

TEST(ShownFrame, ASurfaceOfAnotherSizeIsAChange) {
  engine::ShownFrame shown;
  const Palette palette{};
  EXPECT_TRUE(shown.Changes(Surface(4, 2), palette));
  EXPECT_TRUE(shown.Changes(Surface(2, 4), palette));  // as many pixels, other rows
  EXPECT_FALSE(shown.Changes(Surface(2, 4), palette));
}

}  // namespace
