// The results table of kraklin-arena, fed games of the test's own: the wins, draws and losses
// counted from each game's points, the score with its interval and Elo, and the move times, each
// under its column.
#include <gtest/gtest.h>

#include "ArenaTable.h"

namespace {

TEST(ArenaTable, TheColumns) {
  EXPECT_EQ(ArenaTableHeader(),
            "player      wins draws losses   score      95% interval    Elo  mean ms median ms "
            "slowest ms\n");
}

struct LineCase {
  const char* name;
  ArenaResults results;
  const char* line;
};

TEST(ArenaTable, ALinePerPlayerCountsItsGames) {
  // Worked by hand (the interval as in match_test: mean +- 1.96 x sample deviation / sqrt n,
  // held to 0..100 %; Elo -400 log10(1 / score - 1)):
  const LineCase cases[] = {
      // 1, 0.5, 0, 0, 0.5, 0.5: one win, three draws, two losses; mean 2.5 / 6 = 41.7 %;
      // squares 0.3403 + 3 x 0.0069 + 2 x 0.1736 = 0.7083, deviation sqrt(0.7083 / 5) = 0.3764,
      // margin 1.96 x 0.3764 / sqrt 6 = 0.3012: 11.5 to 71.8; Elo -400 log10 1.4 = -58.
      // Moves 10, 1, 3, 2 ms: mean 4, median 2.5, slowest 10.
      {"EXPERT",
       {{1, 0.5, 0, 0, 0.5, 0.5}, {10, 1, 3, 2}},
       "EXPERT         1     3      2   41.7%      [11.5, 71.8]    -58     4.00      2.50      "
       "10.00\n"},
      // 1, 1, 1, 0: three wins, one loss; 75 %, margin 0.49: 26 to 100 (held); Elo 400 log10 3.
      // No moves timed.
      {"MASTER",
       {{1, 1, 1, 0}, {}},
       "MASTER         3     0      1   75.0%     [26.0, 100.0]   +191     0.00      0.00       "
       "0.00\n"},
      // 0, 0.5: a draw and a loss; 25 %, deviation sqrt 0.125 = 0.3536, margin 0.49: 0 (held)
      // to 74; Elo -400 log10 3 = -191. One move of 12.25 ms.
      {"NORMAL",
       {{0, 0.5}, {12.25}},
       "NORMAL         0     1      1   25.0%       [0.0, 74.0]   -191    12.25     12.25      "
       "12.25\n"},
      // 1, 0.5, 0.5, 0: a win, two draws, a loss; 50 %, deviation sqrt(0.5 / 3) = 0.4082, margin
      // 0.4001: 10 to 90; Elo 0. Moves 0.5, 1.5, 1, 0.2 ms: mean 0.8, median 0.75, slowest 1.5.
      {"STUPID",
       {{1, 0.5, 0.5, 0}, {0.5, 1.5, 1.0, 0.2}},
       "STUPID         1     2      1   50.0%      [10.0, 90.0]     +0     0.80      0.75       "
       "1.50\n"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(ArenaTableLine(c.name, c.results), c.line) << c.name;
}

TEST(ArenaTable, EveryGameWonOrLostShowsAnInfiniteElo) {
  EXPECT_EQ(
      ArenaTableLine("MASTER", {{1, 1}, {}}),
      "MASTER         2     0      0  100.0%    [100.0, 100.0]   +inf     0.00      0.00       "
      "0.00\n");
  EXPECT_EQ(
      ArenaTableLine("STUPID", {{0, 0, 0}, {}}),
      "STUPID         0     0      3    0.0%        [0.0, 0.0]   -inf     0.00      0.00       "
      "0.00\n");
}

}  // namespace
