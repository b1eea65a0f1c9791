// The committed images and sounds, loaded the way the game loads them, against the catalogue:
// names, sizes, transparency, the shared palette, and the exact sound formats and lengths.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogueTable.h"
#include "GameCatalogue.h"
#include "engine/HeadlessEngine.h"

namespace {

namespace fs = std::filesystem;
using namespace catalogue;

// Both folders hang off KRAKLIN_SOURCE_DIR, a macro supplied by the build, so the tests read the
// committed files where they lie in the source tree.
const std::string AssetsFolder = std::string(KRAKLIN_SOURCE_DIR) + "/game/assets";
const std::string EditorFolder = std::string(KRAKLIN_SOURCE_DIR) + "/editor";

// Pads with one leading zero below 10, as the asset file names are built: 7 gives "07", 12 gives
// "12", and numbers from 100 up are returned unpadded.
std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// Loads the whole game catalogue once per suite into one shared headless engine, so every TEST_F
// reads the same decoded images and sounds instead of loading them again.
class Catalogue : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_ = new engine::HeadlessEngine();
    engine_->LoadCatalogue(AssetsFolder, GameCatalogue());
  }
  // Nulling the static pointer after the delete leaves nothing pointing at the freed engine once
  // the suite is over.
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
  }
  // Forwards to the engine; FreeIndexesHoldNoImage relies on this throwing EngineError for an
  // index that holds no image.
  static const engine::Surface& Image(int n) { return engine_->Image(n); }
  static engine::HeadlessEngine* engine_;
};

engine::HeadlessEngine* Catalogue::engine_ = nullptr;

// Scans every row and column for pixels equal to the index; with index 0 this is the transparent
// area, so a 10 x 10 image with a 4 x 4 drawn block gives 84.
int CountIndex(const engine::Surface& s, std::uint8_t index) {
  int count = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) count += s.At(x, y) == index;
  }
  return count;
}

