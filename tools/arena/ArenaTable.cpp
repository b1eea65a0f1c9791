/*
 * Formats the arena results table: a fixed header and one line per player padded to the header's
 * column widths. Each line counts wins, draws and losses from the per-game points, takes score, 95
 * % interval and Elo from SummariseScores, and reduces the per-move milliseconds to mean, median
 * and slowest.
 */
#include "ArenaTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Match.h"

namespace {

// Sorts its own copy; an even count averages the middle two: {3, 1, 4, 2} gives 2.5. Empty gives
// 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Signed(double elo) {
  // An infinite Elo is written out as text.
  if (std::isinf(elo)) return elo > 0 ? "+inf" : "-inf";
  // An even score gives -400 log10 1 = -0, which is shown as +0.
  if (elo == 0.0) elo = 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "%+.0f", elo);
  return text;
}

}  // namespace

std::string ArenaTableHeader() {
  char line[160];
  std::snprintf(line, sizeof line, "%-10s %5s %5s %6s %7s %17s %6s %8s %9s %10s\n", "player",
                "wins", "draws", "losses", "score", "95% interval", "Elo", "mean ms", "median ms",
                "slowest ms");
  return line;
}

std::string ArenaTableLine(const std::string& name, const ArenaResults& results) {
  int wins = 0, draws = 0, losses = 0;
  // Exactly 1 is a win and exactly 0 a loss; any other value counts as a draw.
  for (const double p : results.points) (p == 1.0 ? wins : p == 0.0 ? losses : draws)++;
  const ScoreSummary s =
      SummariseScores(results.points.data(), static_cast<int>(results.points.size()));
  const std::vector<double>& ms = results.moveMs;
  double sum = 0.0;
  for (const double t : ms) sum += t;
  // With no moves timed, all three times show 0.
  const double mean = ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
  const double slowest = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
  char interval[40];
  std::snprintf(interval, sizeof interval, "[%.1f, %.1f]", 100 * s.low, 100 * s.high);
  char line[200];
  std::snprintf(line, sizeof line, "%-10s %5d %5d %6d %6.1f%% %17s %6s %8.2f %9.2f %10.2f\n",
                name.c_str(), wins, draws, losses, 100 * s.score, interval, Signed(s.elo).c_str(),
                mean, Median(ms), slowest);
  return line;
}
