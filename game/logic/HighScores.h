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

// The best list to store at exit when another copy of the game may have stored its own meanwhile:
// `asRead` is the list this run read at its start, `now` its list at exit, `inFile` the list the
// file holds now. The lines this run added (those of `now` that `asRead` lacks) join the file's
// list and the six best of them are kept, best first, as Triescore keeps them; so neither copy
// undoes the other's results. When this run added nothing the file's list stays as it is; when the
// file still holds `asRead` the result is `now`.
std::array<std::string, HighScoreLines> MergeHighScores(
    const std::array<std::string, HighScoreLines>& asRead,
    const std::array<std::string, HighScoreLines>& now,
    const std::array<std::string, HighScoreLines>& inFile);
