// The editor's rules and drawing without any window: the object chooser's codes, where a press on
// the grid lands, the save counts and warnings, the browser's steps, the label texts, and the
// pixels of the grid and the preview.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "EditorDrawing.h"
#include "EditorRules.h"
#include "EditorTestKit.h"

namespace {

using namespace editor;
using namespace editor_test;

// Each row is a chooser index, the exact label text with its spacing, and the cell code that item
// writes; the codes are not in index order (blue writes 6 and Blank writes 0).
TEST(ObjectChooser, ItemsAndTheirCodes) {
  const std::vector<std::tuple<int, std::string, int>> table = {{0, "Square", 1},
                                                                {1, "Red    Player", 2},
                                                                {2, "Purple Player", 3},
                                                                {3, "Blue    Player", 6},
                                                                {4, "Blank", 0}};
  for (const auto& [item, text, code] : table) {
    EXPECT_EQ(ItemTexts[static_cast<std::size_t>(item)], text);
    EXPECT_EQ(ItemCellCode(item), code) << "item " << item;
  }
}

TEST(GridMapping, PixelsToCells) {
  struct Case {
    int x, y;
    // A column of 0 marks a press that must land on no cell; real cells count from 1.
    int col, row;  // 0, 0: no cell
  };
  // Cells are 38 pixels wide and 37 tall: x 37 is still column 1 and x 38 starts column 2; (342,
  // 333) = (38 * 9, 37 * 9) is the first pixel of cell [10][10] and (377, 369) its last; y 370 or
  // more, x 380 or more, or any negative coordinate misses the grid.
  const std::vector<Case> cases = {
      {0, 0, 1, 1},       {37, 36, 1, 1},     {38, 37, 2, 2},   {37, 37, 1, 2},   {38, 36, 2, 1},
      {377, 369, 10, 10}, {342, 333, 10, 10}, {341, 332, 9, 9}, {100, 370, 0, 0}, {100, 371, 0, 0},
      {380, 10, 0, 0},    {-1, 10, 0, 0},     {10, -1, 0, 0}};
  for (const Case& c : cases) {
    const auto cell = CellAtPixel(c.x, c.y);
    if (c.col == 0) {
      EXPECT_FALSE(cell.has_value()) << c.x << "," << c.y;
    } else {
      ASSERT_TRUE(cell.has_value()) << c.x << "," << c.y;
      EXPECT_EQ(*cell,
                (CellPos{static_cast<std::uint8_t>(c.col), static_cast<std::uint8_t>(c.row)}))
          << c.x << "," << c.y;
    }
  }
}

TEST(FillAndClear, AllHundredCellsAndNotTheBorder) {
  Board cells{};
  FillCells(cells, CellBlue);
  // The board is indexed 0..BoardSide both ways, and row 0 and column 0 are a border that
  // FillCells must leave as CellNone.
  for (int c = 0; c <= BoardSide; ++c) {
    for (int r = 0; r <= BoardSide; ++r) {
      EXPECT_EQ(cells[c][r], (c == 0 || r == 0) ? CellNone : CellBlue) << c << "," << r;
    }
  }
}

// The first `count` cells in board order hold `code`, then `rest`.
Board Cells(std::vector<std::pair<int, std::uint8_t>> runs) {
  Board cells{};
  // k runs through the cells column by column: k / BoardSide + 1 is the column and k % BoardSide +
  // 1 the row, so with ten cells a side k = 13 lands in cells[2][4]; the border is never written.
  int k = 0;
  for (const auto& [count, code] : runs) {
    for (int i = 0; i < count; ++i, ++k) cells[k / BoardSide + 1][k % BoardSide + 1] = code;
  }
  return cells;
}

// The exact texts SaveMessages must give; the cases below compare them word for word.
const char* const NoRed = "You need a Red player Start Position";
const char* const NoPurple = "You need a Purple player Start Position";
const char* const NoBlue = "You need a Blue player Start Position";
const char* const Big = "WARNING your level seems Big !";
const char* const Little = "WARNING your level seems too little !";

TEST(SaveWarnings, InOrderForEachBoard) {
  struct Case {
    const char* name;
    Board cells;
    std::vector<std::string> messages;
  };
  // Missing colours come first, red then purple then blue, and a size warning last. Every non-zero
  // code counts as a slot: 90 slots pass and 91 give Big, 10 pass and 9 give Little; 5 + 4 + 3 =
  // 12 slots in the last case give no size warning.
  const std::vector<Case> cases = {
      {"all blank", Cells({}), {NoRed, NoPurple, NoBlue, Little}},
      {"full red", Cells({{100, CellRed}}), {NoPurple, NoBlue, Big}},
      {"one of each and 47 slots",
       Cells({{1, CellRed}, {1, CellPurple}, {1, CellBlue}, {47, CellEmpty}}),
       {}},
      {"90 slots", Cells({{1, CellRed}, {1, CellPurple}, {1, CellBlue}, {87, CellEmpty}}), {}},
      {"91 slots", Cells({{1, CellRed}, {1, CellPurple}, {1, CellBlue}, {88, CellEmpty}}), {Big}},
      {"10 slots", Cells({{1, CellRed}, {1, CellPurple}, {1, CellBlue}, {7, CellEmpty}}), {}},
      {"9 slots", Cells({{1, CellRed}, {1, CellPurple}, {1, CellBlue}, {6, CellEmpty}}), {Little}},
      {"only blue creatures and other codes",
       Cells({{5, CellBlue}, {4, CellCloneTarget}, {3, 9}}),
       {NoRed, NoPurple}},
  };
  for (const Case& c : cases) {
    const auto got = SaveMessages(CountLevel(c.cells));
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.messages) << c.name;
  }
}

