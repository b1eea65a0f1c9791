#include "TestCatalogue.h"

#include "CatalogueTable.h"
#include "engine/Wav.h"

void InstallTestCatalogue(engine::Engine& engine) {
  for (const catalogue::ImageEntry& entry : catalogue::Images) {
    engine::Surface image(entry.width, entry.height, TestImageColour(entry.index));
    if (entry.index == 35) {
      // Only the glyph cells are drawn: 20 x 30 at x = 2 + 24 k.
      for (int y = 0; y < entry.height; ++y) {
        for (int x = 0; x < entry.width; ++x) {
          const bool inCell = y < 30 && (x % 24) >= 2 && (x % 24) < 22;
          if (!inCell) image.At(x, y) = 0;
        }
      }
    }
    engine.SetImage(entry.index, std::move(image));
  }
  for (const catalogue::SoundEntry& entry : catalogue::Sounds) {
    // The same length the engine computes from a real file of this format.
    const engine::WavInfo format{entry.rate, 1, entry.bits, entry.dataBytes};
    engine.SetSoundLength(entry.index, format.LengthMs());
  }
}
