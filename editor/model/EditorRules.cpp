/*
 * Holds the editor's rules as pure functions over boards, counts and numbers, with no window or
 * file state, so the session and the drawing code share one set of answers. Press positions map to
 * 1-based cells, Save uses CountLevel with SaveMessages and UnplayableLevelMessage, the browser
 * uses UpDownStep and BrowseTarget, and the preview places its miniatures with PreviewCellX and
 * PreviewCellY.
 */
#include "EditorRules.h"

#include <cmath>

namespace editor {

std::uint8_t ItemCellCode(int item) {
  static constexpr std::array<std::uint8_t, ItemCount> codes = {CellEmpty, CellRed, CellPurple,
                                                                CellBlue, CellNone};
  // Any item outside the table falls back to the empty slot rather than reading past it.
  if (item < 0 || item >= ItemCount) return CellEmpty;
  return codes[static_cast<std::size_t>(item)];
}

std::optional<CellPos> CellAtPixel(int x, int y) {
  // Needed because integer division truncates toward zero: x = -5 would otherwise give column 1.
  if (x < 0 || y < 0) return std::nullopt;
  // x 40 gives column 2 and x 377 gives column 10; x 380 gives column 11, which InBoard rejects.
  const int col = x / GridCellWidth + 1;
  const int row = y / GridCellHeight + 1;
  if (!InBoard(col, row)) return std::nullopt;
  return CellPos{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
}

void FillCells(Board& cells, std::uint8_t code) {
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) cells[col][row] = code;
  }
}

LevelCounts CountLevel(const Board& cells) {
  LevelCounts counts;
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) {
      const std::uint8_t code = cells[col][row];
      // Each comparison adds 0 or 1, so every cell is counted once in each total that fits it.
      counts.slotCount += code != CellNone;
      counts.red += code == CellRed;
      counts.purple += code == CellPurple;
      counts.blue += code == CellBlue;
      counts.empty += code == CellEmpty;
    }
  }
  return counts;
}

std::vector<std::string_view> SaveMessages(const LevelCounts& counts) {
  std::vector<std::string_view> messages;
  if (counts.red == 0) messages.push_back("You need a Red player Start Position");
  if (counts.purple == 0) messages.push_back("You need a Purple player Start Position");
  if (counts.blue == 0) messages.push_back("You need a Blue player Start Position");
  // Both size warnings use strict limits: 90 slots and 10 slots pass without a warning.
  if (counts.slotCount > 90) messages.push_back("WARNING your level seems Big !");
  if (counts.slotCount < 10) messages.push_back("WARNING your level seems too little !");
  return messages;
}

std::optional<std::string> UnplayableLevelMessage(const LevelCounts& counts, int level) {
  if (counts.empty >= UserLevelMinEmptySlots) return std::nullopt;
  return "User level " + std::to_string(level) + " has fewer than " +
         std::to_string(UserLevelMinEmptySlots) + " empty slots: the game will not start it.";
}

std::optional<int> UpDownStep(int position, Direction direction) {
  // From position 100, Next gives 101, which is out of range, so no step is reported.
  const int next = position + (direction == Direction::Next ? 1 : -1);
  if (next < UpDownMin || next > UpDownMax) return std::nullopt;
  return next;
}

int BrowseTarget(int level, Direction direction) {
  // From level 0, Next gives 1 and Previous keeps 0; at 50, Next keeps 50.
  if (level < UserLevelCount && direction == Direction::Next) return level + 1;
  if (level > 1 && direction == Direction::Previous) return level - 1;
  return level;
}

std::string LevelLabelText(int level) {
  return "USER LEVEL " + std::to_string(level) + " /50";
}

std::string DateLabelText(std::string_view date) {
  return "Created on : " + std::string(date);
}

std::string FileLabelText(std::string_view folder, std::string_view fileName) {
  return std::string(folder) + " " + std::string(fileName);
}

std::string_view StatusText(bool unsaved) {
  return unsaved ? "Status: Not Saved" : "Status: Saved To File";
}

int PreviewWave(int c) {
  // c = 1 gives 5 sin 1 = 4.21, which rounds to 4.
  return static_cast<int>(std::lround(5.0 * std::sin(static_cast<double>(c))));
}

int PreviewCellX(int c, int r) {
  // Each column moves 10 pixels right and each row 2: cell [1][1] is at x 2, cell [10][10] at x
  // 110.
  return (50 * c + 10 * r - 50) / 5;
}

int PreviewCellY(int c, int r) {
  // Rows go 5.6 pixels down, columns add a 1-pixel slope plus the wave: cell [1][1] gives (4 + 28
  // + 5) / 5 = 7.
  return (PreviewWave(c) + 28 * r + 5 * c) / 5;
}

}  // namespace editor
