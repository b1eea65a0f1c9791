/*
 * Checks at compile time that exactly the first AdjacentCount offsets of NeighbourTable are single
 * steps.
 */
#include "Board.h"

#include "NeighbourTable.h"

static_assert(
    [] {
      for (int i = 0; i < 18; ++i) {
        if (IsJumpOffset(NeighbourTable[i]) != (i >= AdjacentCount)) return false;
      }
      return true;
    }(),
    "the first six offsets, and only they, are one step");
