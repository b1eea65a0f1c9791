/*
 * Expected properties of each catalogue image and sound, as constexpr tables for tests to check
 * loaded assets against. Images carry index, name, pixel width and height, and background kind;
 * indexes run 0 to 42 without 36 and 37, so past index 35 an entry's array position is two less
 * than its index. Several images share the name "0" under different indexes. Sounds carry sample
 * rate in Hz, bits per sample and the byte length of their sample data.
 */
#pragma once
// What every catalogue image and sound must be: index, name, size and background of each image
// (indexes 36 and 37 are free), rate, sample size and data length of each mono PCM sound.
#include <cstdint>

namespace catalogue_table {

// Three distinct kinds; OpaqueBlack is used only by some of the entries named "0" (20, 21, 29 to
// 32).
enum class Background { Transparent, Opaque, OpaqueBlack };

struct ImageEntry {
  int index;
  const char* name;
  int width, height;
  Background background;
};

// One-letter aliases keep each table row short.
inline constexpr auto T = Background::Transparent;
inline constexpr auto O = Background::Opaque;
inline constexpr auto B = Background::OpaqueBlack;

inline constexpr ImageEntry CatalogueImages[] = {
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
    {41, "Case3", 55, 60, T},     {42, "Hello", 640, 480, O},
};

// For mono data the sample count is dataBytes divided by bits/8; for example bloup2 has 6220 / 2 =
// 3110 samples, about 0.141 s at 22050 Hz.
struct SoundEntry {
  int index;
  const char* name;
  std::uint32_t rate;
  std::uint16_t bits;
  std::uint32_t dataBytes;
};

// Rates are not uniform: Start uses 22222 and Loudzen 22000.
inline constexpr SoundEntry CatalogueSounds[] = {
    {0, "bloup2", 22050, 16, 6220},   {1, "cloc", 22050, 16, 5442},
    {2, "Select", 22050, 16, 5950},   {3, "Bloup", 22050, 16, 6996},
    {4, "clac", 22050, 8, 17736},     {5, "clacLeg", 22050, 8, 5782},
    {6, "Start", 22222, 8, 99752},    {7, "tambour", 22050, 8, 32630},
    {8, "skip", 22050, 16, 12356},    {9, "Wildeep", 22050, 8, 1518},
    {10, "Loudzen", 22000, 8, 30840}, {11, "Intro", 22050, 8, 790379},
};

}  // namespace catalogue_table
