/*
 * Bit-set operations for the search. Reach and RowKeeps build their tables once, from the
 * neighbour table and the board size. Shifted moves a whole set by one offset, and AdjacentTo and
 * JumpFrom combine its results. PositionOf turns a game board into a SearchPosition, GenerateMoves
 * and ApplyMove play moves on it, and ToComputerMove turns a chosen move back into the game's
 * form.
 */
#include "SearchBoard.h"

#include "Computer.h"
#include "NeighbourTable.h"
#include "Rules.h"

// Step drops cells off the board, so edge cells get fewer bits; IsJumpOffset decides whether each
// offset goes into the jump set or the adjacent set.
const ReachMasks& Reach() {
  static const ReachMasks masks = [] {
    ReachMasks m{};
    ForEachCell([&](int col, int row) {
      const int i = CellIndex(col, row);
      for (const Offset o : NeighbourTable) {
        const CellPos t = Step(col, row, o);
        if (t.IsNone()) continue;
        (IsJumpOffset(o) ? m.jump[i] : m.adjacent[i]) |= CellBit(CellIndex(t.col, t.row));
      }
    });
    return m;
  }();
  return masks;
}

namespace {

// All 100 board bits; a left shift past them is cut off here.
constexpr CellBits AllCells = (CellBits{1} << SearchCells) - 1;

// The cells whose row stays on the board when dr is added to it, for dr = -2..2.
const std::array<CellBits, 5>& RowKeeps() {
  // k[dr + 2] holds the cells whose row + dr stays within 1..10.
  static const std::array<CellBits, 5> keeps = [] {
    std::array<CellBits, 5> k{};
    for (int dr = -2; dr <= 2; ++dr) {
      ForEachCell([&](int col, int row) {
        if (row + dr >= 1 && row + dr <= BoardSide) k[dr + 2] |= CellBit(CellIndex(col, row));
      });
    }
    return k;
  }();
  return keeps;
}

}  // namespace

CellBits Shifted(CellBits b, int dc, int dr) {
  // A column step is ten bits; leaving the columns 1..10 leaves the 100 bits.
  const int shift = dc * BoardSide + dr;
  b &= RowKeeps()[dr + 2];
  return shift >= 0 ? (b << shift) & AllCells : b >> -shift;
}

CellBits AdjacentTo(CellBits b) {
  CellBits out = 0;
  for (int i = 0; i < AdjacentCount; ++i)
    out |= Shifted(b, NeighbourTable[i].dc, NeighbourTable[i].dr);
  return out;
}

CellBits JumpFrom(CellBits b) {
  CellBits out = 0;
  for (std::size_t i = AdjacentCount; i < NeighbourTable.size(); ++i)
    out |= Shifted(b, NeighbourTable[i].dc, NeighbourTable[i].dr);
  return out;
}

SearchPosition PositionOf(const Board& board) {
  SearchPosition p;
  ForEachCell([&](int col, int row) {
    const std::uint8_t code = board[col][row];
    const CellBits bit = CellBit(CellIndex(col, row));
    // Transition codes count as their result colour, so the search sees pending captures as done.
    const std::uint8_t settled = TransitionResult(code) != 0 ? TransitionResult(code) : code;
    if (const int player = PlayerOf(settled)) {
      p.creatures[player] |= bit;
    } else if (code == CellEmpty || code == CellCloneTarget || code == CellJumpTarget) {
      p.empty |= bit;
    }
  });
  return p;
}

CellBits CloneTargets(const SearchPosition& p, int player) {
  return AdjacentTo(p.creatures[player]) & p.empty;
}

bool CanMoveIn(const SearchPosition& p, int player) {
  const CellBits own = p.creatures[player];
  return ((AdjacentTo(own) | JumpFrom(own)) & p.empty) != 0;
}

int GenerateMoves(const SearchPosition& p, int player, BitMove* out, int capacity) {
  int n = 0;
  // The capacity stops both loops; once the list is full, the jump loop still walks the creatures
  // but writes nothing.
  for (CellBits c = CloneTargets(p, player); c != 0 && n < capacity; c &= c - 1) {
    out[n++] = {-1, static_cast<std::int8_t>(LowestBit(c))};
  }
  for (CellBits own = p.creatures[player]; own != 0; own &= own - 1) {
    const int s = LowestBit(own);
    for (CellBits j = Reach().jump[s] & p.empty; j != 0 && n < capacity; j &= j - 1) {
      out[n++] = {static_cast<std::int8_t>(s), static_cast<std::int8_t>(LowestBit(j))};
    }
  }
  return n;
}

SearchPosition ApplyMove(const SearchPosition& p, int player, BitMove m) {
  if (m.IsPass()) return p;
  SearchPosition next = p;
  const CellBits landed = CellBit(m.target);
  // Captures are read from the board before the move, so the landing creature is never counted and
  // captures never chain.
  const CellBits taken = CapturesAt(p, player, m.target);
  for (int q = 1; q <= 3; ++q) next.creatures[q] &= ~taken;
  next.creatures[player] |= landed | taken;
  next.empty &= ~landed;
  if (m.IsJump()) {
    next.creatures[player] &= ~CellBit(m.source);
    next.empty |= CellBit(m.source);
  }
  return next;
}

ComputerMove ToComputerMove(const SearchPosition& p, int player, BitMove m) {
  if (m.IsPass()) return {};
  const CellPos target = CellOfIndex(m.target);
  if (m.IsJump()) return {MoveJump, CellOfIndex(m.source), target};
  // The lowest set bit is the first neighbour in board order. The set is non-empty for every clone
  // that GenerateMoves produced.
  return {MoveClone, CellOfIndex(LowestBit(Reach().adjacent[m.target] & p.creatures[player])),
          target};
}
