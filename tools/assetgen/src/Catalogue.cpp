/*
 * Holds the image and sound catalogues as fixed tables and turns an entry into its file name.
 * Images carry index, name, width and height; sounds carry index, name, sample rate, bits per
 * sample and data size. Each table is built once, at its first call, and returned by const
 * reference, so every caller shares that one copy.
 */
#include "Catalogue.h"

#include <cstdio>

namespace assetgen {

const std::vector<ImageEntry>& ImageTable() {
  // The lambda runs only at the first call, and C++ makes this function-local static
  // initialisation thread-safe, so concurrent first calls still build the table once.
  static const std::vector<ImageEntry> table = [] {
    std::vector<ImageEntry> t = {
        {0, "menu1", 320, 253}, {1, "menu2", 320, 253}, {2, "menu3", 320, 253},
        {3, "menu4", 320, 253}, {4, "Case", 55, 60},    {5, "Blob0", 55, 60},
        {6, "Blob1", 55, 60},   {7, "Case1", 55, 60},   {8, "Case2", 55, 60},
        {9, "Pointer", 47, 28},
    };
    // Width and height of the glyph for digit d; the loop below gives digit d the index 10 + d, so
    // '7' becomes index 17 at 21x24.
    const int digitSize[10][2] = {{21, 27}, {19, 27}, {22, 28}, {22, 28}, {23, 27},
                                  {19, 28}, {20, 28}, {21, 24}, {20, 26}, {20, 26}};
    for (int d = 0; d < 10; ++d) {
      t.push_back({10 + d, std::string(1, char('0' + d)), digitSize[d][0], digitSize[d][1]});
    }
    // Indexes 20, 21 and 29 to 32 reuse the name "0" at 21x27, so names are not unique; only the
    // index tells these entries apart, and their file names differ only by the index prefix.
    t.push_back({20, "0", 21, 27});
    t.push_back({21, "0", 21, 27});
    t.push_back({22, "Blob2", 55, 60});
    t.push_back({23, "MinBlob0", 45, 44});
    t.push_back({24, "MinBlob1", 45, 44});
    t.push_back({25, "MinBlob2", 45, 44});
    t.push_back({26, "MiniCase", 10, 11});
    t.push_back({27, "Humain", 16, 22});
    t.push_back({28, "Compute", 21, 21});
    for (int i = 29; i <= 32; ++i) t.push_back({i, "0", 21, 27});
    t.push_back({33, "OFleche", 40, 40});
    t.push_back({34, "PanLevel", 130, 100});
    t.push_back({35, "Fonte", 912, 36});
    // No entry has index 36 or 37, so from here on an entry's position in the vector is two less
    // than its index; find entries by their index field, not by position.
    t.push_back({38, "tabrouge", 159, 88});
    t.push_back({39, "TabMauve", 159, 88});
    t.push_back({40, "tabbleu1", 159, 88});
    t.push_back({41, "Case3", 55, 60});
    t.push_back({42, "Hello", 640, 480});
    return t;
  }();
  return table;
}

const std::vector<SoundEntry>& SoundTable() {
  // Each row is index, name, rate in Hz, bits per sample and the byte length of the sample data;
  // "bloup2" at 16 bits holds 6220 / 2 = 3110 samples.
  static const std::vector<SoundEntry> table = {
      {0, "bloup2", 22050, 16, 6220},   {1, "cloc", 22050, 16, 5442},
      {2, "Select", 22050, 16, 5950},   {3, "Bloup", 22050, 16, 6996},
      {4, "clac", 22050, 8, 17736},     {5, "clacLeg", 22050, 8, 5782},
      {6, "Start", 22222, 8, 99752},    {7, "tambour", 22050, 8, 32630},
      {8, "skip", 22050, 16, 12356},    {9, "Wildeep", 22050, 8, 1518},
      {10, "Loudzen", 22000, 8, 30840}, {11, "Intro", 22050, 8, 790379},
  };
  return table;
}

std::string ImageFileName(const ImageEntry& e) {
  char prefix[8];
  // %02d pads to at least two digits: index 5 with "Blob0" gives "05-Blob0.bmp", and index 42
  // gives "42-Hello.bmp".
  std::snprintf(prefix, sizeof prefix, "%02d-", e.index);
  return prefix + e.name + ".bmp";
}

std::string SoundFileName(const SoundEntry& e) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%02d-", e.index);
  return prefix + e.name + ".wav";
}

}  // namespace assetgen
