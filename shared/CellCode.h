#pragma once
// Cell codes of the play board and of the level strings; shared by the game and the editor.
#include <cstdint>

enum CellCode : std::uint8_t {
  CellNone = 0,
  CellEmpty = 1,
  CellRed = 2,
  CellPurple = 3,
  CellCloneTarget = 4,
  CellJumpTarget = 5,
  CellBlue = 6,
  CellPurpleToRed = 20,
  CellRedToPurple = 21,
  CellPurpleToBlue = 22,
  CellBlueToPurple = 23,
  CellRedToBlue = 24,
  CellBlueToRed = 25,
};

// Players 1, 2, 3 own red, purple and blue creatures and always move in that order.
constexpr int PlayerCountMax = 3;

constexpr std::uint8_t CreatureCodeOf(int player) {
  return player == 1 ? CellRed : player == 2 ? CellPurple : CellBlue;
}

constexpr bool IsCreature(std::uint8_t code) {
  return code == CellRed || code == CellPurple || code == CellBlue;
}

// 0 when the code is not a creature.
constexpr int PlayerOf(std::uint8_t code) {
  return code == CellRed ? 1 : code == CellPurple ? 2 : code == CellBlue ? 3 : 0;
}
