// 8-bit uncompressed Windows bitmaps, read and written by hand so the core needs no SDL.
#include <cstring>
#include <fstream>

#include "FileBytes.h"
#include "Surface.h"

namespace engine {

namespace {

// Bitmap fields are little-endian, so the lowest byte goes first.
void Put32(std::vector<std::uint8_t>& d, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& d, std::uint16_t v) {
  d.push_back(std::uint8_t(v));
  d.push_back(std::uint8_t(v >> 8));
}

// Every failure to parse names the file and gives the reason in one EngineError.
[[noreturn]] void Fail(const std::string& path, const char* why) {
  throw EngineError("the image file " + path + " is damaged: " + why);
}

// BITMAPFILEHEADER size; the info header starts right after it.
constexpr std::size_t FileHeaderSize = 14;

}  // namespace

Surface LoadBmp(const std::string& path, Palette* palette) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) throw EngineError("cannot open the image file " + path);
  const std::vector<std::uint8_t>& d = *bytes;
  // At least 54 bytes: the file header plus the smallest info header that is read.
  if (d.size() < FileHeaderSize + 40 || d[0] != 'B' || d[1] != 'M') Fail(path, "not a bitmap");
  const std::uint32_t pixelOffset = U32(d, 10);
  const std::uint32_t infoSize = U32(d, 14);
  // The 40-byte header and its later, longer versions share the fields read here.
  if (infoSize < 40 || FileHeaderSize + infoSize > d.size()) Fail(path, "unsupported header");
  const std::int32_t width = std::int32_t(U32(d, 18));
  const std::int32_t rawHeight = std::int32_t(U32(d, 22));
  const std::uint16_t bitCount = U16(d, 28);
  const std::uint32_t compression = U32(d, 30);
  std::uint32_t coloursUsed = U32(d, 46);
  if (bitCount != 8) Fail(path, "not 8 bits per pixel");
  if (compression != 0) Fail(path, "compressed");
  // A negative height marks rows stored top first; the limits keep the size arithmetic below
  // within range.
  if (width <= 0 || rawHeight == 0 || width > 65536 || rawHeight > 65536 || rawHeight < -65536) {
    Fail(path, "bad size");
  }
  // Zero colours used means the full 256-entry table.
  if (coloursUsed == 0) coloursUsed = 256;
  if (coloursUsed > 256) Fail(path, "bad colour count");
  const std::size_t paletteAt = FileHeaderSize + infoSize;
  // Each palette entry takes four bytes, stored blue, green, red, then one unused byte.
  if (paletteAt + 4 * std::size_t(coloursUsed) > d.size()) Fail(path, "truncated palette");
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;
  // Rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
  const std::size_t stride = (std::size_t(width) + 3) & ~std::size_t(3);
  // Testing the offset first keeps the subtraction from wrapping below zero.
  if (pixelOffset > d.size() || d.size() - pixelOffset < stride * std::size_t(height)) {
    Fail(path, "truncated pixels");
  }
  if (palette) {
    // Entries past the colours used come out black.
    palette->fill(Rgb{});
    for (std::uint32_t i = 0; i < coloursUsed; ++i) {
      const std::size_t at = paletteAt + 4 * i;
      (*palette)[i] = Rgb{d[at + 2], d[at + 1], d[at]};
    }
  }
  Surface surface(width, height);
  for (int row = 0; row < height; ++row) {
    // Bottom-up files keep the picture's last row first, so row 0 reads the file's last row.
    const int fileRow = topDown ? row : height - 1 - row;
    std::memcpy(surface.Row(row), d.data() + pixelOffset + stride * std::size_t(fileRow),
                std::size_t(width));
  }
  return surface;
}

// The file is always written bottom-up with a 40-byte header and a 256-entry table, so the pixels
// start at 14 + 40 + 1024 = 1078.
void SaveBmp(const std::string& path, const Surface& surface, const Palette& palette) {
  const std::size_t stride = (std::size_t(surface.Width()) + 3) & ~std::size_t(3);
  const std::uint32_t pixelOffset = FileHeaderSize + 40 + 4 * 256;
  const std::uint32_t imageSize = std::uint32_t(stride * std::size_t(surface.Height()));
  std::vector<std::uint8_t> d;
  d.reserve(pixelOffset + imageSize);
  d.push_back('B');
  d.push_back('M');
  // Total file size, followed by the reserved word.
  Put32(d, pixelOffset + imageSize);
  Put32(d, 0);
  Put32(d, pixelOffset);
  Put32(d, 40);
  Put32(d, std::uint32_t(surface.Width()));
  Put32(d, std::uint32_t(surface.Height()));
  Put16(d, 1);
  Put16(d, 8);
  Put32(d, 0);  // uncompressed
  Put32(d, imageSize);
  Put32(d, 2835);  // 72 dpi
  Put32(d, 2835);
  // Colours used 256, then important colours 0, meaning all.
  Put32(d, 256);
  Put32(d, 0);
  for (const Rgb& c : palette) {
    d.insert(d.end(), {c.b, c.g, c.r, 0});
  }
  for (int row = surface.Height() - 1; row >= 0; --row) {
    const std::uint8_t* pixels = surface.Row(row);
    d.insert(d.end(), pixels, pixels + surface.Width());
    // Zero padding up to the stride.
    d.insert(d.end(), stride - std::size_t(surface.Width()), 0);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
  out.close();
  // The stream state is checked after close, so a failed open, write or flush all end up here.
  if (!out) throw EngineError("Cannot write bitmap file " + path);
}

}  // namespace engine
