#pragma once
// The table a player asks a table server to open: the level, seats and strength of the options
// screen's free-game settings. The server plays the computer seats; every other seat (HUMAN or
// REMOTE on the options screen) is a player's of some machine, the opener's first among them.
#include <array>
#include <optional>
#include <string>

#include "Board.h"
#include "Protocol.h"
#include "Settings.h"

// Nothing, with a sentence for the player in `error`, when the settings make no table a server
// can hold. `userLevel` is the board of the chosen user level (read only for a user-level game);
// `names` the settings' player names, `date` the record's ("2026-12-17 14:02").
std::optional<net::Open> ServerOpenRequest(const GameOptions& options, const Board& userLevel,
                                           const std::array<std::string, 4>& names,
                                           const std::string& openerName, const std::string& date,
                                           std::string& error);
