/*
 * Keeps the six-line best list. ScoreLine builds a line, and ScoreLineLess orders lines by the
 * Rank of each character. Triescore and MergeHighScores both sort lines in a multiset with that
 * order, drop the lowest and copy the rest back from the highest.
 */
#include "HighScores.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace {

// Sort rank of one character: space, other punctuation, digits, letters (either case), then
// everything beyond ASCII.
int Rank(unsigned char ch) {
  if (ch == ' ') return 0;
  // Ranks: space 0, other characters below 0x80 one more than their code, digits 248 to 257,
  // letters 365 to 390 with lower case folded to upper, bytes from 0x80 up 528 to 655.
  if (ch >= '0' && ch <= '9') return 200 + ch;
  if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') return 300 + ch;
  if (ch >= 0x80) return 400 + ch;
  return 1 + ch;
}

struct LineOrder {
  bool operator()(const std::string& a, const std::string& b) const { return ScoreLineLess(a, b); }
};

}  // namespace

std::string ScoreLine(int level, std::string_view name) {
  std::string line = "LEVEL ";
  // Level 7 gives "LEVEL 07", so levels up to 99 fill the same two places and compare as numbers.
  if (level < 10) line += '0';
  line += std::to_string(level);
  line += "         ";
  line += name;
  return line;
}

bool ScoreLineLess(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ra = Rank(static_cast<unsigned char>(a[i]));
    const int rb = Rank(static_cast<unsigned char>(b[i]));
    if (ra != rb) return ra < rb;
  }
  return a.size() < b.size();
}

void Triescore(std::array<std::string, HighScoreLines>& table, std::string& candidate) {
  // Equal lines keep their insertion order, so of two equal lowest lines the older one goes.
  std::multiset<std::string, LineOrder> sorted(table.begin(), table.end());
  sorted.insert(candidate);
  sorted.erase(sorted.begin());
  auto it = sorted.rbegin();
  for (std::string& line : table) line = *it++;
  candidate.clear();
}

std::array<std::string, HighScoreLines> MergeHighScores(
    const std::array<std::string, HighScoreLines>& asRead,
    const std::array<std::string, HighScoreLines>& now,
    const std::array<std::string, HighScoreLines>& inFile) {
  if (inFile == asRead) return now;
  // The lines of `now` that `asRead` lacks, counted with their repeats.
  std::vector<std::string> remaining(asRead.begin(), asRead.end());
  std::vector<std::string> added;
  for (const std::string& line : now) {
    const auto found = std::find(remaining.begin(), remaining.end(), line);
    if (found != remaining.end()) {
      remaining.erase(found);
    } else {
      added.push_back(line);
    }
  }
  if (added.empty()) return inFile;
  std::multiset<std::string, LineOrder> sorted(inFile.begin(), inFile.end());
  for (const std::string& line : added) {
    sorted.insert(line);
    // inFile holds six lines, so inserting one and dropping the lowest keeps six for the copy
    // below.
    sorted.erase(sorted.begin());
  }
  std::array<std::string, HighScoreLines> merged;
  auto it = sorted.rbegin();
  for (std::string& line : merged) line = *it++;
  return merged;
}
