/*
 * Simulates how colours look under several colour-vision conditions and measures how different two
 * pictures look under one of them. Simulate decodes sRGB bytes to linear light, then applies
 * either luminance weights or a per-condition 3x3 matrix, and encodes the result back to bytes.
 * ToLab maps a colour into CIELAB relative to a D65 white, so DeltaE is a plain Euclidean distance
 * there. Compare runs both pictures through Simulate and ToLab, then checks each present pixel
 * against the other picture's pixels in a square neighbourhood; DifferingShare and DifferingPixels
 * report the resulting counts in two ways.
 */
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

namespace colourvision {
namespace {

using Matrix = double[3][3];

// Machado et al. 2009, severity 1.0, for linear RGB.
constexpr Matrix Protan = {{0.152286, 1.052583, -0.204868},
                           {0.114503, 0.786281, 0.099216},
                           {-0.003882, -0.048116, 1.051998}};
constexpr Matrix Deutan = {{0.367322, 0.860646, -0.227968},
                           {0.280085, 0.672501, 0.047413},
                           {-0.011820, 0.042940, 0.968881}};
constexpr Matrix Tritan = {{1.255528, -0.076749, -0.178779},
                           {-0.078411, 0.930809, 0.147602},
                           {0.004733, 0.691367, 0.303900}};

// sRGB decoding is linear below 0.04045 and a 2.4 power above it; for example 128 gives 0.502,
// which maps to about 0.216.
double ToLinear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Clamping comes first because matrix output with negative coefficients can fall outside 0..1.
std::uint8_t ToByte(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(s * 255));
}

// CIELAB's f is a cube root above (6/29)^3, about 0.008856, and a linear segment below it, which
// meets the cube root at that point.
double LabF(double t) {
  constexpr double d = 6.0 / 29.0;
  return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

}  // namespace

const char* Name(Vision vision) {
  switch (vision) {
    case Vision::Normal:
      return "normal";
    case Vision::Greyscale:
      return "greyscale";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
  }
  return "";
}

Rgb8 Simulate(Vision vision, Rgb8 colour) {
  const double rgb[3] = {ToLinear(colour.r), ToLinear(colour.g), ToLinear(colour.b)};
  // Only the three matrix cases set this; Normal and Greyscale return before it is read.
  const Matrix* m = nullptr;
  switch (vision) {
    case Vision::Normal:
      return colour;
    case Vision::Greyscale: {
      // Rec. 709 luminance weights are applied to linear values, not to the bytes.
      const std::uint8_t y = ToByte(0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]);
      return {y, y, y};
    }
    case Vision::Protanopia:
      m = &Protan;
      break;
    case Vision::Deuteranopia:
      m = &Deutan;
      break;
    case Vision::Tritanopia:
      m = &Tritan;
      break;
  }
  double out[3];
  for (int i = 0; i < 3; ++i) {
    out[i] = (*m)[i][0] * rgb[0] + (*m)[i][1] * rgb[1] + (*m)[i][2] * rgb[2];
  }
  return {ToByte(out[0]), ToByte(out[1]), ToByte(out[2])};
}

Lab ToLab(Rgb8 colour) {
  const double r = ToLinear(colour.r), g = ToLinear(colour.g), b = ToLinear(colour.b);
  // Dividing x and z by the D65 white makes white (255, 255, 255) give x = y = z of about 1, hence
  // L = 100 and a = b of about 0.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE(Lab x, Lab y) {
  return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) +
                   (x.b - y.b) * (x.b - y.b));
}

// Each pixel takes the value from the opposite column of its row; with width 4, x = 0 takes column
// 3.
Picture Mirrored(const Picture& picture) {
  Picture m = picture;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      m.pixels[std::size_t(y) * m.width + x] = picture.At(picture.width - 1 - x, y);
    }
  }
  return m;
}

namespace {

struct Counts {
  int compared = 0, differing = 0;
};

// reach is a square radius, so reach 1 checks a 3x3 block around each pixel; both pictures are
// indexed using first's width and height.
Counts Compare(const Picture& first, const Picture& second, Vision vision, double threshold,
               int reach) {
  auto seen = [vision](const Picture& p) {
    std::vector<std::optional<Lab>> lab(p.pixels.size());
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
      if (p.pixels[i]) lab[i] = ToLab(Simulate(vision, *p.pixels[i]));
    }
    return lab;
  };
  // Each pixel is converted once up front rather than once per neighbour visit.
  const auto a = seen(first), b = seen(second);
  const int w = first.width, h = first.height;
  int compared = 0, differing = 0;
  auto count = [&](const std::vector<std::optional<Lab>>& self,
                   const std::vector<std::optional<Lab>>& other) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const auto& p = self[std::size_t(y) * w + x];
        if (!p) continue;
        bool anyInReach = false, anyAlike = false;
        for (int dy = -reach; dy <= reach; ++dy) {
          for (int dx = -reach; dx <= reach; ++dx) {
            const int ox = x + dx, oy = y + dy;
            if (ox < 0 || oy < 0 || ox >= w || oy >= h) continue;
            const auto& q = other[std::size_t(oy) * w + ox];
            if (!q) continue;
            anyInReach = true;
            anyAlike = anyAlike || DeltaE(*p, *q) < threshold;
          }
        }
        // A pixel with no present pixel of the other picture within reach is counted neither as
        // compared nor as differing.
        if (!anyInReach) continue;
        ++compared;
        differing += !anyAlike;
      }
    }
  };
  // Counting runs in both directions, so compared can reach twice the number of present pixels.
  count(a, b);
  count(b, a);
  return {compared, differing};
}

}  // namespace

double DifferingShare(const Picture& first, const Picture& second, Vision vision, double threshold,
                      int reach) {
  const Counts c = Compare(first, second, vision, threshold, reach);
  // When nothing could be compared the share is 0 rather than a division by zero.
  return c.compared == 0 ? 0.0 : double(c.differing) / c.compared;
}

double DifferingPixels(const Picture& first, const Picture& second, Vision vision, double threshold,
                       int reach) {
  // Halved because each direction counts a mismatch; one pixel that differs from the pixel at the
  // same spot, with no other near match, scores 1 from each side, giving 2 / 2 = 1.
  return Compare(first, second, vision, threshold, reach).differing / 2.0;
}

}  // namespace colourvision
