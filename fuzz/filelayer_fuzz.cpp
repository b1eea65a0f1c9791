// Fuzzes the file layer itself: the input bytes become a user level file and a settings file in a
// temporary folder; each is loaded, edited through the programs' own writes, and read back. Every
// line the edit did not touch must keep its bytes, and the values written must read back.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Profile.h"
#include "SettingsStore.h"
#include "TextEncoding.h"
#include "UserLevelCache.h"
#include "UserLevelFile.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "filelayer_fuzz: %s\n", what);
    std::abort();
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct TextLine {
  std::string text;  // without its line end
  std::string end;   // "\r\n", "\n", "\r" or "" for an unterminated last line
};

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    const std::size_t width =
        (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    lines.push_back(
        {std::string(text.substr(start, i - start)), std::string(text.substr(i, width))});
    i += width - 1;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back({std::string(text.substr(start)), ""});
  return lines;
}

// Which lines a write of `keys` into `section` may change: the first line of each key in the block
// of the first header of that section. The rest must stay as they are.
struct Touch {
  std::vector<bool> touched;
  bool sectionFound = false;
};

Touch TouchedLines(const std::vector<TextLine>& lines, std::string_view section,
                   const std::vector<std::string>& keys) {
  Touch t;
  t.touched.assign(lines.size(), false);
  std::vector<bool> keySeen(keys.size(), false);
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view s = Trim(lines[i].text);
    if (s.empty() || s.front() == ';') continue;
    if (s.front() == '[') {
      const std::size_t close = s.find(']');
      const bool match =
          close != std::string_view::npos && SameName(s.substr(1, close - 1), section);
      inSection = match && !t.sectionFound;
      if (match) t.sectionFound = true;
      continue;
    }
    const std::size_t eq = s.find('=');
    if (!inSection || eq == std::string_view::npos) continue;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (!keySeen[k] && SameName(s.substr(0, eq), keys[k])) {
        keySeen[k] = true;
        t.touched[i] = true;
      }
    }
  }
  return t;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(out.good(), "cannot write the fuzz input");
}

// The old file's untouched lines, in order and byte for byte, are the new file's lines without
// those the write made or changed (the unterminated last line may have gained a line end).
void CheckUntouchedLines(std::string_view oldText, std::string_view newText,
                         std::string_view section, const std::vector<std::string>& keys) {
  // A UTF-8 byte order mark belongs to the file, not to its first line.
  constexpr std::string_view Bom = "\xEF\xBB\xBF";
  Check(oldText.starts_with(Bom) == newText.starts_with(Bom), "the byte order mark changed");
  if (oldText.starts_with(Bom)) {
    oldText.remove_prefix(Bom.size());
    newText.remove_prefix(Bom.size());
  }
  const std::vector<TextLine> before = SplitLines(oldText);
  const std::vector<TextLine> after = SplitLines(newText);
  const Touch oldTouch = TouchedLines(before, section, keys);
  const Touch newTouch = TouchedLines(after, section, keys);
  std::vector<TextLine> kept;
  bool headerAddedSkipped = oldTouch.sectionFound;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (newTouch.touched[i]) continue;
    const std::string_view s = Trim(after[i].text);
    if (!headerAddedSkipped && s.starts_with("[") && s.ends_with("]") &&
        SameName(s.substr(1, s.size() - 2), section)) {
      headerAddedSkipped = true;
      continue;
    }
    kept.push_back(after[i]);
  }
  std::vector<TextLine> expected;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!oldTouch.touched[i]) expected.push_back(before[i]);
  }
  Check(kept.size() == expected.size(), "a write added or lost lines it did not write");
  for (std::size_t i = 0; i < kept.size(); ++i) {
    Check(kept[i].text == expected[i].text, "an untouched line changed");
    const bool lastGainedEnd =
        i + 1 == expected.size() && expected[i].end.empty() && !kept[i].end.empty();
    Check(kept[i].end == expected[i].end || lastGainedEnd, "an untouched line end changed");
  }
}

std::string& FolderName() {
  static std::string folder;
  return folder;
}

