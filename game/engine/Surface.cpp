/*
 * Draws on 8-bit palette surfaces: clipped and unclipped image copies, fills, the difference of
 * two pictures, and nearest-colour lookup. Draw and DrawPart both come down to CopyRow for each
 * row. CopyRow either copies bytes outright or, with transparency, keeps the target wherever the
 * source is index 0. Draw clips silently, while DrawPart throws EngineError for any rectangle out
 * of range.
 */
#include "Surface.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Copies width pixels; with transparency, index 0 leaves the target as it is.
void CopyRow(std::uint8_t* to, const std::uint8_t* from, int width, bool transparent) {
  if (!transparent) {
    std::memcpy(to, from, std::size_t(width));
    return;
  }
  // Eight pixels at a time: a byte mask of the non-zero source pixels selects source or target.
  // Frames draw hundreds of transparent sprites, so this loop is the hot path of a frame.
  constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    std::uint64_t source;
    std::memcpy(&source, from + i, 8);
    // Eight transparent pixels leave the target as it is, so no read or write is needed.
    if (source == 0) continue;
    // Sets the high bit of each byte that is non-zero. Adding 0x7F to a byte's low seven bits
    // carries into bit 7 when they are non-zero, and OR-ing in the source catches bytes whose only
    // set bit is bit 7. The sum is at most 0xFE, so no carry crosses into the next byte. For
    // example, 0x05 becomes 0x84, which keeps 0x80; 0x00 becomes 0x7F, which keeps 0.
    const std::uint64_t nonZeroHigh = (((source & Low7) + Low7) | source) & ~Low7;
    // Shifting moves each 0x80 to 0x01, and multiplying by 0xFF widens it to 0xFF, giving a
    // whole-byte select mask.
    const std::uint64_t mask = (nonZeroHigh >> 7) * 0xFF;
    std::uint64_t target;
    std::memcpy(&target, to + i, 8);
    target = (source & mask) | (target & ~mask);
    std::memcpy(to + i, &target, 8);
  }
  // Any remaining pixels, fewer than eight, are handled one at a time.
  for (; i < width; ++i) {
    if (from[i] != TransparentIndex) to[i] = from[i];
  }
}

}  // namespace

void Draw(Surface& target, int x, int y, const Surface& image, bool transparent) {
  // Work in 64 bits so positions far outside the surface cannot overflow.
  const long long left = std::max<long long>(x, 0);
  const long long top = std::max<long long>(y, 0);
  const long long right =
      std::min<long long>(static_cast<long long>(x) + image.Width(), target.Width());
  const long long bottom =
      std::min<long long>(static_cast<long long>(y) + image.Height(), target.Height());
  // An image wholly off the target, or of zero size, draws nothing.
  if (left >= right || top >= bottom) return;
  const int width = int(right - left);
  const int sourceX = int(left - x);
  for (long long row = top; row < bottom; ++row) {
    CopyRow(target.Row(int(row)) + left, image.Row(int(row - y)) + sourceX, width, transparent);
  }
}

void DrawPart(Surface& target, int x, int y, const Rect& part, const Surface& image,
              bool transparent) {
  const long long width = static_cast<long long>(part.right) - part.left;
  const long long height = static_cast<long long>(part.bottom) - part.top;
  // A zero-sized part passes these checks and draws nothing. Since width is 64-bit, x + width
  // below cannot overflow.
  if (width < 0 || height < 0 || part.left < 0 || part.top < 0 || part.right > image.Width() ||
      part.bottom > image.Height()) {
    throw EngineError("DrawPart: source rectangle outside the image");
  }
  if (x < 0 || y < 0 || x + width > target.Width() || y + height > target.Height()) {
    throw EngineError("DrawPart: target rectangle outside the surface");
  }
  for (int row = 0; row < height; ++row) {
    CopyRow(target.Row(y + row) + x, image.Row(part.top + row) + part.left, int(width),
            transparent);
  }
}

Surface PixelsThatDiffer(const Surface& image, const Surface& base) {
  if (image.Width() != base.Width() || image.Height() != base.Height()) {
    throw EngineError("PixelsThatDiffer: the pictures differ in size");
  }
  // Every pixel starts transparent, and only the differing pixels are written.
  Surface out(image.Width(), image.Height(), TransparentIndex);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      if (image.At(x, y) != base.At(x, y)) out.At(x, y) = image.At(x, y);
    }
  }
  return out;
}

void Fill(Surface& target, std::uint8_t colour) {
  FillRect(target, Rect{0, 0, target.Width(), target.Height()}, colour);
}

void FillRect(Surface& target, const Rect& rect, std::uint8_t colour) {
  const int left = std::max(rect.left, 0);
  const int top = std::max(rect.top, 0);
  const int right = std::min(rect.right, target.Width());
  const int bottom = std::min(rect.bottom, target.Height());
  // An empty row range needs no test, because the loop below then runs zero times.
  if (left >= right) return;
  for (int row = top; row < bottom; ++row) {
    std::memset(target.Row(row) + left, colour, std::size_t(right - left));
  }
}

std::uint8_t NearestColour(const Palette& palette, Rgb colour) {
  int best = 0;
  // -1 marks "no candidate yet". The strict comparison keeps the lowest index on a tie, and an
  // exact match ends the search early.
  long bestDistance = -1;
  for (int i = 0; i < int(palette.size()); ++i) {
    const long dr = long(palette[i].r) - colour.r;
    const long dg = long(palette[i].g) - colour.g;
    const long db = long(palette[i].b) - colour.b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return std::uint8_t(best);
}

}  // namespace engine
