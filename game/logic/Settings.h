#pragma once
// The settings the game keeps between runs: the option bytes of the options screen, the player
// names, the best challenge results and the board spacing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Game types.
constexpr std::uint8_t GameTypeFree = 1;
constexpr std::uint8_t GameTypeUserLevel = 2;
constexpr std::uint8_t GameTypeChallenge = 3;
// A player type of 1 is a computer; every other value is a human (0 or 2 in practice). 3 is a
// player on another machine (a free or user-level game hosted for the network); a copy of the game
// without network play reads it as a human.
constexpr std::uint8_t PlayerTypeComputer = 1;
constexpr std::uint8_t PlayerTypeHuman = 2;
constexpr std::uint8_t PlayerTypeRemote = 3;

struct GameOptions {
  std::uint8_t gameType = 3;     // 1 free, 2 user level, 3 challenge
  std::uint8_t playerCount = 3;  // 2 or 3
  std::uint8_t startLevel = 1;   // level of a free or user-level game, 1..50
  // [1..3]: 1 computer, 3 a player on another machine, any other value human
  std::array<std::uint8_t, 4> playerType = {0, 1, 0, 0};
  std::uint8_t difficulty = 2;  // 1 STUPID, 2 NORMAL, 3 EXPERT
};

constexpr int HighScoreLines = 6;

// What the settings file keeps of a text at most: a player name as long as the options screen
// lets one be typed, any other line far longer than the game makes one. An edited file may hold
// longer texts; they are read and shown as stored, but never written back longer, so the game can
// never grow its own file past what it reads.
constexpr std::size_t StoredNameMax = 7;
constexpr std::size_t StoredLineMax = 64;

struct Settings {
  GameOptions options;
  std::array<std::string, 4> playerName = {"", "PLAYER1", "PLAYER2", "PLAYER3"};  // [1..3]
  std::array<std::string, HighScoreLines> highScoreTable = {
      "LEVEL 06         KRAKLIN", "LEVEL 05         KRAKLIN", "LEVEL 04         KRAKLIN",
      "LEVEL 03         KRAKLIN", "LEVEL 02         KRAKLIN", "LEVEL 01         KRAKLIN"};
  std::int32_t SIZEX = 7;
  std::int32_t SIZEY = 7;
  // MARKS: each player's creatures carry a mark of their own shape (none for red), so that the
  // players differ without colour. Off by default; kept as MARKS only once a run has changed it.
  bool marks = false;
};
