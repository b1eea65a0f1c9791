#pragma once
// Small images, sounds and asset folders made on the fly for engine tests.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "CatalogueTable.h"
#include "engine/Engine.h"

namespace enginetest {

// A fresh, empty folder under the system's temporary folder, removed by the destructor.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("kraklin-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Every entry a different colour: entry i is (i, 255 - i, i * 7 mod 256).
inline engine::Palette DistinctPalette() {
  engine::Palette palette;
  for (int i = 0; i < 256; ++i) {
    palette[i] = engine::Rgb{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
  }
  return palette;
}

// A width x height image whose pixel (x, y) is (x + 1 + 16 * y) mod 256.
inline engine::Surface CountingImage(int width, int height) {
  engine::Surface image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.At(x, y) = std::uint8_t((x + 1 + 16 * y) % 256);
  }
  return image;
}

// A mono PCM WAV file with dataBytes bytes of silence.
inline void WriteWav(const std::string& path, std::uint32_t rate, std::uint16_t bits,
                     std::uint32_t dataBytes) {
  std::ofstream out(path, std::ios::binary);
  const auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char(v >> (8 * i)));
  };
  const auto put16 = [&](std::uint16_t v) {
    out.put(char(v));
    out.put(char(v >> 8));
  };
  const std::uint16_t blockAlign = bits / 8;
  out << "RIFF";
  put32(36 + dataBytes + (dataBytes & 1));
  out << "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * blockAlign);
  put16(blockAlign);
  put16(bits);
  out << "data";
  put32(dataBytes);
  const std::string silence(dataBytes + (dataBytes & 1), bits == 8 ? char(0x80) : char(0));
  out << silence;
}

// A complete assets folder under the game catalogue's file names (load it with GameCatalogue()):
// every image 4 x 3 with every pixel its index, in the given palette, and sound n of 22050 Hz,
// 8 bit, (n + 1) * 2205 bytes, that is (n + 1) tenths of a second.
inline void WriteCatalogue(const std::filesystem::path& folder, const engine::Palette& palette) {
  std::filesystem::create_directories(folder / "images");
  std::filesystem::create_directories(folder / "sounds");
  for (const catalogue::ImageEntry& entry : catalogue::Images) {
    engine::SaveBmp((folder / "images" / catalogue::ImageFileName(entry)).string(),
                    engine::Surface(4, 3, std::uint8_t(entry.index)), palette);
  }
  for (const catalogue::SoundEntry& entry : catalogue::Sounds) {
    WriteWav((folder / "sounds" / catalogue::SoundFileName(entry)).string(), 22050, 8,
             std::uint32_t(entry.index + 1) * 2205);
  }
}

}  // namespace enginetest
