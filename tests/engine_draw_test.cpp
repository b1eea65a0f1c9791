// Drawing on 8-bit surfaces, bitmap files and palette colours.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#include "EngineTestFiles.h"
#include "engine/HeadlessEngine.h"
#include "engine/Surface.h"

namespace {

using engine::Rect;
using engine::Surface;

// Every target starts filled with this value, so a pixel that no draw touches reads 99, and
// Expected returns 99 for any pixel a draw must leave alone.
constexpr std::uint8_t Background = 99;

// The image of CountingImage(4, 3) with a hole: (1, 1) and (2, 0) are index 0.
Surface ImageWithHoles() {
  // One hole sits on the top row and one inside, so an opaque draw and a transparent draw must
  // differ at both places.
  Surface image = enginetest::CountingImage(4, 3);
  image.At(1, 1) = 0;
  image.At(2, 0) = 0;
  return image;
}

// What target pixel (tx, ty) must hold after drawing image at (x, y).
std::uint8_t Expected(const Surface& image, long long x, long long y, int tx, int ty,
                      bool transparent) {
  // The offsets are long long so that positions like INT_MIN do not overflow: tx = 0 and x =
  // INT_MIN give sx = 2147483648, which falls outside the image. Worked case: image at (3, 2) and
  // target (4, 2) give sx = 1, sy = 0, so image.At(1, 0).
  const long long sx = tx - x;
  const long long sy = ty - y;
  // Outside the image's footprint, the draw must leave the target pixel at Background.
  if (sx < 0 || sy < 0 || sx >= image.Width() || sy >= image.Height()) return Background;
  const std::uint8_t pixel = image.At(int(sx), int(sy));
  // Index 0 is skipped only in a transparent draw. An opaque draw copies the 0 like any other
  // value.
  return transparent && pixel == 0 ? Background : pixel;
}

// The target position of the image's top-left pixel, which may lie off the surface or at the int
// limits.
struct DrawCase {
  int x;
  int y;
};

class DrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, CopiesClipsAndSkipsIndexZeroOnlyWhenTransparent) {
  const Surface image = ImageWithHoles();
  // Each position is drawn both opaque and transparent, each time on a fresh target.
  for (const bool transparent : {false, true}) {
    Surface target(10, 8, Background);
    engine::Draw(target, GetParam().x, GetParam().y, image, transparent);
    for (int ty = 0; ty < target.Height(); ++ty) {
      for (int tx = 0; tx < target.Width(); ++tx) {
        // ASSERT stops at the first wrong pixel, so one bad position does not flood the log.
        ASSERT_EQ(target.At(tx, ty),
                  Expected(image, GetParam().x, GetParam().y, tx, ty, transparent))
            << "at (" << tx << ", " << ty << ") transparent " << transparent;
      }
    }
  }
}

// These positions cover several cases on the 10 x 8 target. (0, 0) and (3, 2) lie inside, and (6,
// 5) is flush with the bottom-right corner. (8, 6), (9, 7), (-1, 0), (-3, -2) and (2, -2) are
// partly off. (10, 0), (0, 8), (-4, 0), (0, -3) and (-100, -100) are wholly off. The INT_MAX and
// INT_MIN cases are where adding the image size to the position would overflow int.
INSTANTIATE_TEST_SUITE_P(Positions, DrawTest,
                         ::testing::Values(DrawCase{0, 0}, DrawCase{3, 2}, DrawCase{6, 5},
                                           DrawCase{-1, 0}, DrawCase{-3, -2}, DrawCase{8, 6},
                                           DrawCase{9, 7}, DrawCase{2, -2}, DrawCase{-4, 0},
                                           DrawCase{10, 0}, DrawCase{0, -3}, DrawCase{0, 8},
                                           DrawCase{-100, -100}, DrawCase{INT_MAX, INT_MAX},
                                           DrawCase{INT_MIN, INT_MIN}, DrawCase{INT_MIN, 0}));

