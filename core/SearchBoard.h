#pragma once
// The board as the look-ahead search sees it: one bit per cell for each colour and for the empty
// slots, captures made at once (the game's half-second colour changes do not alter the outcome).
// Bit i is cell (i / 10 + 1, i % 10 + 1), so the lowest bit is the first cell in board order.
#include <array>
#include <cstdint>

#include "Board.h"
#include "Computer.h"

using CellBits = unsigned __int128;

constexpr int SearchCells = BoardSide * BoardSide;

constexpr CellBits CellBit(int index) {
  return CellBits{1} << index;
}
constexpr int CellIndex(int col, int row) {
  return (col - 1) * BoardSide + (row - 1);
}
constexpr CellPos CellOfIndex(int index) {
  return {static_cast<std::uint8_t>(index / BoardSide + 1),
          static_cast<std::uint8_t>(index % BoardSide + 1)};
}

inline int CountBits(CellBits b) {
  return __builtin_popcountll(static_cast<std::uint64_t>(b)) +
         __builtin_popcountll(static_cast<std::uint64_t>(b >> 64));
}
// The index of the lowest set bit; b must not be 0.
inline int LowestBit(CellBits b) {
  const auto low = static_cast<std::uint64_t>(b);
  return low != 0 ? __builtin_ctzll(low)
                  : 64 + __builtin_ctzll(static_cast<std::uint64_t>(b >> 64));
}

// The cells one step (adjacent) and exactly two steps (jump) away from each cell.
struct ReachMasks {
  std::array<CellBits, SearchCells> adjacent;
  std::array<CellBits, SearchCells> jump;
};
const ReachMasks& Reach();

// The cells reached from the cells of b by one table offset, all at once; cells the offset takes
// off the board are dropped.
CellBits Shifted(CellBits b, int dc, int dr);
// The cells one step away from some cell of b, and those exactly two steps away.
CellBits AdjacentTo(CellBits b);
CellBits JumpFrom(CellBits b);

// [1..3]: the creatures of red, purple and blue; `empty`: slots a creature can land on.
struct SearchPosition {
  std::array<CellBits, 4> creatures{};
  CellBits empty = 0;
  friend bool operator==(const SearchPosition&, const SearchPosition&) = default;
};

// Marks count as empty slots and creatures changing colour as their new colour.
SearchPosition PositionOf(const Board& board);

// A clone to `target` (source -1: the clone is the same whichever neighbour makes it) or a jump
// from `source`; a pass has target -1.
struct BitMove {
  std::int8_t source = -1;
  std::int8_t target = -1;
  bool IsPass() const { return target < 0; }
  bool IsJump() const { return source >= 0; }
  friend bool operator==(BitMove, BitMove) = default;
};

// Every distinct move of `player` (1..3): one clone per reachable target, then every jump.
// Returns how many were written (at most `capacity`).
int GenerateMoves(const SearchPosition& p, int player, BitMove* out, int capacity);

// Creatures of other players next to `target`: what a creature of `player` landing there takes.
inline CellBits CapturesAt(const SearchPosition& p, int player, int target) {
  CellBits enemies = 0;
  for (int q = 1; q <= 3; ++q) {
    if (q != player) enemies |= p.creatures[q];
  }
  return Reach().adjacent[target] & enemies;
}

SearchPosition ApplyMove(const SearchPosition& p, int player, BitMove m);

// The cells `player` can land on with a clone (empty and adjacent to one of its creatures).
CellBits CloneTargets(const SearchPosition& p, int player);
bool CanMoveIn(const SearchPosition& p, int player);

// The move as the game plays it: a clone gets its first neighbour of `player` in board order.
ComputerMove ToComputerMove(const SearchPosition& p, int player, BitMove m);
