/*
 * Writes 8-bit BMP and mono PCM WAV files and creates directories. Each file is first assembled in
 * memory with little-endian helpers and then written in one go. WriteAll truncates any existing
 * file and throws std::runtime_error if the stream fails.
 */
#include "Files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace assetgen {
namespace {

// Only the low 16 bits are stored, low byte first; Put32 relies on this by passing each half in
// turn.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteBmp8(const std::string& path, const IndexedImage& image, const Palette& palette) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 55 gives a stride of 56, and 912
  // stays 912.
  const std::uint32_t stride = (std::uint32_t(image.width) + 3) & ~3u;
  const std::uint32_t pixelBytes = stride * std::uint32_t(image.height);
  // The 14-byte file header, the 40-byte info header and 256 four-byte palette entries give 1078
  // bytes before the pixels.
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  std::vector<std::uint8_t> out;
  out.reserve(offset + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixelBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, std::uint32_t(image.width));
  Put32(out, std::uint32_t(image.height));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // BI_RGB
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  // 256 colours are declared, and the loop writes one entry per palette colour, so the palette
  // must have 256 entries for the pixel offset to hold.
  Put32(out, 256);
  Put32(out, 0);
  for (const Rgba8& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  // A positive height means bottom-up, so the image's last row is written first.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) out.push_back(image.At(x, y));
    for (std::uint32_t x = std::uint32_t(image.width); x < stride; ++x) out.push_back(0);
  }
  WriteAll(path, out);
}

void WriteWav(const std::string& path, int sampleRate, int bitsPerSample,
              const std::vector<std::uint8_t>& data) {
  const std::uint32_t size = std::uint32_t(data.size());
  // RIFF chunks are padded to an even length; the pad byte counts in the RIFF size but not in the
  // data chunk's size.
  const std::uint32_t pad = size & 1;
  // Bytes per mono frame: 2 at 16 bits and 1 at 8 bits, so 22050 Hz at 16 bits gives a byte rate
  // of 44100.
  const std::uint32_t blockAlign = std::uint32_t(bitsPerSample / 8);
  std::vector<std::uint8_t> out;
  out.reserve(44 + size + pad);
  PutTag(out, "RIFF");
  // 36 is 4 bytes of "WAVE", 24 of fmt chunk and 8 of data chunk header.
  Put32(out, 36 + size + pad);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, std::uint32_t(sampleRate));
  Put32(out, std::uint32_t(sampleRate) * blockAlign);
  Put16(out, blockAlign);
  Put16(out, std::uint32_t(bitsPerSample));
  PutTag(out, "data");
  Put32(out, size);
  out.insert(out.end(), data.begin(), data.end());
  if (pad) out.push_back(0);
  WriteAll(path, out);
}

void MakeDirectories(const std::string& path) {
  // Creates any missing parent directories and does nothing when the path already exists;
  // std::filesystem throws filesystem_error if it cannot create one.
  std::filesystem::create_directories(path);
}

}  // namespace assetgen
