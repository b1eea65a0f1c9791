// kraklin-arena: plays the computer strengths against each other on the built-in levels, or says
// which move each would make in a given position.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "AnalysisReport.h"
#include "ArenaOptions.h"
#include "ArenaTable.h"
#include "GameRecord.h"
#include "Match.h"
#include "RecordAnalysis.h"
#include "Search.h"
#include "UnitNiveaux.h"

namespace {

using Clock = std::chrono::steady_clock;

// One per --players strength, in that order; its results gather over every level and seat order it
// played.
struct Entry {
  int strength = 0;
  ArenaResults results;
};

// The bar appears only once two seconds have passed; after that `shown` keeps every call drawing,
// so the last game ends the bar with a newline. 15 of 60 games fill 10 of the 40 marks; a total of
// 0 draws it full.
void Progress(int done, int total, Clock::time_point start, bool& shown) {
  // Short runs stay quiet; longer ones draw a bar on standard error.
  if (!shown && Clock::now() - start < std::chrono::seconds(2)) return;
  shown = true;
  const int width = 40;
  const int filled = total > 0 ? done * width / total : width;
  std::fprintf(stderr, "\r[%s%s] %d/%d games", std::string(filled, '#').c_str(),
               std::string(width - filled, ' ').c_str(), done, total);
  if (done == total) std::fprintf(stderr, "\n");
}

int RunMatches(const ArenaOptions& o) {
  const int seats = static_cast<int>(o.strengths.size());
  std::vector<Entry> entries(seats);
  for (int i = 0; i < seats; ++i) entries[i].strength = o.strengths[i];

  // Seat orders: entry seated as player p is order[p - 1].
  std::vector<std::vector<int>> orders;
  if (seats == 2) {
    orders.push_back({0, 1});
    if (o.swap) orders.push_back({1, 0});
  } else {
    orders.push_back({0, 1, 2});
    if (o.swap) {
      // With --swap each entry sits in each seat once: entry 0 is player 1, then 2, then 3.
      orders.push_back({2, 0, 1});
      orders.push_back({1, 2, 0});
    }
  }
  // Games per run: levels times seat orders, e.g. levels 1-50 with three rotations make 150.
  const int total = (o.lastLevel - o.firstLevel + 1) * static_cast<int>(orders.size());
  int done = 0;
  bool barShown = false;
  const Clock::time_point start = Clock::now();
  const auto players = static_cast<std::uint8_t>(seats);

  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    std::vector<double> levelPoints(seats, 0.0);
    for (const std::vector<int>& order : orders) {
      // Indexed by player number 1..seats. Each chooser holds references to its Entry and the
      // options; `entries` is not resized after this, so they stay valid through PlayMatch.
      std::array<MoveChooser, 4> choosers;
      for (int p = 1; p <= seats; ++p) {
        Entry& e = entries[order[p - 1]];
        choosers[p] = [&e, &o](const Board& b, std::uint8_t colour, std::uint8_t n) {
          const Clock::time_point t0 = Clock::now();
          // MASTER searches with the --master-* limits; the other strengths use
          // ChooseComputerMove. Only the choice itself is timed.
          const ComputerMove m = e.strength == DifficultyMaster
                                     ? SearchMove(b, colour, n, o.master).move
                                     : ChooseComputerMove(b, colour, e.strength);
          e.results.moveMs.push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          return m;
        };
      }
      const MatchOutcome out = PlayMatch(BuiltInLevel(level), players, choosers);
      for (int p = 1; p <= seats; ++p) {
        Entry& e = entries[order[p - 1]];
        const double pts = PointsOf(out, p);
        e.results.points.push_back(pts);
        // Indexed by entry, not seat, so the per-level line lists strengths in --players order
        // whatever seat they had.
        levelPoints[order[p - 1]] += pts;
      }
      Progress(++done, total, start, barShown);
    }
    if (o.perLevel) {
      std::printf("level %2d", level);
      for (int i = 0; i < seats; ++i)
        std::printf("   %s %.1f", StrengthName(entries[i].strength), levelPoints[i]);
      std::printf("\n");
    }
  }

