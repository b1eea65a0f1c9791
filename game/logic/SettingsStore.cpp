/*
 * Reads and writes the settings profile under SettingsSection. Reading starts from the Settings
 * defaults and replaces a number only when its key is present and parses. WriteSettings writes
 * every key. WriteChangedSettings reloads the file and writes only the keys this run changed or
 * the file lacks, so values another run stored in the meantime survive. The file helpers move a
 * damaged file aside under a free name and make the folders a new file needs.
 */
#include "SettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GameSettingsFile.h"
#include "HighScores.h"

namespace {

// NameKeys[i] is the key of playerName[i + 1]; slot 0 of the names has no key.
constexpr std::array<const char*, 3> NameKeys = {"NAME1", "NAME2", "NAME3"};
constexpr std::array<const char*, HighScoreLines> HighScoreKeys = {"1ST", "2ND", "3RD",
                                                                   "4TH", "5TH", "6TH"};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex digits read as 32 bits, then as a signed number: "FFFFFFFF" gives -1 and "7FFFFFFF" gives
// 2147483647. Empty text, a non-hex character or a value past FFFFFFFF gives nothing.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// An optional sign, then digits only, with no blanks. The limit lets "-2147483648" through but
// refuses "2147483648".
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  // Negated in 64 bits, where 2147483648 fits, before narrowing to 32.
  const std::int64_t signedValue =
      negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return static_cast<std::int32_t>(signedValue);
}

// Names and high-score lines are stored so that they read back exactly, up to `limit`
// characters; a line break cannot be stored in a profile line and becomes a blank.
std::string TextValue(const std::string& text, std::size_t limit) {
  std::string oneLine = text.substr(0, limit);
  for (char& c : oneLine) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return profile::ExactValue(oneLine);
}

}  // namespace

// "0x" counts only at the very start, because it is tested before blanks are skipped, while "$"
// and decimal may follow spaces and tabs. "0x1F" and " $1F" give 31, " 12" gives 12, and "12 "
// gives nothing.
std::optional<std::int32_t> ParseSettingNumber(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHex(text.substr(2));
  }
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '$') return ParseHex(text.substr(1));
  return ParseDecimal(text);
}

std::int32_t ReadSettingNumber(std::string_view text, std::int32_t defaultValue) {
  return ParseSettingNumber(text).value_or(defaultValue);
}

// Only the low eight bits are kept, so "258" gives 2 and "-1" gives 255; an unreadable value gives
// the default.
std::uint8_t ReadOptionByte(std::string_view text, std::uint8_t defaultValue) {
  const auto number = ParseSettingNumber(text);
  if (!number) return defaultValue;
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(*number) & 0xFFu);
}

// Names and high-score lines are asked for with their defaults as fallback. Each number key
// changes its default only when the key is present and its value parses, so a garbled OPTION2
// leaves 3 players.
Settings ReadSettings(const profile::ProfileFile& file) {
  Settings s;  // holds the defaults
  for (int i = 0; i < 3; ++i) {
    s.playerName[i + 1] = file.GetString(SettingsSection, NameKeys[i], s.playerName[i + 1]);
  }
  for (int i = 0; i < HighScoreLines; ++i) {
    s.highScoreTable[i] = file.GetString(SettingsSection, HighScoreKeys[i], s.highScoreTable[i]);
  }
  auto option = [&](const char* key, std::uint8_t& byte) {
    if (auto value = file.Find(SettingsSection, key)) byte = ReadOptionByte(*value, byte);
  };
  option("OPTION1", s.options.gameType);
  option("OPTION2", s.options.playerCount);
  option("OPTION3", s.options.startLevel);
  option("OPTION4", s.options.playerType[1]);
  option("OPTION5", s.options.playerType[2]);
  option("OPTION6", s.options.playerType[3]);
  option("OPTION7", s.options.difficulty);
  if (auto value = file.Find(SettingsSection, "SIZEX"))
    s.SIZEX = ReadSettingNumber(*value, s.SIZEX);
  if (auto value = file.Find(SettingsSection, "SIZEY"))
    s.SIZEY = ReadSettingNumber(*value, s.SIZEY);
  s.marks = gamesettings::ReadMarks(file);
  return s;
}

Settings ReadSettings(const std::string& path) {
  return ReadSettings(profile::ProfileFile::Load(path));
}

// Writes every key in one call, texts cut to their limits and numbers in decimal.
profile::Result WriteSettings(const std::string& path, const Settings& s) {
  std::vector<profile::Entry> entries;
  const std::string section(SettingsSection);
  auto put = [&](const char* key, std::string value) {
    entries.push_back({section, key, std::move(value)});
  };
  // Names are cut to StoredNameMax characters and high-score lines to StoredLineMax, so a long
  // name from an edited file is stored shortened.
  for (int i = 0; i < 3; ++i) put(NameKeys[i], TextValue(s.playerName[i + 1], StoredNameMax));
  for (int i = 0; i < HighScoreLines; ++i) {
    put(HighScoreKeys[i], TextValue(s.highScoreTable[i], StoredLineMax));
  }
  put("OPTION1", std::to_string(s.options.gameType));
  put("OPTION2", std::to_string(s.options.playerCount));
  put("OPTION3", std::to_string(s.options.startLevel));
  put("OPTION4", std::to_string(s.options.playerType[1]));
  put("OPTION5", std::to_string(s.options.playerType[2]));
  put("OPTION6", std::to_string(s.options.playerType[3]));
  put("OPTION7", std::to_string(s.options.difficulty));
  put("SIZEX", std::to_string(s.SIZEX));
  put("SIZEY", std::to_string(s.SIZEY));
  // Off is the default: a file of a run that never turned the marks on holds the eighteen values.
  if (s.marks) put(gamesettings::MarksKey.data(), gamesettings::MarksValueText(true));
  return profile::WriteProfileStrings(path, entries);
}

