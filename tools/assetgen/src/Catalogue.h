#pragma once
// The indexes, names and sizes the game's image and sound libraries are addressed by.
#include <string>
#include <vector>

namespace assetgen {

struct ImageEntry {
  int index;
  std::string name;
  int width, height;
};

struct SoundEntry {
  int index;
  std::string name;
  int sampleRate;
  int bitsPerSample;
  int dataBytes;
};

const std::vector<ImageEntry>& ImageTable();  // 41 entries; 36 and 37 are free
const std::vector<SoundEntry>& SoundTable();  // 12 entries

std::string ImageFileName(const ImageEntry& e);  // "NN-Name.bmp"
std::string SoundFileName(const SoundEntry& e);  // "NN-Name.wav"

}  // namespace assetgen
