/*
 * Parses kraklin-arena's command line into ArenaOptions and holds its usage text. The arguments
 * are read in one pass: flags set booleans, and options that need a value take the next argument
 * through a shared lambda that also moves the index past it. The first bad or unknown argument
 * stops parsing, leaves a message in `error` and returns no options. Strength and colour names
 * match in any case, and StrengthName turns strengths back into names for printing.
 */
#include "ArenaOptions.h"

#include <cctype>

#include "RecordAnalysis.h"

// If any of these constants changes, the build stops until the usage text's figures are brought in
// line with it.
static_assert(AnalysisDepth == 5 && MistakeLoss == 300 && MeanLossCap == 1000,
              "the usage text names the analysis depth, the mistake and the mean loss's cap");

const char* const ArenaUsage =
    "usage: kraklin-arena --players S1,S2[,S3] [--levels A-B] [--swap] [--per-level]\n"
    "       kraklin-arena --position FILE [--player red|purple|blue] [--strength S] "
    "[--in-game 2|3]\n"
    "       kraklin-arena --analyse RECORD\n"
    "tuning MASTER: [--master-nodes N] [--master-search paranoid|best-reply]\n"
    "strengths: stupid, normal, expert, master\n"
    "A position file holds the 100-digit cell string of a level (row by row, as in the user level\n"
    "file) and, on a second line, whose turn it is.\n"
    "--analyse prints each move of a game record (docs/RECORDS.md) with MASTER's value of the\n"
    "position before it and of the move played, both searched 5 plies deep from the mover's side,\n"
    "and MASTER's own choice. Values are in creatures: the search counts a creature as 100\n"
    "hundredths, so a move worse than MASTER's choice by 300 or more (3 creatures) is marked a\n"
    "mistake. \"win\" and \"loss\": the search sees the level decided. Each player's mean loss\n"
    "counts a move at most 10 creatures.\n";

namespace {

// Takes a copy. The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Accepts one to four digits only, so std::stoi can neither throw nor overflow: "0050" gives 50,
// while "", "-3", "+3" and "12345" are refused. `out` is written only on success.
bool ParseNumber(const std::string& s, int& out) {
  if (s.empty() || s.size() > 4) return false;
  for (const char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  out = std::stoi(s);
  return true;
}

}  // namespace

// Numbers match StrengthName's table: "Master" and "MASTER" both give 4.
int StrengthOfName(const std::string& name) {
  const std::string n = Lower(name);
  if (n == "stupid") return 1;
  if (n == "normal") return 2;
  if (n == "expert") return 3;
  if (n == "master") return 4;
  return 0;
}

// Anything outside 1..4, 0 included, gives "?".
const char* StrengthName(int strength) {
  static const char* const names[] = {"?", "STUPID", "NORMAL", "EXPERT", "MASTER"};
  return strength >= 1 && strength <= 4 ? names[strength] : names[0];
}

int PlayerOfName(const std::string& name) {
  const std::string n = Lower(name);
  if (n == "red") return 1;
  if (n == "purple") return 2;
  if (n == "blue") return 3;
  return 0;
}

std::optional<ArenaOptions> ParseArenaOptions(const std::vector<std::string>& args,
                                              std::string& error) {
  ArenaOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Captures `i` by reference and advances it, so the main loop skips the value it returns. At
    // the last argument it names the option in `error` instead.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--swap") {
      o.swap = true;
    } else if (a == "--per-level") {
      o.perLevel = true;
    } else if (a == "--players") {
      const auto v = value();
      if (!v) return std::nullopt;
      std::string item;
      // k runs one past the end so the last item is closed too: "expert,master" gives {3, 4}. An
      // empty item, as in "normal,", is reported as unknown strength "".
      for (std::size_t k = 0; k <= v->size(); ++k) {
        if (k == v->size() || (*v)[k] == ',') {
          const int s = StrengthOfName(item);
          if (s == 0) {
            error = "unknown strength \"" + item + "\"";
            return std::nullopt;
          }
          o.strengths.push_back(s);
          item.clear();
        } else {
          item += (*v)[k];
        }
      }
      // The count is checked only once all items have been read.
      if (o.strengths.size() < 2 || o.strengths.size() > 3) {
        error = "--players takes two or three strengths";
        return std::nullopt;
      }
    } else if (a == "--levels") {
      const auto v = value();
      if (!v) return std::nullopt;
      const std::size_t dash = v->find('-');
      const std::string from = v->substr(0, dash);
      // Without a dash both ends are the same: "7" is level 7 only, "3-12" is levels 3 to 12.
      const std::string to = dash == std::string::npos ? from : v->substr(dash + 1);
      if (!ParseNumber(from, o.firstLevel) || !ParseNumber(to, o.lastLevel) || o.firstLevel < 1 ||
          o.lastLevel > 50 || o.firstLevel > o.lastLevel) {
        error = "--levels takes A-B within 1-50";
        return std::nullopt;
      }
    } else if (a == "--position") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.positionFile = *v;
    } else if (a == "--analyse") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.analyseFile = *v;
    } else if (a == "--player") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.positionPlayer = PlayerOfName(*v);
      if (o.positionPlayer == 0) {
        error = "--player takes red, purple or blue";
        return std::nullopt;
      }
    } else if (a == "--strength") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.positionStrength = StrengthOfName(*v);
      if (o.positionStrength == 0) {
        error = "unknown strength \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--master-nodes") {
      const auto v = value();
      if (!v) return std::nullopt;
      try {
        // std::stoll throws on text with no number or a value out of range; the catch turns both
        // into 0 so the single check below reports them.
        o.master.nodes = std::stoll(*v);
      } catch (...) {
        o.master.nodes = 0;
      }
      if (o.master.nodes <= 0) {
        error = "--master-nodes takes a positive count";
        return std::nullopt;
      }
    } else if (a == "--master-search") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (*v == "paranoid") {
        o.master.multiPlayer = MultiPlayerSearch::Paranoid;
      } else if (*v == "best-reply") {
        o.master.multiPlayer = MultiPlayerSearch::BestReply;
      } else {
        error = "--master-search takes paranoid or best-reply";
        return std::nullopt;
      }
    } else if (a == "--in-game") {
      const auto v = value();
      if (!v) return std::nullopt;
      // The same digit-only parse as for levels, limited to 2 or 3.
      if (!ParseNumber(*v, o.positionPlayers) || o.positionPlayers < 2 || o.positionPlayers > 3) {
        error = "--in-game takes 2 or 3";
        return std::nullopt;
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Some mode must be chosen unless help was asked for; this runs after every argument has been
  // parsed, so a bad argument is still reported alongside --help.
  if (!o.help && o.positionFile.empty() && o.analyseFile.empty() && o.strengths.empty()) {
    error = "give --players, --position or --analyse";
    return std::nullopt;
  }
  return o;
}
