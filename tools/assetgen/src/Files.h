#pragma once
// Writing the generated files: 8-bit BMP with the catalogue palette and mono PCM WAV.
#include <cstdint>
#include <string>
#include <vector>

#include "Palette.h"

namespace assetgen {

// Uncompressed 8-bit BMP, BITMAPINFOHEADER, 256-entry palette, bottom-up rows.
void WriteBmp8(const std::string& path, const IndexedImage& image, const Palette& palette);

// Mono PCM: 8-bit samples are unsigned, 16-bit signed little-endian. data holds the exact bytes of
// the data chunk; an odd length gets the pad byte RIFF requires after the chunk.
void WriteWav(const std::string& path, int sampleRate, int bitsPerSample,
              const std::vector<std::uint8_t>& data);

void MakeDirectories(const std::string& path);

}  // namespace assetgen
