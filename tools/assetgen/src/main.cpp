// assetgen: writes the game's image and sound libraries, the editor's pictures and the contact
// sheet. Usage: assetgen <repository root>. The output depends on nothing but this program, the
// DejaVu Sans Bold font file and the Cairo version, so running it twice gives the same files.
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "Catalogue.h"
#include "ContactSheet.h"
#include "Creature.h"
#include "DesktopIcons.h"
#include "Files.h"
#include "Glyphs.h"
#include "Icons.h"
#include "Palette.h"
#include "Slots.h"
#include "Sounds.h"
#include "StartWindowArt.h"
#include "Title.h"

using namespace assetgen;

namespace {

// The drawn pictures; the copies of the digit 0 on black (20, 21, 29-32) are made after
// quantisation so that they match image 10 pixel for pixel.
std::map<int, Artwork> DrawImages() {
  std::map<int, Artwork> art;
  art[0] = MenuPicture(0);
  art[1] = MenuPicture(1);
  art[2] = MenuPicture(-1);
  art[3] = MenuPicture(2);
  art[4] = SlotPicture(SlotStyle::Plain);
  art[5] = CreaturePicture(RedCreature());
  art[6] = CreaturePicture(PurpleCreature());
  art[7] = SlotPicture(SlotStyle::Outlined);
  art[8] = SlotPicture(SlotStyle::Filled);
  art[9] = PointerPicture();
  for (const ImageEntry& e : ImageTable()) {
    if (e.index >= 10 && e.index <= 19)
      art[e.index] = DigitPicture(e.index - 10, e.width, e.height);
  }
  art[22] = CreaturePicture(BlueCreature());
  art[23] = MiniCreaturePicture(RedCreature());
  art[24] = MiniCreaturePicture(PurpleCreature());
  art[25] = MiniCreaturePicture(BlueCreature());
  art[26] = MiniSlotPicture();
  art[27] = HumanIconPicture();
  art[28] = ComputerIconPicture();
  art[33] = OptionsArrowPicture();
  art[34] = LevelPanelPicture();
  art[35] = FontStripPicture();
  art[38] = ScorePanelPicture(RedCreature(), false);
  art[39] = ScorePanelPicture(PurpleCreature(), true);
  art[40] = ScorePanelPicture(BlueCreature(), false);
  art[41] = SlotPicture(SlotStyle::Bright);
  art[42] = TitlePicture();
  return art;
}

// The MARKS pictures (the catalogue's 50-55): drawn like their plain pictures with the player's
// mark. They take the palette as it is and have no say in it, so the specified pictures stay the
// same whether these exist or not.
std::map<int, Artwork> DrawMarkedImages() {
  std::map<int, Artwork> art;
  art[50] = CreaturePicture(PurpleCreature(), 2);
  art[51] = CreaturePicture(BlueCreature(), 3);
  art[52] = MiniCreaturePicture(PurpleCreature(), 2);
  art[53] = MiniCreaturePicture(BlueCreature(), 3);
  art[54] = ScorePanelPicture(PurpleCreature(), true, 2);
  art[55] = ScorePanelPicture(BlueCreature(), false, 3);
  return art;
}

// How much of the palette each picture may claim: what is large on screen or seen often gets more.
double PaletteWeight(int index) {
  if (index == 42) return 10;
  if (index <= 3) return 3;
  if (index == 5 || index == 6 || index == 22) return 4;
  if (index == 4 || index == 41 || index == 7 || index == 8) return 2;
  if (index >= 38 && index <= 40) return 3;
  if (index == 35) return 2;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <repository root> [preview folder]\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  try {
    std::map<int, Artwork> art = DrawImages();

    std::map<std::string, Artwork> editorArt = {
        {"case.bmp", EditorSlotPicture()},
        {"blob_red.bmp", EditorCreaturePicture(RedCreature())},
        {"blob_purple.bmp", EditorCreaturePicture(PurpleCreature())},
        {"blob_blue.bmp", EditorCreaturePicture(BlueCreature())},
        {"minicase.bmp", MiniSlotPicture()},
    };
    // The editor's creatures with their marks, shown when the game's MARKS setting is on.
    const std::map<std::string, Artwork> editorMarkedArt = {
        {"blob_purple_marked.bmp", EditorCreaturePicture(PurpleCreature(), 2)},
        {"blob_blue_marked.bmp", EditorCreaturePicture(BlueCreature(), 3)},
    };

    std::vector<PaletteSource> sources;
    for (auto& [index, a] : art) sources.push_back({&a, PaletteWeight(index)});
    for (auto& [name, a] : editorArt) sources.push_back({&a, 0.5});
    const Palette palette = BuildPalette(sources);

    std::map<int, IndexedImage> images;
    for (auto& [index, a] : art) images[index] = Quantise(a, palette, index == 42);
    for (auto& [index, a] : DrawMarkedImages()) images[index] = Quantise(a, palette);
    for (int copy : {20, 21, 29, 30, 31, 32}) {
      IndexedImage zero = images.at(10);
      for (std::uint8_t& p : zero.pixels) {
        if (p == kTransparent) p = kOpaqueBlack;
      }
      images[copy] = zero;
    }

    MakeDirectories(root + "/game/assets/images");
    MakeDirectories(root + "/game/assets/sounds");
    MakeDirectories(root + "/editor");
    MakeDirectories(root + "/docs");
    for (const ImageEntry& e : ImageTable()) {
      const IndexedImage& image = images.at(e.index);
      if (image.width != e.width || image.height != e.height) {
        throw std::runtime_error("image " + std::to_string(e.index) + " has the wrong size");
      }
      WriteBmp8(root + "/game/assets/images/" + ImageFileName(e), image, palette);
    }
    for (auto& [name, a] : editorArt) {
      WriteBmp8(root + "/editor/" + name, Quantise(a, palette), palette);
    }
    for (auto& [name, a] : editorMarkedArt) {
      WriteBmp8(root + "/editor/" + name, Quantise(a, palette), palette);
    }

    std::vector<SheetSound> sheetSounds;
    for (const SoundEntry& e : SoundTable()) {
      const std::vector<std::uint8_t> data = SynthesiseSound(e);
      if (data.size() != e.dataBytes) {
        throw std::runtime_error("sound " + std::to_string(e.index) + " has the wrong length");
      }
      WriteWav(root + "/game/assets/sounds/" + SoundFileName(e), e.rate, e.bits, data);
      sheetSounds.push_back({e, double(e.dataBytes) / (e.bits / 8) / double(e.rate)});
    }
    // The start window's pictures take the catalogue's colours without changing its palette.
    MakeDirectories(root + "/game/dialogs");
    const IndexedImage startTitle = Quantise(StartTitlePicture(), palette);
    const IndexedImage startLogo = Quantise(StartLogoPicture(), palette);
    WriteTransparentPng(root + "/game/dialogs/StartTitle.png", startTitle, palette);
    WriteTransparentPng(root + "/game/dialogs/StartLogo.png", startLogo, palette);
    WriteContactSheet(
        root + "/docs/catalogue.png", images, palette, sheetSounds,
        {{"start window: title  317x138", startTitle}, {"start window: logo  197x57", startLogo}});
    // The application menu's icons; the names are the programs' application ids.
    WriteDesktopIcons(root + "/desktop/icons", "com.dravelon.Kraklin",
                      "com.dravelon.Kraklin.Editor");
    if (argc == 3) {
      // Enlarged single pictures and a board scene, for the artist's eye only.
      const std::string folder = argv[2];
      MakeDirectories(folder);
      for (const ImageEntry& e : ImageTable()) {
        const IndexedImage& image = images.at(e.index);
        const int zoom = image.width >= 320 ? 2 : image.width >= 100 ? 4 : 8;
        WritePreview(folder + "/" + std::to_string(e.index) + ".png", image, palette, zoom);
      }
      WritePreview(folder + "/scene.png", BoardScene(images), palette, 2);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "assetgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
