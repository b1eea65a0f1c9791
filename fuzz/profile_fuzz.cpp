// Fuzzes the profile reader and writer against a plain model of the reading rules, and the
// reading of stored numbers and level strings. Any mismatch aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Profile.h"
#include "SettingsStore.h"
#include "UserLevelFile.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash, with the reason printed on stderr.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "profile_fuzz: %s\n", what);
    std::abort();
  }
}

// Only spaces and tabs are trimmed; any other whitespace stays part of the text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Lowers ASCII letters only, so names that differ in other letters stay distinct.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Strips one pair of quotes only when both ends have the same kind. "'a\"" stays as it is, and a
// lone quote character of size 1 is kept.
std::string Unquote(std::string_view v) {
  v = Trim(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

// The reading rules written the simple way: split into lines, then walk them.
struct Model {
  // (lower section, lower key) -> value, for keys of the first block of each section name.
  std::map<std::pair<std::string, std::string>, std::string> values;
  // Lists every header, repeats included; keyNames lists every key of a first block in file order,
  // duplicates included.
  std::vector<std::string> sectionNames;  // as written, trimmed
  std::vector<std::string> keyNames;
};

Model BuildModel(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The loop runs to text.size() so that a final line without a line end is still collected. An
  // empty text yields one empty line, and a text ending in a line end gets no extra empty line.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size()) {
      if (start < text.size() || lines.empty()) lines.push_back(text.substr(start));
      break;
    }
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      // CR LF counts as one line end, while a lone CR or LF each end a line: "a\r\r\nb" splits
      // into "a", "" and "b".
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  Model m;
  std::map<std::string, bool> seen;
  bool firstBlock = false;
  std::string section;
  for (std::string_view raw : lines) {
    const std::string_view t = Trim(raw);
    if (t.empty() || t[0] == ';') continue;
    if (t[0] == '[') {
      const std::size_t close = t.find(']');
      // A header without ']' ends the current block, so the keys after it are dropped until the
      // next valid header.
      if (close == std::string_view::npos) {
        firstBlock = false;
        continue;
      }
      const std::string_view name = Trim(t.substr(1, close - 1));
      m.sectionNames.emplace_back(name);
      section = Lower(name);
      // Only the first header of each lower-cased name takes keys, so in "[A] ... [a]" the second
      // block is ignored.
      firstBlock = !seen[section];
      seen[section] = true;
      continue;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos || !firstBlock) continue;
    const std::string_view key = Trim(t.substr(0, eq));
    m.keyNames.emplace_back(key);
    // emplace keeps the first value when a key repeats within the block.
    m.values.emplace(std::make_pair(section, Lower(key)), Unquote(t.substr(eq + 1)));
  }
  return m;
}

std::optional<std::string> Lookup(const Model& m, std::string_view section, std::string_view key) {
  // Looks names up blank- and case-insensitively, the same way the model stored them.
  auto it = m.values.find({Lower(Trim(section)), Lower(Trim(key))});
  if (it == m.values.end()) return std::nullopt;
  return it->second;
}

void CheckAgainstModel(const profile::ProfileFile& file, const Model& m) {
  int checked = 0;
  for (const auto& [names, value] : m.values) {
    const auto found = file.Find(names.first, names.second);
    Check(found.has_value() && *found == value, "a key of the model was not found as it is");
    // At most 64 keys are compared, which keeps each run short on large inputs.
    if (++checked == 64) break;
  }
  // Crosses the first 8 section names with the first 8 key names, so pairs that do not exist are
  // checked to be absent as well.
  for (std::size_t s = 0; s < m.sectionNames.size() && s < 8; ++s) {
    for (std::size_t k = 0; k < m.keyNames.size() && k < 8; ++k) {
      const auto found = file.Find(m.sectionNames[s], m.keyNames[k]);
      const auto expected = Lookup(m, m.sectionNames[s], m.keyNames[k]);
      Check(found.has_value() == expected.has_value(), "presence differs from the model");
      if (found) Check(*found == *expected, "value differs from the model");
    }
  }
}

void CheckNumber(std::string_view text) {
  const auto number = ParseSettingNumber(text);
  if (number) {
    // Any number accepted must read back the same from its plain decimal text.
    Check(ParseSettingNumber(std::to_string(*number)) == number, "decimal text does not read back");
  }
  // Plain decimal text within the 32-bit range must read as itself.
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  std::string_view digits = t;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // Fewer than 19 digits keeps strtoll within the range of long long, since 18 digits stay below
  // 10^18. A 0x prefix is tested on the untrimmed text.
  const bool decimal = !digits.empty() && digits.size() < 19 &&
                       digits.find_first_not_of("0123456789") == std::string_view::npos &&
                       !(text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'));
  if (decimal) {
    const long long value = std::strtoll(std::string(t).c_str(), nullptr, 10);
    // "2147483648" is just over INT32_MAX, so it must read as no number.
    const bool fits = value >= INT32_MIN && value <= INT32_MAX;
    Check(number.has_value() == fits, "decimal range check");
    if (fits) Check(*number == value, "decimal value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  CheckNumber(input);
  Board cells{};
  const int taken = DecodeLevelString(input, cells);
  Check(taken >= 0 && taken <= 100, "level string length");
  // Cells are the digits 0, 1, 2, 3 and 6; reading stops at anything else.
  Check(taken == 100 || taken == static_cast<int>(input.size()) ||
            std::string_view("01236").find(input[taken]) == std::string_view::npos,
        "level string stopped on a cell digit");

  const profile::ProfileFile file{std::string(input)};
  const Model model = BuildModel(input);
  CheckAgainstModel(file, model);
  (void)ReadSettings(file);
  for (int n : {1, 7, 50}) (void)ReadUserLevel(file, n);

  // A write into a section and key of the file (or new ones), with a value taken from the input.
  const std::string section = model.sectionNames.empty() ? "S" : model.sectionNames.back();
  const std::string key = model.keyNames.empty() ? "k" : model.keyNames.front();
  std::string exact(input.substr(0, 40));
  for (char& c : exact) {
    // Line ends are replaced so the written value stays on one line.
    if (c == '\r' || c == '\n') c = '_';
  }
  const profile::Entry entries[] = {{section, key, profile::ExactValue(exact)},
                                    {section, "fuzz added key", "1"},
                                    {"Fuzz Added Section", key, "2"}};
  for (const profile::Entry& entry : entries) {
    // Entries that the writer would refuse are skipped.
    if (!profile::InvalidEntryReason(entry).empty()) continue;
    // Each entry is written on its own into the original input, so no write depends on another.
    const std::string written = profile::ApplyWrites(input, std::span(&entry, 1));
    const profile::ProfileFile after(written);
    const auto back = after.Find(entry.section, entry.key);
    Check(back.has_value(), "written key not found");
    if (&entry == &entries[0]) Check(*back == exact, "written value does not read back exactly");
    // Every other key keeps its value.
    Model expected = model;
    // The expected value of the written key is whatever reads back, so the loop below checks only
    // that every other key is unchanged.
    expected.values[{Lower(Trim(entry.section)), Lower(Trim(entry.key))}] = std::string(*back);
    const Model actual = BuildModel(written);
    for (const auto& [names, value] : expected.values) {
      const auto found = after.Find(names.first, names.second);
      Check(found.has_value() && *found == value, "a write changed another key");
    }
    // Comparing the counts catches keys that a write added or lost beyond the one it wrote.
    Check(actual.values.size() == expected.values.size(), "a write added or lost keys");
  }
  return 0;
}
