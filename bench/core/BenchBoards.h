#pragma once
// Boards in the middle of a game, for the benchmarks of the computer players.
#include <cstdint>

#include "Computer.h"
#include "Rules.h"
#include "UnitNiveaux.h"

// Level 39, one of the largest, played by three EXPERT players until `percent` of its slots hold
// a creature.
inline Board ExpertMidGame(int percent) {
  Board board = BuiltInLevel(39);
  const int slots = CountSlots(board);
  int player = 1;
  for (int moves = 0; moves < 200; ++moves) {
    const CreatureCounts n = CountCreatures(board);
    if ((n[1] + n[2] + n[3]) * 100 >= slots * percent) break;
    const std::uint8_t colour = CreatureCodeOf(player);
    const ComputerMove m = ChooseComputerMove(board, colour, DifficultyExpert);
    if (m.kind != MoveNone) PlayMove(board, m, colour);
    player = player % 3 + 1;
  }
  return board;
}
