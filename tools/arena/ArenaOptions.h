#pragma once
// The command line of kraklin-arena.
#include <optional>
#include <string>
#include <vector>

#include "Search.h"

struct ArenaOptions {
  std::vector<int> strengths;  // one per seat, 1..4, in seat order (red, purple, blue)
  int firstLevel = 1;
  int lastLevel = 50;
  bool swap = false;      // every seat order: two for two players, three rotations for three
  bool perLevel = false;  // a line per level
  std::string positionFile;
  std::string analyseFile;   // a game record to look back at
  int positionPlayer = 0;    // 1..3; 0 takes the turn from the file
  int positionStrength = 0;  // 0: every strength
  int positionPlayers = 0;   // players in the game of the position; 0: those on the board
  SearchLimits master;       // MASTER's budget and three-player search, for tuning
  bool help = false;
};

// The options, or an error message.
std::optional<ArenaOptions> ParseArenaOptions(const std::vector<std::string>& args,
                                              std::string& error);
int StrengthOfName(const std::string& name);  // 0 when unknown
const char* StrengthName(int strength);
int PlayerOfName(const std::string& name);  // red 1, purple 2, blue 3; 0 when unknown
extern const char* const ArenaUsage;