// Every pixel of the rectangle (right and bottom excluded) is index 0.
::testing::AssertionResult AllTransparent(const engine::Surface& s, int left, int top, int right,
                                          int bottom) {
  // Stops at the first non-zero pixel and names its position and index in the failure; for left 2
  // and right 4 only columns 2 and 3 are checked.
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (s.At(x, y) != 0) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is index " << int(s.At(x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// SCOPED_TRACE adds the catalogue index to every failure inside the loop.
TEST_F(Catalogue, EveryImageHasItsNameAndExactSize) {
  for (const ImageEntry& e : Images) {
    SCOPED_TRACE(e.index);
    const engine::Surface& image = Image(e.index);
    EXPECT_EQ(image.name, e.name);
    EXPECT_EQ(image.Width(), e.width);
    EXPECT_EQ(image.Height(), e.height);
  }
}

// Checks only the description GameCatalogue builds, without loading any file. Entries must match
// the tables position by position, order included, and each file name is the two-digit index, a
// dash and the name, so index 5 named "x" gives "05-x.bmp".
TEST(GameCatalogue, GivesTheEngineEveryImageAndSoundWithItsFileAndMix) {
  const engine::CatalogueDescription description = GameCatalogue();
  // ASSERT stops the test before the loop could index past the shorter of the two lists.
  ASSERT_EQ(description.images.size(), std::size(Images));
  for (std::size_t i = 0; i < description.images.size(); ++i) {
    const engine::CatalogueImage& given = description.images[i];
    EXPECT_EQ(given.index, Images[i].index);
    EXPECT_EQ(given.file, TwoDigits(Images[i].index) + "-" + Images[i].name + ".bmp");
    EXPECT_EQ(given.name, Images[i].name);
  }
  ASSERT_EQ(description.sounds.size(), std::size(Sounds));
  for (std::size_t i = 0; i < description.sounds.size(); ++i) {
    const engine::CatalogueSound& given = description.sounds[i];
    EXPECT_EQ(given.index, Sounds[i].index);
    EXPECT_EQ(given.file, TwoDigits(Sounds[i].index) + "-" + Sounds[i].name + ".wav");
    EXPECT_EQ(given.mix.pan, Sounds[i].pan) << i;
    EXPECT_EQ(given.mix.volume, Sounds[i].volume) << i;
  }
  // The one panned sound and the quietest one, as the game mixes them.
  EXPECT_EQ(description.sounds[0].mix.pan, -1000);
  EXPECT_EQ(description.sounds[10].mix.volume, -2000);
}

TEST_F(Catalogue, FreeIndexesHoldNoImage) {
  // For each free index the engine must refuse it and no image file may start with "<n>-"; both
  // numbers have two digits, so this prefix is the same as the TwoDigits form.
  for (int n : {36, 37}) {
    EXPECT_THROW(Image(n), engine::EngineError) << n;
    for (const auto& file : fs::directory_iterator(AssetsFolder + "/images")) {
      EXPECT_FALSE(file.path().filename().string().starts_with(std::to_string(n) + "-"));
    }
  }
}

TEST_F(Catalogue, BackgroundsAreTransparentOrOpaqueAsListed) {
  for (const ImageEntry& e : Images) {
    SCOPED_TRACE(e.index);
    const engine::Surface& s = Image(e.index);
    const int w = s.Width(), h = s.Height();
    const int transparent = CountIndex(s, 0);
    switch (e.background) {
      // A transparent image needs index 0 in its corners and at least one pixel that is not index
      // 0.
      case Background::Transparent: {
        // The pointer's fingertip is its top-left corner; every other corner is background.
        if (e.index != 9) {
          EXPECT_EQ(s.At(0, 0), 0);
        }
        EXPECT_EQ(s.At(w - 1, 0), 0);
        EXPECT_EQ(s.At(0, h - 1), 0);
        EXPECT_EQ(s.At(w - 1, h - 1), 0);
        EXPECT_GT(w * h - transparent, 0) << "nothing drawn";
        break;
      }
      case Background::Opaque:
        EXPECT_EQ(transparent, 0);
        break;
      // These images use no index 0 at all and have index 206 in two opposite corners; the palette
      // test below pins 206 to black, so their black background is drawn with a non-transparent
      // index.
      case Background::OpaqueBlack:
        EXPECT_EQ(transparent, 0);
        EXPECT_EQ(s.At(0, 0), 206);
        EXPECT_EQ(s.At(w - 1, h - 1), 206);
        break;
    }
  }
}

// Each listed image must match image 10 pixel for pixel, except that every index 0 of image 10
// must be 206 there; ASSERT_EQ ends the whole test at the first mismatch.
TEST_F(Catalogue, TheZeroOnBlackIsTheDigitZeroWithAnOpaqueBackground) {
  const engine::Surface& zero = Image(10);
  for (int n : {20, 21, 29, 30, 31, 32}) {
    const engine::Surface& s = Image(n);
    ASSERT_EQ(s.Width(), zero.Width());
    ASSERT_EQ(s.Height(), zero.Height());
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        const std::uint8_t expected = zero.At(x, y) == 0 ? 206 : zero.At(x, y);
        ASSERT_EQ(s.At(x, y), expected) << n << " at (" << x << ", " << y << ")";
      }
    }
  }
}

// Both rectangles start at row 25. For panel 38 the count area is columns 10 to 52 and rows 25 to
// 52, and the icon area is columns 120 to 140 and rows 25 to 46.
TEST_F(Catalogue, ScorePanelsLeaveTheCountAndIconPlacesTransparent) {
  struct Places {
    int panel;
    int countX, iconX;
  };
  // The count covers 43 x 28 pixels, the larger icon (the computer) 21 x 22 at most.
  for (const Places& p : {Places{38, 10, 120}, Places{39, 105, 12}, Places{40, 10, 120}}) {
    SCOPED_TRACE(p.panel);
    const engine::Surface& s = Image(p.panel);
    EXPECT_TRUE(AllTransparent(s, p.countX, 25, p.countX + 43, 25 + 28));
    EXPECT_TRUE(AllTransparent(s, p.iconX, 25, p.iconX + 21, 25 + 22));
  }
}

