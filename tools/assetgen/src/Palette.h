#pragma once
// The one 256-entry palette shared by every catalogue image, and the quantiser that maps artwork
// onto it.
//
// Fixed entries: 0-9 and 246-255 the twenty standard system colours, 206 an opaque black, 211-245
// black and unused. The remaining 200 entries of 10-210 are chosen from the artwork itself: a
// weighted median cut over the colours of every picture (each picture weighted by how much it is
// seen, so small sprites keep their shades next to the full-screen title), refined by a few k-means
// rounds in which the fixed entries take part without moving. Everything is deterministic.
#include <array>
#include <cstdint>
#include <vector>

#include "Raster.h"

namespace assetgen {

using Palette = std::array<Rgba8, 256>;  // a is unused

constexpr std::uint8_t kTransparent = 0;
constexpr std::uint8_t kOpaqueBlack = 206;

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  std::uint8_t& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
};

struct PaletteSource {
  const Artwork* art;
  double weight;  // total weight this picture's opaque pixels share
};

Palette BuildPalette(const std::vector<PaletteSource>& sources);

// Whether the entry may stand for an opaque artwork pixel (never 0 and never the unused blacks).
bool IsArtworkEntry(int index);

// Transparent pixels become exactly 0, every opaque pixel its nearest artwork entry. With
// dithering, a small ordered dither breaks up banding in large gradients.
IndexedImage Quantise(const Artwork& art, const Palette& palette, bool dither = false);

}  // namespace assetgen
