/*
 * Implements the board rules shared by play, replay and search: counting slots and creatures,
 * marking targets, and playing a move. A move writes the mover, marks captured neighbours with
 * transition codes, and resolves those one at a time in board order. The file also decides whether
 * a colour can move, whose turn comes, and how a level ends.
 */
#include "Rules.h"

// Every cell other than CellNone is a slot, whether it holds a creature, is empty or is marked.
int CountSlots(const Board& board) {
  int slots = 0;
  ForEachCell([&](int c, int r) { slots += board[c][r] != CellNone; });
  return slots;
}

CreatureCounts CountCreatures(const Board& board) {
  CreatureCounts counts{};
  ForEachCell([&](int c, int r) {
    if (const int player = PlayerOf(board[c][r])) ++counts[player];
  });
  return counts;
}

// Clears both kinds of target marker back to empty, leaving creatures untouched.
void effaceselection(Board& board) {
  ForEachCell([&](int c, int r) {
    if (board[c][r] == CellCloneTarget || board[c][r] == CellJumpTarget) board[c][r] = CellEmpty;
  });
}

// Only empty cells are marked, so a cell already marked is neither overwritten nor counted again.
// Jump offsets get the jump marker, and the rest get the clone marker.
int MarkTargets(Board& board, CellPos source) {
  int marked = 0;
  for (const Offset o : NeighbourTable) {
    const CellPos target = Step(source.col, source.row, o);
    if (target.IsNone() || At(board, target) != CellEmpty) continue;
    At(board, target) = IsJumpOffset(o) ? CellJumpTarget : CellCloneTarget;
    ++marked;
  }
  return marked;
}

int CaptureAround(Board& board, CellPos landed, std::uint8_t colour) {
  int captured = 0;
  for (int i = 0; i < AdjacentCount; ++i) {
    const CellPos n = Step(landed.col, landed.row, NeighbourTable[i]);
    if (n.IsNone()) continue;
    // CapturedCode gives 0 for a neighbour that is not captured, and otherwise the transition code
    // to write there.
    if (const std::uint8_t code = CapturedCode(colour, At(board, n))) {
      At(board, n) = code;
      ++captured;
    }
  }
  return captured;
}

bool ResolveNextCapture(Board& board) {
  // The first transition in board order completes.
  return !ForEachCell([&](int c, int r) {
    const std::uint8_t colour = TransitionResult(board[c][r]);
    if (colour != 0) board[c][r] = colour;
    return colour == 0;
  });
}

// The target is written before captures are marked around it, and the source is emptied only after
// that. The loop then resolves one transition per call until none is left.
void PlayMove(Board& board, CellPos source, CellPos target, bool jump, std::uint8_t colour) {
  At(board, target) = colour;
  CaptureAround(board, target, colour);
  if (jump) At(board, source) = CellEmpty;
  while (ResolveNextCapture(board)) {
  }
}

// Counts the one-step neighbours of (col, row) holding a creature of any colour other than
// `colour`.
int Vcapture(const Board& board, int col, int row, std::uint8_t colour) {
  int count = 0;
  for (int i = 0; i < AdjacentCount; ++i) {
    const CellPos n = Step(col, row, NeighbourTable[i]);
    if (n.IsNone()) continue;
    const std::uint8_t code = At(board, n);
    count += IsCreature(code) && code != colour;
  }
  return count;
}

bool CanMove(const Board& board, std::uint8_t colour) {
  // The walk stops at the first free cell within reach.
  return !ForEachReach(board, colour, [&](CellPos, CellPos target, Offset) {
    const std::uint8_t code = At(board, target);
    // A cell counts as free when it is empty or carries either target marker.
    return code != CellEmpty && code != CellCloneTarget && code != CellJumpTarget;
  });
}

// The checks fall through in order. For example, with three players, turn 2 and neither purple nor
// blue having creatures, the turn goes 2 → 3 → 4 and wraps to 1. The wrapped turn 1 is not checked
// against red's count again.
std::uint8_t SkipPlayersWithoutCreatures(std::uint8_t turn, const CreatureCounts& counts,
                                         std::uint8_t playersInGame) {
  if (turn == 1 && counts[1] == 0) turn = 2;
  if (turn == 2 && counts[2] == 0) turn = 3;
  if (turn == 3 && counts[3] == 0) turn = 4;
  if (turn > playersInGame) turn = 1;
  return turn;
}

bool NoPlayerCanMove(const Board& board, std::uint8_t playersInGame) {
  for (int player = 1; player <= playersInGame && player <= PlayerCountMax; ++player) {
    if (CanMove(board, CreatureCodeOf(player))) return false;
  }
  const CreatureCounts counts = CountCreatures(board);
  // A board with no creatures at all is not reported as stuck.
  return counts[1] + counts[2] + counts[3] > 0;
}

// For example, R=10, P=10, B=4 on a full board gives ResultTie with red and purple marked tied.
// R=P=B gives ResultThreeWayTie. With B larger than equal R and P, blue wins.
LevelDecision DecideLevel(std::uint8_t current, int R, int P, int B, int S, bool decideAsFull) {
  LevelDecision d;
  d.result = current;
  const int T = R + P + B;
  // Only one colour left (with no creatures at all, blue's test is the last to match).
  if (P == T) d.result = ResultPurpleWins;
  if (R == T) d.result = ResultRedWins;
  if (B == T) d.result = ResultBlueWins;
  // A full board or decideAsFull overrides the single-colour result, and the later tests here
  // overwrite earlier ones.
  if (T == S || decideAsFull) {
    if (P > R && P > B) d.result = ResultPurpleWins;
    if (R > P && R > B) d.result = ResultRedWins;
    if (B > R && B > P) d.result = ResultBlueWins;
    if (R == P && P == B) d.result = ResultThreeWayTie;
    if (P > R && P == B) {
      d.tied[2] = d.tied[3] = true;
      d.result = ResultTie;
    }
    if (R > P && R == B) {
      d.tied[1] = d.tied[3] = true;
      d.result = ResultTie;
    }
    if (R > B && R == P) {
      d.tied[1] = d.tied[2] = true;
      d.result = ResultTie;
    }
  }
  return d;
}

// A two-way ResultTie marks no winner here; who tied comes only from DecideLevel's tied flags.
std::array<bool, PlayerCountMax + 1> WinnersOf(std::uint8_t result) {
  std::array<bool, PlayerCountMax + 1> winners{};
  winners[1] = result == ResultRedWins || result == ResultThreeWayTie;
  winners[2] = result == ResultPurpleWins || result == ResultThreeWayTie;
  winners[3] = result == ResultBlueWins || result == ResultThreeWayTie;
  return winners;
}