TEST(SaveCounts, EveryNonZeroCodeIsASlot) {
  // 2 + 3 + 4 + 5 + 6 = 20 slots; the six cells of code 7 count only towards slotCount.
  const LevelCounts counts =
      CountLevel(Cells({{2, CellRed}, {3, CellPurple}, {4, CellBlue}, {5, CellEmpty}, {6, 7}}));
  EXPECT_EQ(counts.slotCount, 20);
  EXPECT_EQ(counts.red, 2);
  EXPECT_EQ(counts.purple, 3);
  EXPECT_EQ(counts.blue, 4);
  EXPECT_EQ(counts.empty, 5);
}

TEST(SaveWarnings, ALevelTheGameWillNotStart) {
  struct Case {
    Board cells;
    int level;
    std::optional<std::string> message;
  };
  // Only CellEmpty cells count towards the four empty slots: three give the message, four give
  // none, and the message carries the level number passed in.
  const std::vector<Case> cases = {
      {Cells({}), 1, "User level 1 has fewer than 4 empty slots: the game will not start it."},
      {Cells({{3, CellRed}, {3, CellPurple}, {1, CellBlue}, {3, CellEmpty}}), 4,
       "User level 4 has fewer than 4 empty slots: the game will not start it."},
      {Cells({{3, CellRed}, {3, CellPurple}, {1, CellBlue}, {4, CellEmpty}}), 4, std::nullopt},
      // Other codes are slots, but not empty ones.
      {Cells({{1, CellRed}, {3, CellEmpty}, {5, CellCloneTarget}}), 50,
       "User level 50 has fewer than 4 empty slots: the game will not start it."},
      {Cells({{100, CellEmpty}}), 12, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnplayableLevelMessage(CountLevel(c.cells), c.level), c.message) << c.level;
  }
}