// Compares three states: the settings as this run read them, as they are now, and as the file
// holds them at this moment. A key is written when this run changed it or the file lacks it. An
// unchanged key keeps the file's current value.
profile::Result WriteChangedSettings(const std::string& path, const Settings& asRead,
                                     const Settings& now) {
  const profile::ProfileFile file = profile::ProfileFile::Load(path);
  const Settings inFile = ReadSettings(file);
  std::vector<profile::Entry> entries;
  const std::string section(SettingsSection);
  auto text = [&](const char* key, const std::string& read, const std::string& value) {
    // For example, this run read NAME1 "PLAYER1" and left it, and another run has since stored
    // "BOB". The value equals what was read and the key exists, so BOB stays.
    if (value != read || !file.Find(SettingsSection, key)) {
      entries.push_back({section, key, TextValue(value, StoredNameMax)});
    }
  };
  auto number = [&](const char* key, std::int32_t read, std::int32_t value,
                    std::int32_t fileValue) {
    // For an option, the file value is the byte as read. OPTION2 stored as "258" reads as 2, so an
    // unchanged 2 is rewritten as "2".
    const std::string written = std::to_string(value);
    const auto stored = file.Find(SettingsSection, key);
    // Unchanged here and held by the file as the same value in another form: written as the game
    // writes numbers, which changes no one's value.
    const bool otherForm = stored && fileValue == value && *stored != written;
    if (value != read || !stored || otherForm) entries.push_back({section, key, written});
  };
  for (int i = 0; i < 3; ++i) {
    text(NameKeys[i], asRead.playerName[i + 1], now.playerName[i + 1]);
  }
  const auto table =
      MergeHighScores(asRead.highScoreTable, now.highScoreTable, inFile.highScoreTable);
  for (int i = 0; i < HighScoreLines; ++i) {
    // The merged list is this run's word on every line, whatever the file held.
    if (table[i] != inFile.highScoreTable[i] || !file.Find(SettingsSection, HighScoreKeys[i])) {
      entries.push_back({section, HighScoreKeys[i], TextValue(table[i], StoredLineMax)});
    }
  }
  const GameOptions& r = asRead.options;
  const GameOptions& n = now.options;
  const GameOptions& f = inFile.options;
  number("OPTION1", r.gameType, n.gameType, f.gameType);
  number("OPTION2", r.playerCount, n.playerCount, f.playerCount);
  number("OPTION3", r.startLevel, n.startLevel, f.startLevel);
  number("OPTION4", r.playerType[1], n.playerType[1], f.playerType[1]);
  number("OPTION5", r.playerType[2], n.playerType[2], f.playerType[2]);
  number("OPTION6", r.playerType[3], n.playerType[3], f.playerType[3]);
  number("OPTION7", r.difficulty, n.difficulty, f.difficulty);
  number("SIZEX", asRead.SIZEX, now.SIZEX, inFile.SIZEX);
  number("SIZEY", asRead.SIZEY, now.SIZEY, inFile.SIZEY);
  // MARKS only when this run changed it: a file that never had it keeps the eighteen values.
  if (now.marks != asRead.marks) {
    entries.push_back(
        {section, std::string(gamesettings::MarksKey), gamesettings::MarksValueText(now.marks)});
  }
  return profile::WriteProfileStrings(path, entries);
}

std::string SettingsFilePath(const char* xdgConfigHome, const char* home) {
  return gamesettings::FilePath(xdgConfigHome, home);
}

std::string SettingsFilePath() {
  return gamesettings::FilePath();
}

// Tries "<path>.damaged", then ".damaged-2" up to ".damaged-100", and returns the first name
// nothing holds, or an empty string with `error` set. Only a taken name moves on to the next; a
// failed rename ends the search at once.
std::string MoveDamagedFileAside(const std::string& path, std::string& error) {
  constexpr int MaxTries = 100;
  for (int n = 1; n <= MaxTries; ++n) {
    // Built with append: GCC 12 at -O3 misreads "-" + std::to_string(n) as an overlapping copy.
    std::string aside = path;
    aside.append(".damaged");
    if (n > 1) aside.append("-").append(std::to_string(n));
    // lstat, so a dangling link of that name still counts as taken.
    struct stat st {};
    if (::lstat(aside.c_str(), &st) == 0) continue;  // an earlier damaged file keeps its name
    // The link itself, not what it leads to, when the settings file is a symbolic link.
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    error = "cannot move " + path + " to " + aside + ": " + std::strerror(errno);
    return {};
  }
  error = "cannot move " + path + " aside: every name for it is taken";
  return {};
}

// Makes each folder of the path in turn, treating one that already exists as fine, then reports
// whether the full folder is a directory. For "/a/b/c/f" it makes "/a", "/a/b" and "/a/b/c"; a
// bare name or a file at the root needs no folder and returns true.
bool CreateParentFolders(const std::string& filePath) {
  const std::size_t slash = filePath.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = filePath.substr(0, slash);
  // pos starts at 1, so a leading '/' is never made on its own.
  for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    // The user's alone, as the XDG rules ask of the folders they name (and as the user level
    // folder is made).
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  // mkdir also gives EEXIST for a plain file of that name, so this stat decides. It follows links,
  // so a link to a folder passes.
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
