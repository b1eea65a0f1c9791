/*
 * Builds the text of a record analysis: a header with the game kind, level, player count, result,
 * move count and search depth, then a line per analysed move, then a line per player. ValueText
 * turns search values into creatures by dividing by EvalWeights' creature weight. A pass gets a
 * short line without values. Each line ends in a newline, and move lines lose any spaces before
 * it.
 */
#include "AnalysisReport.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Indexed by player number, red 1 to blue 3, so ColourNames[m.player] needs no offset; index 0
// gives an empty name.
constexpr const char* ColourNames[] = {"", "red", "purple", "blue"};
// Indexed by record.gameType; AnalysisReport checks the bound and prints "?" past the end.
constexpr const char* GameNames[] = {"free game", "user level", "challenge"};

// Any result code not listed below is shown as "unfinished".
const char* ResultName(std::uint8_t result) {
  switch (result) {
    case ResultRedWins:
      return "red wins";
    case ResultPurpleWins:
      return "purple wins";
    case ResultBlueWins:
      return "blue wins";
    case ResultTie:
      return "tie";
    case ResultThreeWayTie:
      return "three-way tie";
    default:
      return "unfinished";
  }
}

}  // namespace

std::string ValueText(int value) {
  // Undecided positions score within some thousands of 0, decided ones near SearchWinScore.
  if (value > SearchWinScore / 2) return "win";
  // The same threshold on the losing side, so "win" and "loss" are symmetric around 0.
  if (value < -SearchWinScore / 2) return "loss";
  char text[32];
  // The sign is written by hand and the parts come from the absolute value, so -5 with a creature
  // weight of 100 prints "-0.05"; -5 / 100 alone would be 0 and lose the minus. 0 prints "+0.00".
  std::snprintf(text, sizeof text, "%c%d.%02d", value < 0 ? '-' : '+',
                std::abs(value) / EvalWeights{}.creature, std::abs(value) % EvalWeights{}.creature);
  return text;
}

std::string AnalysisReport(const GameRecord& record, const RecordAnalysis& analysis, int depth) {
  std::string out;
  char line[160];
  const auto game = static_cast<std::size_t>(record.gameType);
  std::snprintf(line, sizeof line, "%s %d, %d players, %s, %zu moves; MASTER searches %d plies\n",
                game < std::size(GameNames) ? GameNames[game] : "?", record.level, record.players,
                ResultName(record.result), record.moves.size(), depth);
  out += line;
  for (std::size_t i = 0; i < analysis.moves.size(); ++i) {
    const AnalysedMove& m = analysis.moves[i];
    if (m.played.kind == RecordMove::Kind::Pass) {
      // A pass shows "--" where the move would be, and no values.
      std::snprintf(line, sizeof line, "%4zu. %-6s --      pass\n", i + 1, ColourNames[m.player]);
    } else {
      std::snprintf(line, sizeof line, "%4zu. %-6s %-7s before %-6s after %-6s MASTER %-7s%s\n",
                    i + 1, ColourNames[m.player], RecordMoveText(m.played).c_str(),
                    ValueText(m.before).c_str(), ValueText(m.after).c_str(),
                    RecordMoveText(m.master).c_str(), m.mistake ? " mistake" : "");
    }
    // No line ends in spaces.
    std::string text = line;
    while (text.size() > 1 && text[text.size() - 2] == ' ') text.erase(text.size() - 2, 1);
    // text[size - 2] is the character before the final newline; the loop above drops padding that
    // "%-7s" leaves when the mistake mark is empty.
    out += text;
  }
  // Players run from 1 to record.players; analysis.players and record.seats are both indexed by
  // player number.
  for (int p = 1; p <= record.players; ++p) {
    const PlayerAnalysis& a = analysis.players[p];
    // meanLoss is in search hundredths, so a mean loss of 250 prints "2.50 creatures".
    std::snprintf(line, sizeof line,
                  "%s (%s, %s): %d move%s, %d mistake%s, mean loss %.2f creatures\n",
                  ColourNames[p], record.seats[p].name.c_str(),
                  record.seats[p].computer ? "computer" : "human", a.moves, a.moves == 1 ? "" : "s",
                  a.mistakes, a.mistakes == 1 ? "" : "s", a.meanLoss / EvalWeights{}.creature);
    out += line;
  }
  return out;
}
