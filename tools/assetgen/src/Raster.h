#pragma once
// Pictures between drawing and quantisation: straight-alpha RGBA, where every pixel is either fully
// opaque or fully transparent once resolved (the game knows only "index 0 or not").
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1
};

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Artwork {
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;  // a is 0 (transparent) or 255 (opaque)

  Artwork() = default;
  Artwork(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h) {}
  Rgba8& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  const Rgba8& At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// A Cairo ARGB drawing surface of the picture's exact size, transparent at first.
class CairoCanvas {
 public:
  CairoCanvas(int width, int height);
  ~CairoCanvas();
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Antialiased edges against transparency become either opaque in the colour of the shape (the
  // premultiplied colour divided by its coverage, so no dark fringe) or transparent.
  Artwork Resolve(int alphaThreshold = 128) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Colour helpers for drawing code.
void SetRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a
Rgb Hex(std::uint32_t rgb);

// A pure-random generator with its own arithmetic so the art does not depend on the library's
// distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next();
  double Uniform();  // 0 .. 1
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi);  // lo .. hi inclusive

 private:
  std::uint64_t state_;
};

}  // namespace assetgen
