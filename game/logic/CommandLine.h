#pragma once
// reefwar's command line: nothing (the start window), --replay RECORD,
// --join ADDRESS --code CODE [--name NAME] [--watch], or --server ADDRESS [--name NAME].
#include <optional>
#include <string>
#include <vector>

struct GameArguments {
  std::string replay;  // a record to replay; empty: none
  bool join = false;
  std::string address;  // as typed
  std::string code;
  std::string name;  // empty: the name of player 1 in the settings
  bool watch = false;
  bool server = false;  // open a table on the table server at `address`
};

// Nothing, with a sentence in `error`, for arguments the game does not take.
std::optional<GameArguments> ParseGameArguments(const std::vector<std::string>& arguments,
                                                std::string& error);

inline constexpr const char* GameUsage =
    "usage: reefwar [--replay RECORD | --join ADDRESS --code CODE [--name NAME] [--watch] |\n"
    "                --server ADDRESS [--name NAME]]";