TEST_F(Catalogue, PanelCreaturesFaceTheirCount) {
  // Above the count (rows 0 to 24) only the head is drawn; its middle lies left of the panel's
  // centre (79.5) for red and blue, whose count is on the left, and right of it for purple.
  const auto headMiddle = [&](int panel) {
    const engine::Surface& s = Image(panel);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        if (s.At(x, y) != 0) sum += x, ++count;
      }
    }
    return count == 0 ? -1.0 : sum / count;
  };
  // The bounds keep a 2-pixel margin on each side of the 79.5 centre.
  EXPECT_LT(headMiddle(38), 77.5);
  EXPECT_GT(headMiddle(39), 81.5);
  EXPECT_LT(headMiddle(40), 77.5);
  EXPECT_GT(headMiddle(38), 0);
}

// The six pixels in columns 60 and 61 and rows 60 to 62 must all be drawn.
TEST_F(Catalogue, RedPanelHoldsTheLevelPreviewDot) {
  const engine::Surface& s = Image(38);
  for (int y = 60; y <= 62; ++y) {
    for (int x = 60; x <= 61; ++x) EXPECT_NE(s.At(x, y), 0) << x << ", " << y;
  }
}

// Glyph k owns 20 columns from 2 + 24k, between 2-column gaps. For k = 0 the cell is columns 2 to
// 21 with gaps 0 to 1 and 22 to 23; for k = 37 it is 890 to 909 and the gap after it is 910 to
// 911. Rows 30 to 35 stay blank, and rows 0 to 29 need more than 20 drawn pixels.
TEST_F(Catalogue, FontStripDrawsOnlyInsideItsGlyphCells) {
  const engine::Surface& s = Image(35);
  for (int k = 0; k < 38; ++k) {
    SCOPED_TRACE(k);
    const int left = 2 + 24 * k;
    EXPECT_TRUE(AllTransparent(s, left - 2, 0, left, 36));        // gap before the cell
    EXPECT_TRUE(AllTransparent(s, left + 20, 0, left + 22, 36));  // gap after it
    EXPECT_TRUE(AllTransparent(s, left, 30, left + 20, 36));      // rows never drawn
    int ink = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = left; x < left + 20; ++x) ink += s.At(x, y) != 0;
    }
    EXPECT_GT(ink, 20) << "empty glyph";
  }
}

// The palette of the first menu image is the reference: fixed standard entries and black from 211
// to 245. The engine's palette must equal it, and so must every catalogue image read again from
// its own file.
TEST_F(Catalogue, EveryImageCarriesTheOneCataloguePalette) {
  engine::Palette first;
  engine::LoadBmp(AssetsFolder + "/images/00-menu1.bmp", &first);
  const std::pair<int, engine::Rgb> standard[] = {
      {0, {0, 0, 0}},         {1, {128, 0, 0}},     {2, {0, 128, 0}},       {3, {128, 128, 0}},
      {4, {0, 0, 128}},       {5, {128, 0, 128}},   {6, {0, 128, 128}},     {7, {192, 192, 192}},
      {8, {192, 220, 192}},   {9, {166, 202, 240}}, {246, {255, 251, 240}}, {247, {160, 160, 164}},
      {248, {128, 128, 128}}, {249, {255, 0, 0}},   {250, {0, 255, 0}},     {251, {255, 255, 0}},
      {252, {0, 0, 255}},     {253, {255, 0, 255}}, {254, {0, 255, 255}},   {255, {255, 255, 255}},
      {206, {0, 0, 0}},
  };
  for (const auto& [index, colour] : standard) EXPECT_EQ(first[index], colour) << index;
  // The extra parentheses stop the brace initializer's commas from splitting the macro arguments.
  for (int i = 211; i <= 245; ++i) EXPECT_EQ(first[i], (engine::Rgb{0, 0, 0})) << i;
  EXPECT_EQ(engine_->GetPalette(), first);
  for (const ImageEntry& e : Images) {
    engine::Palette palette;
    engine::LoadBmp(AssetsFolder + "/images/" + TwoDigits(e.index) + "-" + e.name + ".bmp",
                    &palette);
    EXPECT_EQ(palette, first) << e.index;
  }
}

