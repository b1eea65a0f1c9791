#pragma once
// State of the level being played (board, turn, selection, counts, computer players).
#include <array>
#include <cstdint>

#include "Board.h"

struct PlayState {
  Board board{};
  Board UserLevelBoard{};
  Board HoverGrid{};
  std::array<std::uint8_t, 4> CreatureCount{};  // [1..3]
};
