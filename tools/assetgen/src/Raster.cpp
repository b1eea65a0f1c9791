/*
 * Turns a drawn Cairo surface into straight-alpha artwork in which each pixel is either opaque or
 * transparent. It also supplies small colour helpers, and a seeded generator whose output depends
 * only on its seed.
 */
#include "Raster.h"

#include <algorithm>
#include <stdexcept>

namespace assetgen {

CairoCanvas::CairoCanvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo_create failed");
}

CairoCanvas::~CairoCanvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Artwork CairoCanvas::Resolve(int alphaThreshold) const {
  cairo_surface_flush(surface_);
  Artwork art(width_, height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    // ARGB32 pixels are native 32-bit words with alpha in the top byte and colour premultiplied by
    // alpha. The stride may exceed width * 4, so each row is found through it.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = row[x];
      const int a = int(p >> 24);
      Rgba8& out = art.At(x, y);
      // Pixels below the threshold keep their zero-initialised value, transparent black. The a ==
      // 0 test also keeps the division below safe when the threshold is 0 or less.
      if (a < alphaThreshold || a == 0) continue;
      // Undoes the premultiplication with rounding, clamped to 255: a = 128 and a stored channel
      // of 64 give (16320 + 64) / 128 = 128.
      auto un = [a](int c) { return std::uint8_t(std::min(255, (c * 255 + a / 2) / a)); };
      out = {un(int((p >> 16) & 255)), un(int((p >> 8) & 255)), un(int(p & 255)), 255};
    }
  }
  return art;
}

void SetRgb(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

std::uint32_t Rng::Next() {
  // splitmix64
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return std::uint32_t((z ^ (z >> 31)) >> 32);
}

double Rng::Uniform() {
  return Next() / 4294967296.0;
}

int Rng::Int(int lo, int hi) {
  // Reduces the output modulo the span, so Int(1, 6) is 1 + Next() % 6.
  return lo + int(Next() % std::uint32_t(hi - lo + 1));
}

}  // namespace assetgen