TEST(Browser, UpDownControlReportsOnlyWhenItsPositionMoves) {
  // The control holds 0..100 and gives the new position, or nothing when a step would leave that
  // range.
  EXPECT_EQ(UpDownStep(0, Direction::Next), 1);
  EXPECT_EQ(UpDownStep(0, Direction::Previous), std::nullopt);
  EXPECT_EQ(UpDownStep(99, Direction::Next), 100);
  EXPECT_EQ(UpDownStep(100, Direction::Next), std::nullopt);
  EXPECT_EQ(UpDownStep(100, Direction::Previous), 99);
}

TEST(Browser, LevelStepsStayWithinOneToFifty) {
  // Steps clamp to 1..50, and a browser still at 0 moves to level 1 on Next.
  const std::vector<std::tuple<int, Direction, int>> table = {
      {0, Direction::Next, 1},    {1, Direction::Next, 2},       {49, Direction::Next, 50},
      {50, Direction::Next, 50},  {50, Direction::Previous, 49}, {2, Direction::Previous, 1},
      {1, Direction::Previous, 1}};
  for (const auto& [from, direction, to] : table) {
    EXPECT_EQ(BrowseTarget(from, direction), to) << from;
  }
}

TEST(Labels, Texts) {
  EXPECT_EQ(LevelLabelText(7), "USER LEVEL 7 /50");
  EXPECT_EQ(LevelLabelText(50), "USER LEVEL 50 /50");
  EXPECT_EQ(DateLabelText("NOT DEFINED"), "Created on : NOT DEFINED");
  EXPECT_EQ(DateLabelText(""), "Created on : ");
  // The folder and the file name are joined with one space, and the name's case is kept.
  EXPECT_EQ(FileLabelText("/home/me/kraklin/", "levels.vrl"), "/home/me/kraklin/ levels.vrl");
  EXPECT_EQ(FileLabelText("/home/me/kraklin/", "LEVELS.VRL"), "/home/me/kraklin/ LEVELS.VRL");
  EXPECT_EQ(StatusText(true), "Status: Not Saved");
  EXPECT_EQ(StatusText(false), "Status: Saved To File");
}

TEST(PreviewPlaces, WaveOfTheColumns) {
  const int wave[] = {4, 5, 1, -4, -5, -1, 3, 5, 2, -3};
  // One wave offset per column, 1 to 10, used by the preview's cell places.
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(PreviewWave(c), wave[c - 1]) << c;
}

TEST(PreviewPlaces, RowOneAndCorners) {
  // In row 1, x grows by 10 for each column from 2, while y follows the wave from 7 up to 15.
  const int row1[10][2] = {{2, 7},   {12, 8},  {22, 8},  {32, 8},  {42, 9},
                           {52, 11}, {62, 13}, {72, 14}, {82, 15}, {92, 15}};
  for (int c = 1; c <= 10; ++c) {
    EXPECT_EQ(PreviewCellX(c, 1), row1[c - 1][0]) << c;
    EXPECT_EQ(PreviewCellY(c, 1), row1[c - 1][1]) << c;
  }
  // (50 + 100 - 50) / 5 = 20; (4 + 280 + 5) / 5 = 57; (-3 + 280 + 50) / 5 = 65.
  EXPECT_EQ(PreviewCellX(1, 10), 20);
  EXPECT_EQ(PreviewCellY(1, 10), 57);
  EXPECT_EQ(PreviewCellX(10, 10), 110);
  EXPECT_EQ(PreviewCellY(10, 10), 65);
}

// Grid drawing -----------------------------------------------------------------------------------

class GridDrawing : public ::testing::Test {
 protected:
  // The outline colour is the caller's choice, so one drawing can leave the outline black and the
  // next paint it red.
  void Draw(Pixel outline) { DrawEditingGrid(grid, cells, pictures, outline); }
  // gtest builds a new fixture for each test, so cells start all CellNone and the grid starts
  // fresh.
  EditorPictures pictures = TestPictures();
  Board cells{};
  Raster grid{GridImageWidth, GridImageHeight};
};