TEST(DrawTest, TransparencyHoldsForEveryPixelValueAndRowLength) {
  // Rows are copied several pixels at a time; every value, every alignment and every tail length
  // must still skip exactly the index-0 pixels.
  for (int width = 1; width <= 40; ++width) {
    // A single row of each width from 1 to 40 is tried, so every tail length after any multi-pixel
    // step is reached.
    Surface image(width, 1);
    for (int x = 0; x < width; ++x)
      image.At(x, 0) = std::uint8_t((x * 37 + width) % 5 == 0 ? 0 : x * 97 + width);
    for (int offset = 0; offset < 3; ++offset) {
      // At 64 pixels, the widest row (40) plus the largest offset (2) stays inside the target, so
      // no clipping mixes into this check.
      Surface target(64, 1, 200);
      engine::Draw(target, offset, 0, image, true);
      for (int x = 0; x < 64; ++x) {
        const int i = x - offset;
        // A pixel is covered only when it lies in the row and its source value is nonzero,
        // including any value that truncation turned into 0.
        const bool covered = i >= 0 && i < width && image.At(i, 0) != 0;
        ASSERT_EQ(target.At(x, 0), covered ? image.At(i, 0) : 200)
            << "width " << width << " offset " << offset << " x " << x;
      }
    }
  }
}

TEST(PixelsThatDifferTest, KeepsWhatTheImageAddsAndClearsTheRest) {
  // 3 x 2: the base shares (0, 0), (2, 0) and (1, 1) with the image.
  Surface image(3, 2), base(3, 2);
  // The pixels differ at (1, 0) (2 against 9), at (0, 1) (4 against 0) and at (2, 1) (6 against
  // 7).
  const std::uint8_t imageRows[2][3] = {{1, 2, 3}, {4, 5, 6}};
  const std::uint8_t baseRows[2][3] = {{1, 9, 3}, {0, 5, 7}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      image.At(x, y) = imageRows[y][x];
      base.At(x, y) = baseRows[y][x];
    }
  }
  // The result keeps the image's value where the two surfaces differ and is 0 where they match,
  // even when the base holds 0 there, as at (0, 1).
  const Surface added = engine::PixelsThatDiffer(image, base);
  const std::uint8_t expected[2][3] = {{0, 2, 0}, {4, 0, 6}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(added.At(x, y), expected[y][x]) << x << "," << y;
  }
  // Surfaces of different sizes are an error and are not compared.
  EXPECT_THROW(engine::PixelsThatDiffer(image, Surface(2, 2)), engine::EngineError);
}

TEST(DrawPartTest, SucceedsAtEveryEdgeOfTheSurface) {
  const Surface image = enginetest::CountingImage(6, 5);
  // As the comments and expected pixels show, Rect is left, top, right, bottom with right and
  // bottom exclusive: 4 - 1 = 3 and 5 - 2 = 3.
  const Rect part{1, 2, 4, 5};  // 3 x 3
  // Since 7 + 3 = 10 and 5 + 3 = 8, each position puts the 3 x 3 block flush against a different
  // corner of the 10 x 8 target.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 0}, std::pair{0, 5}, std::pair{7, 5}}) {
    Surface target(10, 8, Background);
    engine::DrawPart(target, x, y, part, image, false);
    for (int ty = 0; ty < 8; ++ty) {
      for (int tx = 0; tx < 10; ++tx) {
        const bool inside = tx >= x && tx < x + 3 && ty >= y && ty < y + 3;
        // The source is offset by the part's top-left (1, 2). For example, at (7, 5) the target
        // pixel (8, 6) holds image.At(2, 3).
        ASSERT_EQ(target.At(tx, ty), inside ? image.At(tx - x + 1, ty - y + 2) : Background);
      }
    }
  }
}

TEST(DrawPartTest, TransparentSkipsIndexZero) {
  Surface image = enginetest::CountingImage(3, 3);
  image.At(1, 1) = 0;
  Surface target(3, 3, Background);
  // Here the part is the whole 3 x 3 image, so the one hole at (1, 1) must leave Background
  // behind.
  engine::DrawPart(target, 0, 0, Rect{0, 0, 3, 3}, image, true);
  EXPECT_EQ(target.At(1, 1), Background);
  EXPECT_EQ(target.At(0, 0), image.At(0, 0));
}