  std::printf("%d games, %d players, levels %d-%d%s\n", total, seats, o.firstLevel, o.lastLevel,
              o.swap ? (seats == 2 ? ", seats swapped" : ", seats rotated") : "");
  std::printf("%s", ArenaTableHeader().c_str());
  for (const Entry& e : entries) {
    std::printf("%s", ArenaTableLine(StrengthName(e.strength), e.results).c_str());
  }
  return 0;
}

std::string DescribeMove(const ComputerMove& m) {
  // Any kind other than clone or jump is shown as a pass.
  if (m.kind != MoveClone && m.kind != MoveJump) return "no move (passes)";
  char text[64];
  std::snprintf(text, sizeof text, "%s from column %d row %d to column %d row %d",
                m.kind == MoveClone ? "clone" : "jump", m.source.col, m.source.row, m.target.col,
                m.target.row);
  return text;
}

int ShowPosition(const ArenaOptions& o) {
  std::ifstream in(o.positionFile);
  if (!in) {
    std::fprintf(stderr, "kraklin-arena: cannot read %s\n", o.positionFile.c_str());
    return 2;
  }
  std::string cells, turn;
  in >> cells >> turn;
  if (cells.size() != 100 || !std::all_of(cells.begin(), cells.end(), [](char c) {
        return c == '0' || c == '1' || c == '2' || c == '3' || c == '6';
      })) {
    std::fprintf(stderr, "kraklin-arena: %s: expected 100 digits 0, 1, 2, 3 or 6\n",
                 o.positionFile.c_str());
    return 2;
  }
  Board board{};
  bool blue = false;
  for (int p = 0; p < 100; ++p) {
    // Cells run row by row: p = 23 is column 4, row 3; board indices start at 1.
    board[p % 10 + 1][p / 10 + 1] = static_cast<std::uint8_t>(cells[p] - '0');
    // A '6' anywhere makes it a three-player position unless --in-game says otherwise.
    blue = blue || cells[p] == '6';
  }
  const int player = o.positionPlayer != 0 ? o.positionPlayer : PlayerOfName(turn);
  if (player == 0) {
    std::fprintf(stderr, "kraklin-arena: whose turn? give --player or a second line\n");
    return 2;
  }
  const auto inGame =
      static_cast<std::uint8_t>(o.positionPlayers != 0 ? o.positionPlayers : (blue ? 3 : 2));
  // Every strength in turn, or only the one --strength named.
  for (int s = 1; s <= 4; ++s) {
    if (o.positionStrength != 0 && s != o.positionStrength) continue;
    const ComputerMove m = s == DifficultyMaster
                               ? SearchMove(board, CreatureCodeOf(player), inGame, o.master).move
                               : ChooseComputerMove(board, CreatureCodeOf(player), s);
    std::printf("%s: %s\n", StrengthName(s), DescribeMove(m).c_str());
  }
  return 0;
}

int AnalyseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kraklin-arena: cannot read %s\n", path.c_str());
    return 2;
  }
  // One byte past the limit is enough for the reader to refuse a longer file.
  std::string text(RecordMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // gcount is the number of bytes actually read, so a shorter file keeps only its own bytes.
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::string error;
  const auto record = ReadRecord(text, &error);
  if (!record) {
    std::fprintf(stderr, "kraklin-arena: %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  // No analysis when the record's moves cannot be replayed.
  const auto analysis = AnalyseRecord(*record);
  if (!analysis) {
    std::fprintf(stderr, "kraklin-arena: %s: the moves do not replay\n", path.c_str());
    return 2;
  }
  // The depth printed in the header is the AnalysisDepth the usage text names.
  std::printf("%s", AnalysisReport(*record, *analysis, AnalysisDepth).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // argv + 1 skips the program name.
  const auto options = ParseArenaOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    // Parse errors print the message and then the usage text, and exit with 2 like file errors.
    std::fprintf(stderr, "kraklin-arena: %s\n%s", error.c_str(), ArenaUsage);
    return 2;
  }
  if (options->help) {
    std::printf("%s", ArenaUsage);
    return 0;
  }
  // Done after help and errors, which need no levels. --analyse takes precedence over --position,
  // which takes precedence over --players.
  InitialiseLevelTable();
  if (!options->analyseFile.empty()) return AnalyseFile(options->analyseFile);
  return options->positionFile.empty() ? RunMatches(*options) : ShowPosition(*options);
}
