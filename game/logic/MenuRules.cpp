/*
 * Gives the options screen its numbers: the option byte each row edits, each row's largest value
 * from one table, how a value wraps at its ends, and where the cursor goes when it skips the rows
 * of absent players. The new-game limits come from the same table, so a new game's ranges match
 * what the arrow keys can reach.
 */
#include "MenuRules.h"

#include "Rules.h"
#include "UserLevelFile.h"

namespace {

constexpr std::uint8_t RowCount = 7;
// A player row steps through computer (1), human (2) and a player on another machine (3).
constexpr std::uint8_t RowMaximum[RowCount] = {3, 3, 50, 3, 3, 3, 4};
// Row 2's maximum (50) and row 1's (3): changing a row's arrow-key limit moves the new-game range
// with it.
constexpr std::uint8_t LevelMaximum = RowMaximum[2];
constexpr std::uint8_t PlayersMinimum = 2, PlayersMaximum = RowMaximum[1];

// The count that decides which player rows are skipped: 1..3 stays as stored, and anything else
// (0, 4, 255) counts as 3.
std::uint8_t PlayersForSkipping(std::uint8_t playerCount) {
  return playerCount >= 1 && playerCount <= 3 ? playerCount : 3;
}

}  // namespace

std::uint8_t WrapMainMenuCursor(std::uint8_t cursor) {
  if (cursor == 0) return MenuQuit;
  if (cursor > MenuQuit) return MenuNewGame;
  return cursor;
}

std::uint8_t* OptionOfRow(GameOptions& options, std::uint8_t row) {
  switch (row) {
    case 0:
      return &options.gameType;
    case 1:
      return &options.playerCount;
    case 2:
      return &options.startLevel;
    case 3:
    case 4:
    case 5:
      // Rows 3, 4 and 5 give playerType[1], [2] and [3]; index 0 is never edited.
      return &options.playerType[row - 2];
    case 6:
      return &options.difficulty;
    default:
      return nullptr;
  }
}

std::uint8_t OptionRowMaximum(std::uint8_t row) {
  return row < RowCount ? RowMaximum[row] : 0;
}

std::uint8_t OptionAfterRight(std::uint8_t value, std::uint8_t maximum) {
  return value >= maximum ? 1 : static_cast<std::uint8_t>(value + 1);
}

std::uint8_t OptionAfterLeft(std::uint8_t value, std::uint8_t maximum) {
  return value <= 1 ? maximum : static_cast<std::uint8_t>(value - 1);
}

std::uint8_t OptionsRowAbove(std::uint8_t row, std::uint8_t playerCount) {
  // With two players, Up from row 6 gives 5, which becomes 2 + 2 = 4, player 2's row. From row 0
  // the cursor first wraps to 6.
  const std::uint8_t above = row == 0 || row > RowDifficulty ? RowDifficulty : row - 1;
  if (above == RowFirstPlayer + 2) return PlayersForSkipping(playerCount) + 2;
  return above;
}

std::uint8_t OptionsRowBelow(std::uint8_t row, std::uint8_t playerCount) {
  const std::uint8_t below = row < RowDifficulty ? row + 1 : 0;
  // With two players, Down from row 4 gives 5 = 2 + 3, the first absent player's row, so the
  // cursor jumps to 6. With three players, 6 = 3 + 3 is row 6 anyway.
  if (below == PlayersForSkipping(playerCount) + 3) return RowDifficulty;
  return below;
}

void BringIntoRangeForNewGame(GameOptions& options) {
  if (options.startLevel < 1) options.startLevel = 1;
  if (options.startLevel > LevelMaximum) options.startLevel = LevelMaximum;
  if (options.playerCount < PlayersMinimum || options.playerCount > PlayersMaximum) {
    options.playerCount = PlayersMaximum;
  }
}

std::string UserLevelRefusal(const Board& level, int players) {
  int empty = 0;
  ForEachCell([&](int c, int r) { empty += level[c][r] == CellEmpty; });
  if (empty < UserLevelMinEmptySlots) {
    return "it has fewer than " + std::to_string(UserLevelMinEmptySlots) + " empty slots";
  }
  const CreatureCounts counts = CountCreatures(level);
  // Only seats 1..players count, never past the end of the counts array; one creature of any of
  // them is enough.
  for (int p = 1; p <= players && p < static_cast<int>(counts.size()); ++p) {
    if (counts[p] > 0) return {};
  }
  return "it has no creature of a player in the game";
}
