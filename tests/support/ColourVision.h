#pragma once
// Pictures as people with other colour vision see them, for the tests of the marks: greyscale
// (no colour at all) and the Machado, Oliveira and Fernandes (2009) simulations of protanopia,
// deuteranopia and tritanopia at severity 1.0, applied to linear RGB; colours compared in CIELAB.
#include <cstdint>
#include <optional>
#include <vector>

namespace colourvision {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

struct Lab {
  double L = 0, a = 0, b = 0;
};

enum class Vision { Normal, Greyscale, Protanopia, Deuteranopia, Tritanopia };
inline constexpr Vision Simulated[] = {Vision::Greyscale, Vision::Protanopia, Vision::Deuteranopia,
                                       Vision::Tritanopia};
const char* Name(Vision vision);

// The sRGB colour as seen with that vision.
Rgb8 Simulate(Vision vision, Rgb8 colour);
Lab ToLab(Rgb8 colour);       // sRGB, D65 white
double DeltaE(Lab x, Lab y);  // CIE 1976: the distance in CIELAB

// A picture with see-through pixels (nullopt): what lies outside the creature's outline.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::optional<Rgb8>> pixels;
  const std::optional<Rgb8>& At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};
Picture Mirrored(const Picture& picture);

// How much two pictures of one size differ inside their outlines, as seen with `vision`: the share
// of their pixels that differ by at least `threshold` (CIELAB distance) from every pixel of the
// other picture within `reach` pixels (horizontally and vertically). A pixel with none of the
// other picture's pixels in reach is outside the other's outline and not counted either way. The
// reach lets two drawings that differ by a pixel's shift (a mirrored panel) be compared; pixels
// that merely moved a little never count.
double DifferingShare(const Picture& first, const Picture& second, Vision vision, double threshold,
                      int reach);
// The same as a count: those pixels of both pictures together, halved, so that it is the area of
// one creature that looks different from the other.
double DifferingPixels(const Picture& first, const Picture& second, Vision vision, double threshold,
                       int reach);

}  // namespace colourvision
