/*
 * Builds one 256-entry palette shared by all pictures, and maps each picture onto it. The standard
 * entries and kOpaqueBlack are fixed first. The free entries 10 to 210 come from a weighted colour
 * histogram of all sources, split by median cut and refined by twelve k-means rounds, then sorted
 * by brightness. Quantise maps each opaque pixel to the nearest entry allowed by IsArtworkEntry,
 * with optional ordered dithering, and leaves transparent pixels at index 0.
 */
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace assetgen {
namespace {

struct StandardColour {
  int index;
  std::uint8_t r, g, b;
};

// These entries keep their exact values, at indexes 0-9 and 246-255. Entry 0 is set, but
// IsArtworkEntry excludes it, so no opaque pixel maps to it.
constexpr StandardColour kStandard[] = {
    {0, 0, 0, 0},         {1, 128, 0, 0},     {2, 0, 128, 0},       {3, 128, 128, 0},
    {4, 0, 0, 128},       {5, 128, 0, 128},   {6, 0, 128, 128},     {7, 192, 192, 192},
    {8, 192, 220, 192},   {9, 166, 202, 240}, {246, 255, 251, 240}, {247, 160, 160, 164},
    {248, 128, 128, 128}, {249, 255, 0, 0},   {250, 0, 255, 0},     {251, 255, 255, 0},
    {252, 0, 0, 255},     {253, 255, 0, 255}, {254, 0, 255, 255},   {255, 255, 255, 255},
};

// Perceptual weights: the eye forgives blue errors more than green ones.
double Distance(double r1, double g1, double b1, double r2, double g2, double b2) {
  const double dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  const double rm = (r1 + r2) / 2;
  // The green weight is fixed at 4. The red and blue weights trade with the mean red: at rm 0, red
  // weighs 2 and blue about 3; at rm 255, the reverse.
  return (2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db;
}

struct Bin {
  double r = 0, g = 0, b = 0, w = 0;  // weighted sums
};

struct Box {
  std::vector<int> bins;  // indexes into the bin table
  double weight = 0;
};

// The colours of all pictures in a 6-bit-per-channel histogram; each bin keeps the weighted mean
// of its exact colours.
std::vector<Bin> Histogram(const std::vector<PaletteSource>& sources) {
  std::map<int, Bin> table;  // ordered: deterministic iteration
  for (const PaletteSource& s : sources) {
    std::size_t opaque = 0;
    for (const Rgba8& p : s.art->pixels) opaque += p.a != 0;
    if (opaque == 0) continue;
    // Each picture contributes its weight in total, however many pixels it has. For example, a
    // 100-pixel picture of weight 1 gives each opaque pixel 0.01.
    const double w = s.weight / double(opaque);
    for (const Rgba8& p : s.art->pixels) {
      if (p.a == 0) continue;
      // Keeps the top 6 bits of each channel, so (255, 128, 0) keys to 63 << 12 | 32 << 6 | 0.
      Bin& bin = table[(p.r >> 2) << 12 | (p.g >> 2) << 6 | (p.b >> 2)];
      bin.r += p.r * w;
      bin.g += p.g * w;
      bin.b += p.b * w;
      bin.w += w;
    }
  }
  std::vector<Bin> bins;
  bins.reserve(table.size());
  for (auto& [key, bin] : table) {
    bins.push_back({bin.r / bin.w, bin.g / bin.w, bin.b / bin.w, bin.w});
  }
  return bins;
}

// Starts with one box that holds every bin, and splits boxes until there are count of them. It
// stops early when no box holds two bins, which yields fewer colours.
std::vector<std::array<double, 3>> MedianCut(const std::vector<Bin>& bins, int count) {
  std::vector<Box> boxes(1);
  for (int i = 0; i < int(bins.size()); ++i) {
    boxes[0].bins.push_back(i);
    boxes[0].weight += bins[i].w;
  }
  auto channel = [&](int bin, int c) {
    return c == 0 ? bins[bin].r : c == 1 ? bins[bin].g : bins[bin].b;
  };
  while (int(boxes.size()) < count) {
    // Split the box with the largest weighted spread.
    int best = -1, bestChannel = 0;
    double bestScore = 0;
    for (int i = 0; i < int(boxes.size()); ++i) {
      if (boxes[i].bins.size() < 2) continue;
      for (int c = 0; c < 3; ++c) {
        double lo = 1e9, hi = -1e9;
        for (int b : boxes[i].bins) {
          lo = std::min(lo, channel(b, c));
          hi = std::max(hi, channel(b, c));
        }
        // Green spread counts 1.2 times, in line with Distance's heavier green. The square root of
        // the weight favours busy boxes, but less than in proportion.
        const double scale = c == 1 ? 1.2 : 1.0;
        const double score = (hi - lo) * scale * std::sqrt(boxes[i].weight);
        if (score > bestScore) {
          bestScore = score;
          best = i;
          bestChannel = c;
        }
      }
    }
    if (best < 0) break;
    Box box = std::move(boxes[best]);
    std::stable_sort(box.bins.begin(), box.bins.end(), [&](int a, int b) {
      return channel(a, bestChannel) < channel(b, bestChannel);
    });
    double half = 0;
    // Walks the sorted bins until the running weight reaches half the box's weight. With weights
    // 1, 1, 2, the running sum hits 2 at cut 2, so the first two bins split from the third.
    std::size_t cut = 1;
    for (; cut < box.bins.size(); ++cut) {
      half += bins[box.bins[cut - 1]].w;
      if (half >= box.weight / 2) break;
    }
    // The clamp keeps both halves non-empty.
    cut = std::clamp<std::size_t>(cut, 1, box.bins.size() - 1);
    Box a, b;
    a.bins.assign(box.bins.begin(), box.bins.begin() + cut);
    b.bins.assign(box.bins.begin() + cut, box.bins.end());
    for (int i : a.bins) a.weight += bins[i].w;
    for (int i : b.bins) b.weight += bins[i].w;
    boxes[best] = std::move(a);
    boxes.push_back(std::move(b));
  }
  std::vector<std::array<double, 3>> colours;
  for (const Box& box : boxes) {
    double r = 0, g = 0, b = 0, w = 0;
    for (int i : box.bins) {
      r += bins[i].r * bins[i].w;
      g += bins[i].g * bins[i].w;
      b += bins[i].b * bins[i].w;
      w += bins[i].w;
    }
    colours.push_back({r / w, g / w, b / w});
  }
  return colours;
}

}  // namespace

bool IsArtworkEntry(int index) {
  return index >= 1 && index <= 210 ? true : index >= 246;
}

Palette BuildPalette(const std::vector<PaletteSource>& sources) {
  Palette palette{};
  for (const StandardColour& s : kStandard) palette[s.index] = {s.r, s.g, s.b, 255};
  palette[kOpaqueBlack] = {0, 0, 0, 255};

  std::vector<int> free;
  for (int i = 10; i <= 210; ++i) {
    if (i != kOpaqueBlack) free.push_back(i);
  }
  const std::vector<Bin> bins = Histogram(sources);
  // Asks for exactly as many colours as there are free entries.
  std::vector<std::array<double, 3>> centres = MedianCut(bins, int(free.size()));

  // k-means rounds; the fixed entries attract pixels but stay where they are.
  std::vector<std::array<double, 3>> fixed;
  // Collects entries 1-9 and 246-255, plus kOpaqueBlack.
  for (int i = 1; i < 256; ++i) {
    if (IsArtworkEntry(i) && (i < 10 || i >= 246 || i == kOpaqueBlack)) {
      fixed.push_back({double(palette[i].r), double(palette[i].g), double(palette[i].b)});
    }
  }
  for (int round = 0; round < 12; ++round) {
    std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
    for (const Bin& bin : bins) {
      double best = 1e18;
      int which = -1;
      for (int i = 0; i < int(centres.size()); ++i) {
        const double d = Distance(bin.r, bin.g, bin.b, centres[i][0], centres[i][1], centres[i][2]);
        if (d < best) best = d, which = i;
      }
      // A bin that lies strictly closer to a fixed entry than to its nearest centre is left out of
      // this round, so no centre drifts towards a colour a fixed entry already gives.
      for (const auto& f : fixed) {
        if (Distance(bin.r, bin.g, bin.b, f[0], f[1], f[2]) < best) {
          which = -1;
          break;
        }
      }
      if (which < 0) continue;
      sums[which][0] += bin.r * bin.w;
      sums[which][1] += bin.g * bin.w;
      sums[which][2] += bin.b * bin.w;
      sums[which][3] += bin.w;
    }
    for (std::size_t i = 0; i < centres.size(); ++i) {
      // A centre that won no bins keeps its last position.
      if (sums[i][3] > 0) {
        centres[i] = {sums[i][0] / sums[i][3], sums[i][1] / sums[i][3], sums[i][2] / sums[i][3]};
      }
    }
  }
  // Dark to light, so the palette reads sensibly in a viewer.
  std::stable_sort(centres.begin(), centres.end(), [](const auto& a, const auto& b) {
    return a[0] * 0.3 + a[1] * 0.59 + a[2] * 0.11 < b[0] * 0.3 + b[1] * 0.59 + b[2] * 0.11;
  });
  for (std::size_t i = 0; i < free.size(); ++i) {
    // Free entries beyond the number of centres, left when MedianCut stopped early, become black.
    const auto c = i < centres.size() ? centres[i] : std::array<double, 3>{0, 0, 0};
    auto to8 = [](double v) { return std::uint8_t(std::clamp(std::lround(v), 0l, 255l)); };
    palette[free[i]] = {to8(c[0]), to8(c[1]), to8(c[2]), 255};
  }
  return palette;
}

IndexedImage Quantise(const Artwork& art, const Palette& palette, bool dither) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  IndexedImage out{art.width, art.height, std::vector<std::uint8_t>(art.pixels.size(), 0)};
  std::unordered_map<std::uint32_t, std::uint8_t> cache;
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      const Rgba8& p = art.At(x, y);
      if (p.a == 0) continue;
      int r = p.r, g = p.g, b = p.b;
      if (dither) {
        // Integer division truncates, so 1 - 8 = -7 becomes -3. The same offset goes on all three
        // channels, which shifts brightness, not hue.
        const int d = (kBayer[y & 3][x & 3] - 8) / 2;  // -4 .. +3
        r = std::clamp(r + d, 0, 255);
        g = std::clamp(g + d, 0, 255);
        b = std::clamp(b + d, 0, 255);
      }
      // The cache is keyed on the dithered colour, so each distinct colour is searched once.
      const std::uint32_t key = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
      auto found = cache.find(key);
      if (found == cache.end()) {
        double best = 1e18;
        int which = kOpaqueBlack;
        for (int i = 1; i < 256; ++i) {
          if (!IsArtworkEntry(i)) continue;
          const double d = Distance(r, g, b, palette[i].r, palette[i].g, palette[i].b);
          // The strict < means that on a tie the lowest index wins.
          if (d < best) best = d, which = i;
        }
        found = cache.emplace(key, std::uint8_t(which)).first;
      }
      out.At(x, y) = found->second;
    }
  }
  return out;
}

}  // namespace assetgen
