#pragma once
// The results table kraklin-arena prints after a match: a line per player with its wins, draws and
// losses, its score with a 95 % interval and the Elo it stands for, and how long its moves took.
#include <string>
#include <vector>

struct ArenaResults {
  std::vector<double> points;  // per game, as PointsOf gives them: 1 won, 0.5 drawn, 0 lost
  std::vector<double> moveMs;  // per move
};

// The column names, with their line end.
std::string ArenaTableHeader();
// The line of one player, under the header's columns, with its line end.
std::string ArenaTableLine(const std::string& name, const ArenaResults& results);
