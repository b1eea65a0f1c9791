#pragma once
// docs/catalogue.png: every catalogue image with its index and name (small ones enlarged), a
// board scene composed the way the game draws it, the palette and the sound list.
#include <map>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Palette.h"

namespace assetgen {

// A picture shown outside the catalogue (the start window's), with its caption.
struct SheetPicture {
  std::string caption;
  IndexedImage image;
};

struct SheetSound {
  SoundEntry entry;
  double seconds;
};

void WriteContactSheet(const std::string& path, const std::map<int, IndexedImage>& images,
                       const Palette& palette, const std::vector<SheetSound>& sounds,
                       const std::vector<SheetPicture>& others);

// A frame of play assembled from the images with the game's own placement rules; with `marked`,
// as the MARKS setting shows it.
IndexedImage BoardScene(const std::map<int, IndexedImage>& images, bool marked = false);

// A palette picture as a PNG with an alpha channel: index 0 fully transparent, the rest opaque.
void WriteTransparentPng(const std::string& path, const IndexedImage& image,
                         const Palette& palette);

// One picture, enlarged, on a grey background: for looking at the art while drawing it.
void WritePreview(const std::string& path, const IndexedImage& image, const Palette& palette,
                  int zoom);

}  // namespace assetgen
