#pragma once
// The user level file that the editor writes and the game reads: INI text, section "User Level",
// three keys per level ("Level N Creation Date", "Level N Name", "Level N Data"), the level as a
// LevelString of 100 digits, row by row.
#include <optional>
#include <string>
#include <string_view>

#include "Board.h"
#include "Profile.h"

constexpr int UserLevelCount = 50;
// The game starts a user level only when it has at least this many empty slots to move into; the
// editor warns at Save about a level with fewer.
constexpr int UserLevelMinEmptySlots = 4;
inline constexpr std::string_view GameLevelFileName = "Levels.vrl";
inline constexpr std::string_view EditorLevelFileName = "levels.vrl";
inline constexpr std::string_view LevelNotDefined = "NOT DEFINED";

// The existing user level file in `folder` (which ends with "/"), whatever the case of its name.
// When several spellings exist both programs pick the same one: "Levels.vrl", then "levels.vrl",
// then "LEVELS.VRL", then the first other spelling in byte order.
std::optional<std::string> FindUserLevelFile(const std::string& folder);

// The user level file of `folder` read whole, found as FindUserLevelFile finds it; cheaper than
// finding and then loading. `exists` also holds for a file that exists but cannot be used; its
// file.Problem() then says why.
struct LoadedLevelFile {
  bool exists = false;
  profile::ProfileFile file;
};
LoadedLevelFile LoadUserLevelFile(const std::string& folder);

// The user level file in `folder`: the existing one whatever its case, else folder + `name`
// ("Levels.vrl" for the game, "levels.vrl" for the editor, which creates it under that name).
std::string UserLevelPath(const std::string& folder, std::string_view name = GameLevelFileName);
// The same for the running program, in the folder UserLevelFolder chooses for it.
std::string UserLevelPath();

struct UserLevel {
  std::string date{LevelNotDefined};  // the Creation Date value, or "NOT DEFINED"
  bool defined = false;
  // The Data value did not begin with 100 cell digits (0, 1, 2, 3 or 6); `cells` holds the cells
  // before the first fault and CellNone after it.
  bool damaged = false;
  Board cells{};  // columns and rows 1..10; the border stays 0
};

// Level n (1..50) as it stands in the profile; a missing file reads as one without keys.
UserLevel ReadUserLevel(const profile::ProfileFile& file, int n);
UserLevel ReadUserLevel(const std::string& path, int n);

// Stores level n with its date, the author name and the cells, in one atomic write of the file:
// either all three keys are written or the file keeps its old content. Cells must be codes 0..9.
profile::Result WriteUserLevel(const std::string& path, int n, const Board& cells,
                               std::string_view date);

// The 100 digits of the cells, row by row, each row from column 1 to 10; the cells must be 0..9.
std::string MakeLevelString(const Board& cells);
// Fills columns and rows 1..10 of `cells` from the digits of `data` in the same order, stopping at
// the first character that is not the digit of a level's cell (0, 1, 2, 3 or 6) or at the end of
// the text; the cells after the stop are set to CellNone. Returns how many cells were taken from
// the text (100 when it is whole).
int DecodeLevelString(std::string_view data, Board& cells);
