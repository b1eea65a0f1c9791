#pragma once
// The indexes, names and sizes the game's image and sound libraries are addressed by: the game's
// own catalogue (game/CatalogueTable.h).
#include <span>

#include "CatalogueTable.h"

namespace assetgen {

using catalogue::ImageEntry;
using catalogue::SoundEntry;

inline std::span<const ImageEntry> ImageTable() {
  return catalogue::Images;
}
inline std::span<const SoundEntry> SoundTable() {
  return catalogue::Sounds;
}

using catalogue::ImageFileName;  // "NN-Name.bmp"
using catalogue::SoundFileName;  // "NN-Name.wav"

}  // namespace assetgen
