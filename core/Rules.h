#pragma once
// The rules of play as pure functions on a board: move targets, captures, the capture count the
// computer players weigh, whether a player can move, turn order and the end-of-level decision.
// The game window calls them from its handlers; they touch nothing but their arguments.
#include <array>
#include <cstdint>
#include <type_traits>

#include "Board.h"
#include "NeighbourTable.h"

// Creatures of each player on the board, [1..3]; creatures changing colour count for nobody.
using CreatureCounts = std::array<std::uint8_t, PlayerCountMax + 1>;

// The cell an offset reaches from (col, row), or (0, 0) when it leaves the board.
constexpr CellPos Step(int col, int row, Offset o) {
  const int c = col + o.dc;
  const int r = row + o.dr;
  if (!InBoard(c, r)) return {};
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
}

constexpr std::uint8_t& At(Board& board, CellPos p) {
  return board[p.col][p.row];
}
constexpr std::uint8_t At(const Board& board, CellPos p) {
  return board[p.col][p.row];
}

// Calls visit(source, target, offset) for every creature of `colour`, in board order, and each of
// the 18 cells around it that lies on the board, in table order. A visit that returns bool stops
// the walk by returning false, and the walk then returns false.
template <typename Visit>
bool ForEachReach(const Board& board, std::uint8_t colour, Visit&& visit) {
  return ForEachCell([&](int col, int row) {
    if (board[col][row] != colour) return true;
    const CellPos source{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
    for (const Offset o : NeighbourTable) {
      const CellPos target = Step(col, row, o);
      if (target.IsNone()) continue;
      if constexpr (std::is_same_v<std::invoke_result_t<Visit&, CellPos, CellPos, Offset>, bool>) {
        if (!visit(source, target, o)) return false;
      } else {
        visit(source, target, o);
      }
    }
    return true;
  });
}

// Slots of a level: every non-zero cell of 1..10 x 1..10.
int CountSlots(const Board& board);

CreatureCounts CountCreatures(const Board& board);

// Turns every clone and jump target mark back into an empty slot; nothing else changes.
void effaceselection(Board& board);

// Marks every empty slot within two steps of source as a clone target (one step) or a jump target
// (two steps). Returns how many were marked.
int MarkTargets(Board& board, CellPos source);

// The transition code a neighbour takes when a creature of colour lands next to it; 0 when the
// neighbour is not an enemy creature (holes, empty slots, marks, own creatures, transitions).
constexpr std::uint8_t CapturedCode(std::uint8_t mover, std::uint8_t neighbour) {
  switch (mover) {
    case CellRed:
      return neighbour == CellPurple ? CellPurpleToRed : neighbour == CellBlue ? CellBlueToRed : 0;
    case CellPurple:
      return neighbour == CellRed ? CellRedToPurple : neighbour == CellBlue ? CellBlueToPurple : 0;
    case CellBlue:
      return neighbour == CellRed ? CellRedToBlue : neighbour == CellPurple ? CellPurpleToBlue : 0;
    default:
      return 0;
  }
}

// The colour a transition code ends in; 0 for codes that are not transitions.
constexpr std::uint8_t TransitionResult(std::uint8_t code) {
  switch (code) {
    case CellPurpleToRed:
    case CellBlueToRed:
      return CellRed;
    case CellRedToPurple:
    case CellBlueToPurple:
      return CellPurple;
    case CellPurpleToBlue:
    case CellRedToBlue:
      return CellBlue;
    default:
      return 0;
  }
}

// Marks the adjacent enemies of a creature of colour that has just landed on `landed` as captured
// (transition codes); captures never chain. Returns how many were captured.
int CaptureAround(Board& board, CellPos landed, std::uint8_t colour);

// Gives the first transition cell in board order its new colour. Returns false when there was none.
bool ResolveNextCapture(Board& board);

// A move played all at once, as the game plays it over its ticks: the creature lands on `target`
// and captures around it, a jump empties `source`, then every captured creature changes colour.
void PlayMove(Board& board, CellPos source, CellPos target, bool jump, std::uint8_t colour);

// How many enemy creatures a creature of colour landing on (col, row) would capture (0..6).
int Vcapture(const Board& board, int col, int row, std::uint8_t colour);

// Whether some creature of colour has an empty or marked slot within two steps.
bool CanMove(const Board& board, std::uint8_t colour);

// The player after `turn`, wrapping to 1 after the last player in the game.
constexpr std::uint8_t NextTurn(std::uint8_t turn, std::uint8_t playersInGame) {
  return turn + 1 > playersInGame ? 1 : turn + 1;
}

// Passes over players without creatures, once each in turn order, without wrapping twice.
std::uint8_t SkipPlayersWithoutCreatures(std::uint8_t turn, const CreatureCounts& counts,
                                         std::uint8_t playersInGame);

// Whether the level is stuck: creatures are on the board but no player in the game can move.
bool NoPlayerCanMove(const Board& board, std::uint8_t playersInGame);

// Level results.
constexpr std::uint8_t ResultUndecided = 0;
constexpr std::uint8_t ResultNoLevelYet = 1;
constexpr std::uint8_t ResultPurpleWins = 2;
constexpr std::uint8_t ResultRedWins = 3;
constexpr std::uint8_t ResultBlueWins = 6;
constexpr std::uint8_t ResultTie = 9;
constexpr std::uint8_t ResultThreeWayTie = 236;

struct LevelDecision {
  std::uint8_t result = ResultUndecided;
  std::array<bool, PlayerCountMax + 1> tied{};  // [1..3]: shares the most creatures in a tie (9)
};

// The end-of-level comparisons on the counts of red, purple and blue. `current` is kept when no
// comparison applies. `decideAsFull` decides the level as if every slot held a creature.
LevelDecision DecideLevel(std::uint8_t current, int red, int purple, int blue, int slotCount,
                          bool decideAsFull);

// The players who celebrate a single winner's result (2, 3, 6) or the three-way tie (236).
std::array<bool, PlayerCountMax + 1> WinnersOf(std::uint8_t result);
