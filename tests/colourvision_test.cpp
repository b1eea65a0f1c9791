// The colour-vision simulations and the comparison the marks are tested with, on hand-worked
// values: sRGB to CIELAB, the Machado et al. (2009) matrices, and the share of differing pixels.
#include "ColourVision.h"

#include <gtest/gtest.h>

namespace {

using namespace colourvision;

TEST(ColourVision, LabOfKnownColours) {
  struct Case {
    Rgb8 colour;
    double L, a, b;
  };
  // CIELAB of the sRGB primaries and of white and mid-grey (D65), as published tables give them.
  const Case cases[] = {
      {{255, 255, 255}, 100.0, 0.0, 0.0},   {{0, 0, 0}, 0.0, 0.0, 0.0},
      {{255, 0, 0}, 53.24, 80.09, 67.20},   {{0, 255, 0}, 87.73, -86.18, 83.18},
      {{0, 0, 255}, 32.30, 79.19, -107.86}, {{128, 128, 128}, 53.59, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const Lab lab = ToLab(c.colour);
    EXPECT_NEAR(lab.L, c.L, 0.1) << int(c.colour.r) << " " << int(c.colour.g);
    EXPECT_NEAR(lab.a, c.a, 0.3) << int(c.colour.r) << " " << int(c.colour.g);
    EXPECT_NEAR(lab.b, c.b, 0.3) << int(c.colour.r) << " " << int(c.colour.g);
  }
}

TEST(ColourVision, SimulationsOfPureColours) {
  // Pure red is linear (1, 0, 0): each simulation gives the first column of its matrix, clipped to
  // 0..1 and encoded as sRGB by hand (0.152286 -> 109, 0.114503 -> 95; 0.367322 -> 163,
  // 0.280085 -> 144; 1.255528 -> 255, 0.004733 -> 15).
  EXPECT_EQ(Simulate(Vision::Protanopia, {255, 0, 0}), (Rgb8{109, 95, 0}));
  EXPECT_EQ(Simulate(Vision::Deuteranopia, {255, 0, 0}), (Rgb8{163, 144, 0}));
  EXPECT_EQ(Simulate(Vision::Tritanopia, {255, 0, 0}), (Rgb8{255, 0, 15}));
  // Greyscale keeps the luminance: pure green's 0.7152 is sRGB 220.
  EXPECT_EQ(Simulate(Vision::Greyscale, {0, 255, 0}), (Rgb8{220, 220, 220}));
  // White stays white (every row of the matrices sums to 1), and so does any grey.
  for (const Vision v : Simulated) {
    EXPECT_EQ(Simulate(v, {255, 255, 255}), (Rgb8{255, 255, 255})) << Name(v);
    EXPECT_EQ(Simulate(v, {90, 90, 90}), (Rgb8{90, 90, 90})) << Name(v);
  }
  EXPECT_EQ(Simulate(Vision::Normal, {1, 2, 3}), (Rgb8{1, 2, 3}));
}

Picture Filled(int w, int h, Rgb8 colour) {
  return {w, h, std::vector<std::optional<Rgb8>>(std::size_t(w) * h, colour)};
}

TEST(ColourVision, DifferingShareCountsPixelsWithNoLikeColourInReach) {
  const Rgb8 grey{118, 118, 118}, white{255, 255, 255};
  Picture a = Filled(10, 10, grey);
  Picture b = Filled(10, 10, grey);
  EXPECT_EQ(DifferingShare(a, b, Vision::Greyscale, 20, 1), 0.0);
  // A white band 2 rows high across b: at reach 0 its 20 pixels and the 20 of a under it differ.
  for (int x = 0; x < 10; ++x) {
    b.pixels[std::size_t(4) * 10 + x] = white;
    b.pixels[std::size_t(5) * 10 + x] = white;
  }
  EXPECT_DOUBLE_EQ(DifferingShare(a, b, Vision::Greyscale, 20, 0), 40.0 / 200.0);
  EXPECT_DOUBLE_EQ(DifferingPixels(a, b, Vision::Greyscale, 20, 0), 20.0);
  // With reach 1 b's band pixels still see only a's grey: 20 differ. a's pixels under the band
  // each see b's grey in row 3 or 6: none differ.
  EXPECT_DOUBLE_EQ(DifferingShare(a, b, Vision::Greyscale, 20, 1), 20.0 / 200.0);
  // A band 4 rows high: b's 40 band pixels, and a's 20 of the middle rows 4 and 5.
  for (int x = 0; x < 10; ++x) {
    b.pixels[std::size_t(3) * 10 + x] = white;
    b.pixels[std::size_t(6) * 10 + x] = white;
  }
  EXPECT_DOUBLE_EQ(DifferingShare(a, b, Vision::Greyscale, 20, 1), 60.0 / 200.0);
  EXPECT_DOUBLE_EQ(DifferingPixels(a, b, Vision::Greyscale, 20, 1), 30.0);
  // Pixels outside the other's outline are not compared.
  Picture c = Filled(10, 10, white);
  for (int y = 0; y < 10; ++y) {
    for (int x = 5; x < 10; ++x) c.pixels[std::size_t(y) * 10 + x].reset();
  }
  Picture d = Filled(10, 10, grey);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 5; ++x) d.pixels[std::size_t(y) * 10 + x].reset();
  }
  // Only the columns 4 (c) and 5 (d) have the other in reach, and they differ: 10 + 10 of 20.
  EXPECT_DOUBLE_EQ(DifferingShare(c, d, Vision::Greyscale, 20, 1), 1.0);
  EXPECT_EQ(DifferingShare(c, d, Vision::Greyscale, 20, 0), 0.0);
}

TEST(ColourVision, MirroredTurnsEachRow) {
  Picture p = Filled(3, 1, {1, 1, 1});
  p.pixels[0] = Rgb8{9, 9, 9};
  p.pixels[2].reset();
  const Picture m = Mirrored(p);
  EXPECT_FALSE(m.pixels[0].has_value());
  EXPECT_EQ(*m.pixels[2], (Rgb8{9, 9, 9}));
}

}  // namespace