TEST_F(GridDrawing, CreatureThreePixelsInsideItsCellOrCombinedOverTheSlot) {
  cells[2][3] = CellRed;
  Draw(Black);
  // Cell [2][3] covers x 38..75, y 74..110; its lines are x = 38 and y = 74.
  EXPECT_EQ(grid.At(41, 77), RedBody | SlotBlue);
  EXPECT_EQ(grid.At(75, 110), RedBody | SlotBlue);
  EXPECT_EQ(grid.At(40, 90), SlotBlue);
  EXPECT_EQ(grid.At(60, 76), SlotBlue);
  // Between a cell's lines and its creature only the slot shows.
  EXPECT_EQ(grid.At(39, 75), SlotBlue);
  EXPECT_EQ(grid.At(38, 90), Red);
  EXPECT_EQ(grid.At(60, 74), Red);
  EXPECT_EQ(grid.At(76, 90), Red) << "the next column's line";
  EXPECT_EQ(grid.At(77, 90), Black) << "no slot right of it";
}

// Codes other than the three colours draw a bare slot, and CellNone draws black; the same cell is
// drawn over on each pass, so a black result also shows that the previous picture was cleared.
TEST_F(GridDrawing, EachColourItsOwnPictureAndOtherCodesABareSlot) {
  const std::vector<std::pair<std::uint8_t, Pixel>> table = {{CellEmpty, SlotBlue},
                                                             {CellRed, SlotBlue | RedBody},
                                                             {CellPurple, SlotBlue | PurpleBody},
                                                             {CellBlue, SlotBlue | BlueBody},
                                                             {4, SlotBlue},
                                                             {5, SlotBlue},
                                                             {7, SlotBlue},
                                                             {8, SlotBlue},
                                                             {9, SlotBlue},
                                                             {CellNone, Black}};
  for (const auto& [code, pixel] : table) {
    cells[5][5] = code;
    Draw(Red);
    // Cell [5][5]: x 152..189, y 148..184; the creature from (155, 151).
    EXPECT_EQ(grid.At(170, 170), pixel) << int(code);
  }
}

// The outline runs along x = 1, y = 1 and y = 369, one pixel inside the inner lines, and only in
// the colour passed to that drawing.
TEST_F(GridDrawing, RedOutlineOnlyFromTheSecondDrawing) {
  Draw(Black);
  EXPECT_EQ(grid.At(1, 100), Black);
  EXPECT_EQ(grid.At(100, 1), Black);
  EXPECT_EQ(grid.At(100, 369), Black);
  Draw(Red);
  EXPECT_EQ(grid.At(1, 100), Red);
  EXPECT_EQ(grid.At(100, 1), Red);
  EXPECT_EQ(grid.At(100, 369), Red);
  EXPECT_EQ(grid.At(100, 370), Black) << "nothing below the outline";
  EXPECT_EQ(grid.At(2, 100), Black);
  EXPECT_EQ(grid.At(0, 0), Black) << "no line starts at the corner";
}

TEST_F(GridDrawing, RedLinesOfEveryRowAndColumnAndNoneAtTheEnds) {
  Draw(Black);
  // Row lines lie at y = 37 * (r - 1) and column lines at x = 38 * (c - 1), so there is none after
  // the tenth column (x 377) or under the tenth row (y 370).
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(grid.At(20, 37 * (r - 1)), Red) << r;
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(grid.At(38 * (c - 1), 20), Red) << c;
  EXPECT_EQ(grid.At(342, 371), Red) << "column lines run to the bottom";
  EXPECT_EQ(grid.At(377, 371), Black);
  EXPECT_EQ(grid.At(20, 370), Black) << "no line under row 10";
}

// With every cell an empty slot, any pixel in the test slot picture's Margin colour means a margin
// was copied; ASSERT stops at the first such pixel.
TEST_F(GridDrawing, SlotMarginIsNeverCopied) {
  FillCells(cells, CellEmpty);
  Draw(Red);
  for (int y = 0; y < GridImageHeight; ++y) {
    for (int x = 0; x < GridImageWidth; ++x) ASSERT_NE(grid.At(x, y), Margin) << x << "," << y;
  }
}

