#pragma once
// The table of the six best challenge results: the line format and the sort that keeps the table.
#include <array>
#include <string>
#include <string_view>

#include "Settings.h"

// "LEVEL " + the level as two digits + nine spaces + the player's name.
std::string ScoreLine(int level, std::string_view name);

// The order of the table's lines: whole lines compared without regard to case, the space before
// other punctuation, punctuation before digits, digits before letters. Returns true when a sorts
// before b.
bool ScoreLineLess(std::string_view a, std::string_view b);

// Sorts the six lines and the candidate together, drops the lowest of the seven and writes the
// rest back highest first. The candidate is emptied.
void Triescore(std::array<std::string, HighScoreLines>& table, std::string& candidate);