// Unlike Draw, DrawPart does not clip. The whole 3 x 3 destination must fit, so (8, 0) fails
// because 8 + 3 > 10, and (0, 6) fails because 6 + 3 > 8.
TEST(DrawPartTest, TargetNotWhollyInsideIsAnErrorAndDrawsNothing) {
  const Surface image = enginetest::CountingImage(6, 5);
  const Rect part{1, 2, 4, 5};
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{8, 0}, std::pair{0, 6},
                             std::pair{20, 20}, std::pair{INT_MAX, 0}, std::pair{0, INT_MIN}}) {
    Surface target(10, 8, Background);
    try {
      engine::DrawPart(target, x, y, part, image, false);
      FAIL() << "no error at (" << x << ", " << y << ")";
    } catch (const engine::EngineError& error) {
      // The message is compared word for word.
      EXPECT_STREQ(error.what(), "DrawPart: target rectangle outside the surface");
    }
    // Even when it throws, DrawPart must not have written any pixel.
    for (int ty = 0; ty < 8; ++ty) {
      for (int tx = 0; tx < 10; ++tx) ASSERT_EQ(target.At(tx, ty), Background);
    }
  }
}

TEST(DrawPartTest, PartOutsideTheImageIsAnError) {
  const Surface image = enginetest::CountingImage(6, 5);
  Surface target(10, 8);
  // The rejected parts are a negative left, a right past the width of 6, a bottom past the height
  // of 5, and a right that lies before the left.
  for (const Rect& part :
       {Rect{-1, 0, 2, 2}, Rect{0, 0, 7, 2}, Rect{0, 3, 2, 6}, Rect{3, 0, 2, 2}}) {
    EXPECT_THROW(engine::DrawPart(target, 0, 0, part, image, false), engine::EngineError);
  }
}

TEST(FillTest, FillRectClipsToTheSurface) {
  Surface target(5, 4, Background);
  // After clipping, the rectangle becomes x 0..2 and y 2..3, so 3 columns by 2 rows take colour 7
  // and the rows past 3 are ignored.
  engine::FillRect(target, Rect{-2, 2, 3, 9}, 7);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(target.At(x, y), x < 3 && y >= 2 ? 7 : Background);
  }
  engine::Fill(target, 3);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(target.At(x, y), 3);
  }
}

// Entries 10 and 30 are the same red, so the lowest index wins the tie. Every unset entry is
// black, so (20, 20, 20) gives index 0, the lowest black one.
TEST(NearestColourTest, PicksTheClosestEntryAndTheLowestIndexOnATie) {
  engine::Palette palette{};  // all black
  palette[10] = {250, 0, 0};
  palette[20] = {0, 0, 250};
  palette[30] = {250, 0, 0};
  palette[255] = {255, 255, 255};
  EXPECT_EQ(engine::NearestColour(palette, {255, 10, 0}), 10);
  EXPECT_EQ(engine::NearestColour(palette, {10, 0, 200}), 20);
  EXPECT_EQ(engine::NearestColour(palette, {230, 240, 250}), 255);
  EXPECT_EQ(engine::NearestColour(palette, {20, 20, 20}), 0);
}

TEST(BmpTest, RoundTripKeepsPixelsAndPalette) {
  enginetest::TempFolder folder("bmp");
  // An odd width makes every row padded in the file.
  Surface image = enginetest::CountingImage(7, 5);
  // Setting one pixel to 255 checks that the highest index survives the round trip.
  image.At(6, 4) = 255;
  const engine::Palette palette = enginetest::DistinctPalette();
  engine::SaveBmp(folder / "a.bmp", image, palette);

  engine::Palette loadedPalette{};
  const Surface loaded = engine::LoadBmp(folder / "a.bmp", &loadedPalette);
  ASSERT_EQ(loaded.Width(), 7);
  ASSERT_EQ(loaded.Height(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) EXPECT_EQ(loaded.At(x, y), image.At(x, y));
  }
  EXPECT_EQ(loadedPalette, palette);
  // The expected file size is a 14-byte file header plus a 40-byte info header, 256 palette
  // entries of 4 bytes, and 5 padded rows of 8 bytes, for 1118 bytes in all.
  EXPECT_EQ(std::filesystem::file_size(folder / "a.bmp"), 14u + 40 + 1024 + 8 * 5);
}