// Preview drawing --------------------------------------------------------------------------------

class PreviewDrawing : public ::testing::Test {
 protected:
  void Draw() { DrawPreview(preview, cells, pictures); }
  EditorPictures pictures = TestPictures();
  Board cells{};
  // The preview starts all 0xffffffff so that pixels the drawing leaves alone can be told apart
  // from painted ones.
  Raster preview{PreviewWidth, PreviewHeight, 0xffffffff};
};

TEST_F(PreviewDrawing, OneCreatureAtTheFirstCellWhateverItsColour) {
  // The dot is the same for every colour: each code must give exactly this picture, pixel for
  // pixel.
  for (std::uint8_t code : {CellRed, CellPurple, CellBlue}) {
    cells[1][1] = code;
    Draw();
    // Slot miniature (2, 7)-(12, 17), dot (5, 9)-(9, 13) from the red creature.
    for (int y = 0; y < PreviewHeight; ++y) {
      for (int x = 0; x < PreviewWidth; ++x) {
        Pixel want = Black;
        // Only row 0 and column 0 keep their old value; every other pixel is painted, black where
        // no cell covers it.
        if (x == 0 || y == 0) want = 0xffffffff;  // kept from before
        if (x >= 2 && x < 12 && y >= 7 && y < 17) want = MiniSlot;
        if (x >= 5 && x < 9 && y >= 9 && y < 13) want = RedDot;
        ASSERT_EQ(preview.At(x, y), want) << int(code) << " at " << x << "," << y;
      }
    }
  }
}

// An empty slot shows the miniature without a dot; after the cell is cleared, its pixel goes back
// to black.
TEST_F(PreviewDrawing, EmptySlotHasNoDotAndBlankNothing) {
  cells[1][1] = CellEmpty;
  Draw();
  EXPECT_EQ(preview.At(6, 10), MiniSlot);
  cells[1][1] = CellNone;
  Draw();
  EXPECT_EQ(preview.At(6, 10), Black);
}

TEST_F(PreviewDrawing, LaterRowDrawnOverEarlierRow) {
  // [2][1] covers x 12..21, y 8..17; [1][2] covers x 4..13, y 13..22 and is drawn later.
  pictures.miniSlot = Raster(10, 11, Black);
  for (int y = 1; y < 11; ++y) {
    // Each inner pixel carries its own column in the green byte and its row in the blue byte, so a
    // preview pixel tells which source pixel was scaled onto it.
    for (int x = 1; x < 10; ++x) pictures.miniSlot.Set(x, y, 0xff000000 | (x << 8) | y);
  }
  cells[2][1] = CellEmpty;
  cells[1][2] = CellEmpty;
  Draw();
  // Pixel (12, 13) is column 8 and row 0 of [1][2]'s 10 x 10 copy of the 9 x 9 area from (1, 1):
  // source column 1 + 8 * 9 / 10 = 8, row 1.
  EXPECT_EQ(preview.At(12, 13), 0xff000000u | (8 << 8) | 1);
  // Pixel (12, 12) is only in [2][1]: column 0, row 4: source (1, 1 + 4 * 9 / 10) = (1, 4).
  EXPECT_EQ(preview.At(12, 12), 0xff000000u | (1 << 8) | 4);
}

TEST_F(PreviewDrawing, LastCellStaysInsideThePicture) {
  // With all cells filled, the last cell's miniature and dot must still be found within the
  // preview, and pixels right of the dot stay black.
  FillCells(cells, CellBlue);
  Draw();
  EXPECT_EQ(preview.At(111, 73), MiniSlot) << "[10][10] at (110, 65)";
  EXPECT_EQ(preview.At(116, 70), RedDot);
  EXPECT_EQ(preview.At(120, 70), Black);
}

}  // namespace