// One temporary folder for the whole run, removed at its end.
const std::string& Folder() {
  if (FolderName().empty()) {
    // In memory when the system offers it: every write syncs the file to its disk.
    struct stat st {};
    const bool shm =
        ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0;
    std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/kraklin-fuzz-XXXXXX";
    Check(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
    FolderName() = pattern + "/";
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FolderName(), ignored);
    });
  }
  return FolderName();
}

void FuzzUserLevelFile(std::string_view input, std::uint8_t selector) {
  const std::string path = Folder() + "Levels.vrl";
  WriteBytes(path, input);
  const auto decoded = profile::DecodeFileText(input);
  const profile::ProfileFile loaded = profile::ProfileFile::Load(path);
  Check(loaded.Present() == decoded.has_value(), "a readable file was not loaded");
  Check(loaded.Present() || !loaded.Problem().empty(), "an unusable file without a reason");
  UserLevelCache cache(0);
  const int n = 1 + selector % UserLevelCount;
  const UserLevelCache::Loaded viaCache = cache.Load(Folder(), n);
  Check(viaCache.exists, "the user level file was not found");
  Check(viaCache.level.cells == ReadUserLevel(loaded, n).cells, "cache and file differ");

  Board cells{};
  for (int k = 0; k < 100; ++k) {
    const std::uint8_t codes[] = {0, 1, 2, 3, 6};
    cells[k % 10 + 1][k / 10 + 1] = codes[(k * 7 + selector) % 5];
  }
  const profile::Result result = WriteUserLevel(path, n, cells, "17/12/2026");
  if (!decoded) {
    Check(!result.ok(), "an undecodable file was rewritten");
    Check(ReadBytes(path) == input, "a refused write changed the file");
    return;
  }
  Check(result.ok(), "a write into a readable file failed");
  const std::string bytes = ReadBytes(path);
  const auto after = profile::DecodeFileText(bytes);
  Check(after.has_value() && after->encoding == decoded->encoding, "the encoding changed");
  const UserLevel back = ReadUserLevel(path, n);
  Check(back.defined && back.date == "17/12/2026" && !back.damaged, "the level does not read back");
  for (int col = 1; col <= 10; ++col) {
    for (int row = 1; row <= 10; ++row) Check(back.cells[col][row] == cells[col][row], "cell");
  }
  const std::string num = std::to_string(n);
  CheckUntouchedLines(
      decoded->text, after->text, "User Level",
      {"Level " + num + " Creation Date", "Level " + num + " Name", "Level " + num + " Data"});
}

void FuzzSettingsFile(std::string_view input, std::uint8_t selector) {
  const std::string path = Folder() + "KRAKLIN.ini";
  WriteBytes(path, input);
  const auto decoded = profile::DecodeFileText(input);
  Settings settings = ReadSettings(path);
  settings.SIZEX = selector * 1000 - 70000;
  settings.options.startLevel = selector;
  // A name from the input's printable bytes, blanks and quotes included.
  std::string name;
  for (char c : input.substr(0, 12)) name += (c >= ' ' && c <= '~') ? c : '_';
  settings.playerName[2] = name;
  const profile::Result result = WriteSettings(path, settings);
  if (!decoded) {
    Check(!result.ok() && ReadBytes(path) == input, "an undecodable settings file was rewritten");
    return;
  }
  Check(result.ok(), "a settings write failed");
  const Settings back = ReadSettings(path);
  Check(back.SIZEX == settings.SIZEX && back.options.startLevel == selector, "numbers read back");
  // Names are written at most 7 characters long, as the name editor makes them.
  Check(back.playerName[2] == name.substr(0, 7), "the name does not read back");
  const auto after = profile::DecodeFileText(ReadBytes(path));
  Check(after.has_value() && after->encoding == decoded->encoding, "the encoding changed");
  CheckUntouchedLines(
      decoded->text, after->text, "KRAKLIN",
      {"NAME1", "NAME2", "NAME3", "1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "OPTION1", "OPTION2",
       "OPTION3", "OPTION4", "OPTION5", "OPTION6", "OPTION7", "SIZEX", "SIZEY"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  FuzzUserLevelFile(input, selector);
  FuzzSettingsFile(input, selector);
  return 0;
}