TEST(BmpTest, ReadsTopDownFiles) {
  enginetest::TempFolder folder("bmp-topdown");
  const Surface image = enginetest::CountingImage(4, 3);
  engine::SaveBmp(folder / "a.bmp", image, enginetest::DistinctPalette());
  std::vector<char> bytes;
  {
    std::ifstream in(folder / "a.bmp", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Negative height, rows stored from the top.
  const std::int32_t height = -3;
  // Offset 22 holds the BMP height field, which is 14 bytes of file header plus 8 bytes into the
  // info header.
  std::memcpy(bytes.data() + 22, &height, 4);
  // The pixel data starts straight after the headers and the 1024-byte palette. A width of 4 needs
  // no row padding.
  const std::size_t pixels = 14 + 40 + 1024;
  std::vector<char> rows(bytes.begin() + pixels, bytes.end());
  for (int r = 0; r < 3; ++r) {
    // This reverses the row order: file row r takes the bytes of the bottom-up row 2 - r, to match
    // the negative height.
    std::copy_n(rows.begin() + (2 - r) * 4, 4, bytes.begin() + std::ptrdiff_t(pixels) + r * 4);
  }
  std::ofstream(folder / "a.bmp", std::ios::binary)
      .write(bytes.data(), std::streamsize(bytes.size()));

  // A null palette pointer is accepted when the palette is not wanted.
  const Surface loaded = engine::LoadBmp(folder / "a.bmp", nullptr);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(loaded.At(x, y), image.At(x, y));
  }
}

TEST(BmpTest, DamagedFilesAreErrorsNamingTheFile) {
  enginetest::TempFolder folder("bmp-bad");
  engine::SaveBmp(folder / "good.bmp", Surface(8, 8), enginetest::DistinctPalette());
  std::vector<char> bytes;
  {
    std::ifstream in(folder / "good.bmp", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The lambda writes the damaged bytes under a new name and returns that path for the loop.
  const auto write = [&](const std::string& name, std::vector<char> content) {
    std::ofstream(folder / name, std::ios::binary)
        .write(content.data(), std::streamsize(content.size()));
    return folder / name;
  };
  // Cutting off the last 10 bytes leaves the pixel data short.
  std::vector<char> truncated(bytes.begin(), bytes.end() - 10);
  std::vector<char> deep = bytes;
  // Byte 28 is the bits-per-pixel field, and 24 replaces the 8 of an indexed image.
  deep[28] = 24;
  std::vector<char> compressed = bytes;
  // Byte 30 starts the compression field, which becomes nonzero here.
  compressed[30] = 1;
  std::vector<char> huge = bytes;
  // Byte 19 is the high byte of the little-endian width at offset 18, so the header now claims
  // 32520 columns while the file still holds 8 x 8 pixels.
  huge[19] = 0x7f;  // width of 8 + 0x7f00
  for (const std::string& path :
       {write("truncated.bmp", truncated), write("deep.bmp", deep),
        write("compressed.bmp", compressed), write("huge.bmp", huge),
        write("text.bmp", {'h', 'e', 'l', 'l', 'o'}), folder / "missing.bmp"}) {
    try {
      engine::LoadBmp(path, nullptr);
      FAIL() << path << " loaded";
    } catch (const engine::EngineError& error) {
      // Each error must name the file that failed to load.
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
}

// The headless stand-in for system-font text (the real font is tested with the SDL backend): one
// 7 x 13 cell per character, paper white unless transparent, an ink block one pixel inside every
// cell but a space's, both in the nearest palette colours.
class CanvasTest : public ::testing::Test {
 protected:
  // Every palette entry is black except Ink and Paper. The font colour (255, 0, 0) is nearest to
  // Ink, and the whole back surface starts at index 7.
  CanvasTest() {
    engine::Palette palette{};  // all black but two
    palette[Ink] = {240, 20, 20};
    palette[Paper] = {255, 255, 255};
    engine.SetPalette(palette);
    engine.Fill(Cleared);
    engine.GetCanvas().fontColour = {255, 0, 0};
  }
  // This counts the back-surface pixels that hold one palette index.
  int Count(std::uint8_t colour) {
    int count = 0;
    const Surface& back = engine.BackSurface();
    for (int y = 0; y < back.Height(); ++y) {
      for (int x = 0; x < back.Width(); ++x) count += back.At(x, y) == colour;
    }
    return count;
  }
  std::uint8_t Pixel(int x, int y) { return engine.BackSurface().At(x, y); }
  // These are the palette indices the tests count. Cleared is black in this palette and serves
  // only as a marker.
  static constexpr std::uint8_t Ink = 200, Paper = 250, Cleared = 7;
  engine::HeadlessEngine engine;
};

TEST_F(CanvasTest, HeadlessTextIsACellPerCharacterOnPaper) {
  engine.GetCanvas().TextOut(10, 10, "A b");
  engine.ReleaseCanvas();
  // Cells at x 10..16, 17..23 (the space), 24..30, y 10..22; ink at x 11..15 and 25..29, y 11..21.
  EXPECT_EQ(Count(Ink), 2 * 5 * 11);
  // Three 7 x 13 cells hold 273 pixels, and 163 of them are left as paper around the ink.
  EXPECT_EQ(Count(Paper), 3 * 7 * 13 - 2 * 5 * 11);
  // Every other pixel of the 640 x 480 back surface must keep its Cleared value.
  EXPECT_EQ(Count(Ink) + Count(Paper) + Count(Cleared), 640 * 480);
  // The table probes each cell border. (9, 10), (31, 10), (10, 9) and (10, 23) lie just outside
  // the cells. (16, 11) and (15, 22) are paper edges, and (20, 15) lies inside the space.
  const struct {
    int x, y;
    std::uint8_t colour;
  } pixels[] = {
      {9, 10, Cleared}, {10, 10, Paper},   {11, 11, Ink},     {15, 21, Ink},
      {16, 11, Paper},  {15, 22, Paper},   {20, 15, Paper},   {25, 11, Ink},
      {30, 22, Paper},  {31, 10, Cleared}, {10, 23, Cleared}, {10, 9, Cleared},
  };
  for (const auto& p : pixels) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(CanvasTest, TransparentHeadlessTextLeavesTheBackgroundAndIsClipped) {
  engine::Canvas& canvas = engine.GetCanvas();
  canvas.transparentBackground = true;
  canvas.TextOut(10, 10, "A b");
  EXPECT_EQ(Count(Ink), 2 * 5 * 11);
  EXPECT_EQ(Count(Paper), 0);
  // At the bottom-left corner only x 0..2 of the first ink block and 5..9 of the second, on rows
  // 476..479, are on the screen.
  engine.Fill(Cleared);
  // With the text at x = -3, the cells span x -3..3 and 4..10, and the ink spans x -2..2 and 5..9.
  // The ink rows 476..486 are cut at 479, which leaves 3 + 5 columns on 4 rows.
  canvas.TextOut(-3, 475, "ab");
  EXPECT_EQ(Count(Ink), (3 + 5) * 4);
  EXPECT_EQ(Pixel(0, 476), Ink);
  // (3, 476) lies in the first cell's paper column, which a transparent background leaves Cleared.
  EXPECT_EQ(Pixel(3, 476), Cleared);
}

TEST_F(CanvasTest, HeadlessTextTakesOneCellPerUtf8Character) {
  engine.GetCanvas().TextOut(10, 10, "a\xc3\xa9");  // "a" and an e with an acute accent
  EXPECT_EQ(Count(Ink), 2 * 5 * 11);
  // Two cells span x 10..23. Pixel 24 staying Cleared shows that the two-byte character took only
  // one cell.
  EXPECT_EQ(Pixel(23, 10), Paper);
  EXPECT_EQ(Pixel(24, 10), Cleared);
}

}  // namespace
