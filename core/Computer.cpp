#include "Computer.h"

#include <algorithm>
#include <array>

#include "NeighbourTable.h"
#include "Rules.h"

namespace {

// The first candidate of one kind with each exact capture count, in scan order.
struct FirstByCount {
  std::array<int, 7> scanIndex;  // -1 when no candidate has that count
  std::array<ComputerMove, 7> move;
  int most = -1;  // the highest capture count of any candidate

  FirstByCount() { scanIndex.fill(-1); }

  void Offer(int count, int index, const ComputerMove& m) {
    if (scanIndex[count] < 0) {
      scanIndex[count] = index;
      move[count] = m;
    }
    most = std::max(most, count);
  }

  // The earliest candidate capturing at least `threshold`; kind none when there is none.
  ComputerMove FirstAtLeast(int threshold) const {
    int best = -1;
    for (int count = std::max(threshold, 0); count <= 6; ++count) {
      if (scanIndex[count] >= 0 && (best < 0 || scanIndex[count] < scanIndex[best])) best = count;
    }
    return best < 0 ? ComputerMove{} : move[best];
  }
};

}  // namespace

ComputerMove ChooseComputerMove(const Board& board, std::uint8_t colour, int difficulty) {
  const int d = std::clamp(difficulty, 1, 3);

  // Capture counts of the empty slots, each worked out once.
  std::array<std::array<std::int8_t, BoardSide + 1>, BoardSide + 1> captures;
  for (auto& column : captures) column.fill(-1);

  FirstByCount clones;
  FirstByCount jumps;
  int index = 0;
  ForEachReach(board, colour, [&](CellPos source, CellPos t, Offset o) {
    if (At(board, t) != CellEmpty) return;
    std::int8_t& n = captures[t.col][t.row];
    if (n < 0) n = static_cast<std::int8_t>(Vcapture(board, t.col, t.row, colour));
    const bool jump = IsJumpOffset(o);
    (jump ? jumps : clones).Offer(n, index++, ComputerMove{jump ? MoveJump : MoveClone, source, t});
  });

  // The sweeps from the top threshold down stop at the highest count reached, where the earliest
  // candidate with at least that count wins.
  const int top = d + 4;
  const int floor = 4 - d;
  if (clones.most >= floor) return clones.FirstAtLeast(std::min(clones.most, top));
  if (jumps.most >= floor) return jumps.FirstAtLeast(std::min(jumps.most, top));
  if (clones.most >= 0) return clones.FirstAtLeast(0);
  if (jumps.most >= 0) return jumps.FirstAtLeast(0);
  return {};
}

void PlayMove(Board& board, const ComputerMove& move, std::uint8_t colour) {
  PlayMove(board, move.source, move.target, move.kind == MoveJump, colour);
}