// Editor pictures are read directly with LoadBmp, asking for no palette, and are not part of the
// catalogue fixture.
TEST(EditorPictures, HaveTheirSizes) {
  struct Picture {
    const char* file;
    int width, height;
  };
  for (const Picture& p : {Picture{"case.bmp", 37, 36}, Picture{"blob_red.bmp", 30, 33},
                           Picture{"blob_purple.bmp", 30, 33}, Picture{"blob_blue.bmp", 30, 33},
                           Picture{"minicase.bmp", 10, 11}}) {
    SCOPED_TRACE(p.file);
    const engine::Surface s = engine::LoadBmp(EditorFolder + "/" + p.file, nullptr);
    EXPECT_EQ(s.Width(), p.width);
    EXPECT_EQ(s.Height(), p.height);
    EXPECT_EQ(s.At(0, 0), 0) << "black background";
    EXPECT_GT(s.Width() * s.Height() - CountIndex(s, 0), 0);
  }
}

// --- sounds, read byte by byte so that no loader can hide a wrong header ---

struct WavHeader {
  // Zero defaults mean a file that fails the RIFF check, or lacks a chunk, returns a header that
  // fails the format checks.
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0, byteRate = 0, dataBytes = 0;
  bool haveData = false;
};

// Reads a little-endian value by taking bytes from the highest down and shifting each in: bytes
// 0x44, 0xAC give 0xAC44, which is 44100.
std::uint32_t Le(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | d[at + i];
  return v;
}

WavHeader ReadHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file is read into memory; a missing file gives an empty vector, which fails the size
  // check below.
  const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
  WavHeader h;
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
      std::string(d.begin() + 8, d.begin() + 12) != "WAVE") {
    ADD_FAILURE() << path << " is not a RIFF WAVE file";
    return h;
  }
  // The RIFF size counts every byte after its own first 8, so adding 8 must give the file length.
  EXPECT_EQ(Le(d, 4, 4) + 8, d.size()) << "RIFF size";
  // Walks the chunks from offset 12 and stops once fewer than 8 bytes are left for a chunk header.
  // The fmt fields are read at fixed offsets past that header.
  for (std::size_t at = 12; at + 8 <= d.size();) {
    const std::string id(d.begin() + at, d.begin() + at + 4);
    const std::uint32_t size = Le(d, at + 4, 4);
    if (id == "fmt ") {
      h.format = std::uint16_t(Le(d, at + 8, 2));
      h.channels = std::uint16_t(Le(d, at + 10, 2));
      h.rate = Le(d, at + 12, 4);
      h.byteRate = Le(d, at + 16, 4);
      h.blockAlign = std::uint16_t(Le(d, at + 20, 2));
      h.bits = std::uint16_t(Le(d, at + 22, 2));
    } else if (id == "data") {
      h.dataBytes = size;
      // True only when the data chunk's declared length fits inside the file; if there is a later
      // data chunk, it overwrites both values.
      h.haveData = at + 8 + size <= d.size();
    }
    // A chunk of size 5 at offset 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  return h;
}

// For mono files the block align is the bytes per sample and the byte rate is rate times that: 16
// bits at 22050 Hz gives 2 and 44100.
TEST(CatalogueSounds, EverySoundHasItsExactFormatAndLength) {
  for (const SoundEntry& e : Sounds) {
    SCOPED_TRACE(e.name);
    const WavHeader h =
        ReadHeader(AssetsFolder + "/sounds/" + TwoDigits(e.index) + "-" + e.name + ".wav");
    EXPECT_EQ(h.format, 1) << "PCM";
    EXPECT_EQ(h.channels, 1) << "mono";
    EXPECT_EQ(h.rate, e.rate);
    EXPECT_EQ(h.bits, e.bits);
    EXPECT_EQ(h.blockAlign, e.bits / 8);
    EXPECT_EQ(h.byteRate, e.rate * (e.bits / 8));
    EXPECT_EQ(h.dataBytes, e.dataBytes);
    EXPECT_TRUE(h.haveData) << "data chunk cut short";
  }
}

TEST_F(Catalogue, SoundLengthsAreTheOnesTheRulesDependOn) {
  // The level-start tune holds back the end of a level for 4.49 s; the title music outlasts the
  // 35-second title stage by 0.84 s.
  EXPECT_NEAR(engine_->Sound(6).LengthMs(), 4489, 1);
  EXPECT_NEAR(engine_->Sound(11).LengthMs(), 35845, 1);
  EXPECT_NEAR(engine_->Sound(7).LengthMs(), 1480, 1);
}

}  // namespace
