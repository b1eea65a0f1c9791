#pragma once
// How a computer player chooses its move: a greedy search for captures, clones before jumps, down
// to a floor of captures that depends on the difficulty. No randomness: the same board always
// gives the same move.
#include <cstdint>

#include "Board.h"

enum ComputerMoveKind : std::uint8_t { MoveNone = 0, MoveClone = 1, MoveJump = 2 };

struct ComputerMove {
  std::uint8_t kind = MoveNone;
  CellPos source;
  CellPos target;
  friend constexpr bool operator==(const ComputerMove&, const ComputerMove&) = default;
};

// A chosen move played all at once with its captures (PlayMove in Rules.h).
void PlayMove(Board& board, const ComputerMove& move, std::uint8_t colour);

constexpr std::uint8_t DifficultyStupid = 1;
constexpr std::uint8_t DifficultyNormal = 2;
constexpr std::uint8_t DifficultyExpert = 3;

// The move of the player with colour (2, 3 or 6) at difficulty 1..3 (values outside are taken as
// the nearest). Candidates are the empty slots within two steps of the player's creatures, scanned
// source by source in board order and offset by offset in table order; marks must have been
// cleared first.
//
// For each threshold t from difficulty + 4 down to 4 - difficulty the first clone capturing at
// least t wins; failing that, the same for jumps; failing that, the first clone, then the first
// jump, whatever they capture.
ComputerMove ChooseComputerMove(const Board& board, std::uint8_t colour, int difficulty);
