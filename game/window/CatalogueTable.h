#pragma once
// The game's catalogue of images and sounds, described once: the game hands it to the engine
// (GameCatalogue), the tests check the committed files against it, and tools/assetgen draws and
// synthesises it. Constant data in a header, so the generator uses it without linking the game.
//
// Image n is the file images/NN-name.bmp, sound n is sounds/NN-name.wav (NN two digits).
#include <cstdint>
#include <string>

namespace catalogue {

enum class Background { Transparent, Opaque, OpaqueBlack };

struct ImageEntry {
  int index;
  const char* name;
  int width, height;
  Background background;
};

// A mono PCM sound and how it is mixed: pan and volume in hundredths of a decibel (pan -1000
// lowers the right channel by 10 dB, volume 0 is full level).
struct SoundEntry {
  int index;
  const char* name;
  std::uint32_t rate;
  std::uint16_t bits;
  std::uint32_t dataBytes;
  int pan;
  int volume;
};

inline constexpr auto T = Background::Transparent;
inline constexpr auto O = Background::Opaque;
inline constexpr auto B = Background::OpaqueBlack;

// Indexes 36 and 37 are free: no image, no file. Indexes 50 to 55 hold the MARKS pictures: the
// purple and blue creature, options-row creature and score panel of 6, 24, 39 and 22, 25, 40 with
// their player's mark (red has none and keeps 5, 23, 38); they stay clear of the 43 images before.
inline constexpr ImageEntry Images[] = {
    {0, "menu1", 320, 253, T},    {1, "menu2", 320, 253, T},     {2, "menu3", 320, 253, T},
    {3, "menu4", 320, 253, T},    {4, "Case", 55, 60, T},        {5, "Blob0", 55, 60, T},
    {6, "Blob1", 55, 60, T},      {7, "Case1", 55, 60, T},       {8, "Case2", 55, 60, T},
    {9, "Pointer", 47, 28, T},    {10, "0", 21, 27, T},          {11, "1", 19, 27, T},
    {12, "2", 22, 28, T},         {13, "3", 22, 28, T},          {14, "4", 23, 27, T},
    {15, "5", 19, 28, T},         {16, "6", 20, 28, T},          {17, "7", 21, 24, T},
    {18, "8", 20, 26, T},         {19, "9", 20, 26, T},          {20, "0", 21, 27, B},
    {21, "0", 21, 27, B},         {22, "Blob2", 55, 60, T},      {23, "MinBlob0", 45, 44, T},
    {24, "MinBlob1", 45, 44, T},  {25, "MinBlob2", 45, 44, T},   {26, "MiniCase", 10, 11, T},
    {27, "Humain", 16, 22, T},    {28, "Compute", 21, 21, T},    {29, "0", 21, 27, B},
    {30, "0", 21, 27, B},         {31, "0", 21, 27, B},          {32, "0", 21, 27, B},
    {33, "OFleche", 40, 40, T},   {34, "PanLevel", 130, 100, O}, {35, "Fonte", 912, 36, T},
    {38, "tabrouge", 159, 88, T}, {39, "TabMauve", 159, 88, T},  {40, "tabbleu1", 159, 88, T},
    {41, "Case3", 55, 60, T},     {42, "Hello", 640, 480, O},    {50, "Blob1M", 55, 60, T},
    {51, "Blob2M", 55, 60, T},    {52, "MinBlb1M", 45, 44, T},   {53, "MinBlb2M", 45, 44, T},
    {54, "TabMauvM", 159, 88, T}, {55, "TabBleuM", 159, 88, T},
};

inline constexpr SoundEntry Sounds[] = {
    {0, "bloup2", 22050, 16, 6220, -1000, 0},   {1, "cloc", 22050, 16, 5442, 0, -579},
    {2, "Select", 22050, 16, 5950, 0, 0},       {3, "Bloup", 22050, 16, 6996, 0, -579},
    {4, "clac", 22050, 8, 17736, 0, -789},      {5, "clacLeg", 22050, 8, 5782, 0, 0},
    {6, "Start", 22222, 8, 99752, 0, -1000},    {7, "tambour", 22050, 8, 32630, 0, -1105},
    {8, "skip", 22050, 16, 12356, 0, 0},        {9, "Wildeep", 22050, 8, 1518, 0, -1632},
    {10, "Loudzen", 22000, 8, 30840, 0, -2000}, {11, "Intro", 22050, 8, 790379, 0, -526},
};

// Whether an image of that index is in the catalogue.
constexpr bool HasImage(int index) {
  for (const ImageEntry& entry : Images) {
    if (entry.index == index) return true;
  }
  return false;
}

constexpr bool HasSound(int index) {
  for (const SoundEntry& entry : Sounds) {
    if (entry.index == index) return true;
  }
  return false;
}

// "NN-name.ext".
inline std::string IndexedFileName(int index, const char* name, const char* extension) {
  return std::string(index < 10 ? "0" : "") + std::to_string(index) + "-" + name + extension;
}
inline std::string ImageFileName(const ImageEntry& entry) {
  return IndexedFileName(entry.index, entry.name, ".bmp");
}
inline std::string SoundFileName(const SoundEntry& entry) {
  return IndexedFileName(entry.index, entry.name, ".wav");
}

}  // namespace catalogue
