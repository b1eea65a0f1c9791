#pragma once
// The editor's rules as plain calculations: the object chooser's codes, where a press on the grid
// lands, Fill and Clear, the counts and warnings of a save, the level browser's steps, the texts of
// the labels and the places of the preview's miniatures.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"
#include "UserLevelFile.h"

namespace editor {

// The items of the object chooser, in the order of the radio group.
constexpr int ItemCount = 5;
constexpr int ItemSquare = 0;
constexpr int ItemRed = 1;
constexpr int ItemPurple = 2;
constexpr int ItemBlue = 3;
constexpr int ItemBlank = 4;
inline constexpr std::array<std::string_view, ItemCount> ItemTexts = {
    "Square", "Red    Player", "Purple Player", "Blue    Player", "Blank"};
// The cell code an item puts into the grid; items outside 0..4 give the empty slot of item 0.
std::uint8_t ItemCellCode(int item);

// Editing grid geometry: a cell is 38 x 37 pixels of the grid image, which is 378 x 372.
constexpr int GridCellWidth = 38;
constexpr int GridCellHeight = 37;
constexpr int GridImageWidth = 378;
constexpr int GridImageHeight = 372;
// The cell under a pixel of the grid image, or nothing below row 10 or right of column 10.
std::optional<CellPos> CellAtPixel(int x, int y);

// Puts `code` into all 100 cells; Clear is Fill with CellNone.
void FillCells(Board& cells, std::uint8_t code);

// What Save counts over the 100 cells.
struct LevelCounts {
  int slotCount = 0;  // cells that are not CellNone
  int red = 0;
  int purple = 0;
  int blue = 0;
  int empty = 0;  // empty slots (CellEmpty)
};
LevelCounts CountLevel(const Board& cells);
// The warnings shown before a save, in order; none of them stops it.
std::vector<std::string_view> SaveMessages(const LevelCounts& counts);
// The warning shown after those when the game will not start level `level` (too few empty slots
// to move into); nothing when it will. It does not stop the save either.
std::optional<std::string> UnplayableLevelMessage(const LevelCounts& counts, int level);

// Level browser: the up-down control keeps its own position 0..100 and reports a step only when
// that position moves; the level follows within 1..50.
enum class Direction { Next, Previous };
constexpr int UpDownMin = 0;
constexpr int UpDownMax = 100;
// The new position, or nothing when the control stays where it is (and reports no click).
std::optional<int> UpDownStep(int position, Direction direction);
// The level a step leads to from `level` (0 before the first step); unchanged at the ends.
int BrowseTarget(int level, Direction direction);

// Label texts.
std::string LevelLabelText(int level);             // "USER LEVEL 7 /50"
std::string DateLabelText(std::string_view date);  // "Created on : " + date
// folder + " " + the name of the user level file in use ("levels.vrl" before the first save)
std::string FileLabelText(std::string_view folder, std::string_view fileName);
std::string_view StatusText(bool unsaved);

// Top-left pixel of the miniature of cell [c][r] in the preview image.
int PreviewWave(int c);  // 5 sin(c), rounded
int PreviewCellX(int c, int r);
int PreviewCellY(int c, int r);

}  // namespace editor
