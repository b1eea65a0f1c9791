#include "UserLevelFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "ProgramFolder.h"
#include "UserLevelFolder.h"

namespace {

constexpr std::string_view Section = "User Level";
// Data keys go through the section name with a trailing blank; it names the same section.
constexpr std::string_view DataSection = "User Level ";
constexpr int LevelStringLength = BoardSide * BoardSide;

std::string DateKey(int n) {
  return "Level " + std::to_string(n) + " Creation Date";
}
std::string NameKey(int n) {
  return "Level " + std::to_string(n) + " Name ";
}
std::string DataKey(int n) {
  return "Level " + std::to_string(n) + " Data";
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// The usual spellings first: cheap lookups on every frame of the options screen.
constexpr std::array<std::string_view, 3> PreferredNames = {"Levels.vrl", "levels.vrl",
                                                            "LEVELS.VRL"};

// Any other spelling, by reading the folder.
std::optional<std::string> ScanForLevelFile(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!SameNameNoCase(name, GameLevelFileName)) continue;
    if (best && name >= std::string_view(*best)) continue;
    if (IsRegularFile(folder + std::string(name))) best = std::string(name);
  }
  ::closedir(dir);
  if (!best) return std::nullopt;
  return folder + *best;
}

// Reads the file when it is one; nullopt when nothing that can be a level file is there. A file
// that exists but cannot be used (unreadable, too large, undecodable) exists without levels.
std::optional<LoadedLevelFile> TryLoad(const std::string& path) {
  profile::ProfileFile file = profile::ProfileFile::Load(path);
  if (file.Present()) return LoadedLevelFile{true, std::move(file)};
  if (file.Problem().empty()) return std::nullopt;
  // A folder or a device of that name is no level file.
  if (IsRegularFile(path)) return LoadedLevelFile{true, std::move(file)};
  return std::nullopt;
}

bool IsLevelDigit(char c) {
  return c == '0' + CellNone || c == '0' + CellEmpty || c == '0' + CellRed ||
         c == '0' + CellPurple || c == '0' + CellBlue;
}

}  // namespace

std::optional<std::string> FindUserLevelFile(const std::string& folder) {
  for (std::string_view name : PreferredNames) {
    std::string path = folder + std::string(name);
    if (IsRegularFile(path)) return path;
  }
  return ScanForLevelFile(folder);
}

LoadedLevelFile LoadUserLevelFile(const std::string& folder) {
  for (std::string_view name : PreferredNames) {
    if (auto loaded = TryLoad(folder + std::string(name))) return std::move(*loaded);
  }
  if (auto path = ScanForLevelFile(folder)) {
    if (auto loaded = TryLoad(*path)) return std::move(*loaded);
  }
  return {};
}

std::string UserLevelPath(const std::string& folder, std::string_view name) {
  if (auto found = FindUserLevelFile(folder)) return *found;
  return folder + std::string(name);
}

std::string UserLevelPath() {
  return UserLevelPath(UserLevelFolder(ProgramFolder()));
}

std::string MakeLevelString(const Board& cells) {
  std::string digits;
  digits.reserve(LevelStringLength);
  for (int row = 1; row <= BoardSide; ++row) {
    for (int col = 1; col <= BoardSide; ++col) {
      digits += static_cast<char>('0' + cells[col][row]);
    }
  }
  return digits;
}

int DecodeLevelString(std::string_view data, Board& cells) {
  int taken = 0;
  for (int k = 0; k < LevelStringLength; ++k) {
    const int col = k % BoardSide + 1;
    const int row = k / BoardSide + 1;
    // A level holds holes, slots and creatures only: a target mark or another digit would give
    // a position no game can reach (a mark the rules take for a move of the last selection).
    const bool digit = taken == k && k < static_cast<int>(data.size()) && IsLevelDigit(data[k]);
    if (digit) {
      cells[col][row] = static_cast<std::uint8_t>(data[k] - '0');
      ++taken;
    } else {
      cells[col][row] = CellNone;
    }
  }
  return taken;
}

UserLevel ReadUserLevel(const profile::ProfileFile& file, int n) {
  // "User Level " of the Data key names the same section as "User Level", so one pass over the
  // file finds both keys.
  const std::string dateKey = DateKey(n);
  const std::string dataKey = DataKey(n);
  const std::array<std::string_view, 2> keys = {dateKey, dataKey};
  std::array<std::optional<std::string_view>, 2> values;
  file.FindEach(Section, keys, values);
  UserLevel level;
  level.date = values[0].value_or(LevelNotDefined);
  level.defined = level.date != LevelNotDefined;
  if (!level.defined) return level;
  const std::string_view data = values[1].value_or("No");
  level.damaged = DecodeLevelString(data, level.cells) != LevelStringLength;
  return level;
}

UserLevel ReadUserLevel(const std::string& path, int n) {
  return ReadUserLevel(profile::ProfileFile::Load(path), n);
}

profile::Result WriteUserLevel(const std::string& path, int n, const Board& cells,
                               std::string_view date) {
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) {
      if (cells[col][row] > 9) {
        return {"cannot write " + path + ": level " + std::to_string(n) +
                " holds a cell code of more than one digit"};
      }
    }
  }
  const std::array<profile::Entry, 3> entries = {
      profile::Entry{std::string(Section), DateKey(n), std::string(date)},
      profile::Entry{std::string(Section), NameKey(n), "Brom"},
      profile::Entry{std::string(DataSection), DataKey(n), MakeLevelString(cells)},
  };
  return profile::WriteProfileStrings(path, entries);
}
