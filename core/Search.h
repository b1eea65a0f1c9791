#pragma once
// MASTER, the look-ahead computer player: alpha-beta search with iterative deepening, a
// transposition table and captures-first move ordering, over the position as the rules play it
// (turn order, passes, players without creatures skipped, the end of a level). Three players are
// searched paranoid: both opponents are taken to play against the mover, in turn order (against
// two EXPERTs it won more levels than best-reply search, with shorter worst cases; see the
// README). The search stops on a count of positions, never on the clock, so the same
// position always gives the same move.
#include <atomic>
#include <cstdint>

#include "Board.h"
#include "Computer.h"

constexpr std::uint8_t DifficultyMaster = 4;

enum class MultiPlayerSearch : std::uint8_t { Paranoid, BestReply };

// What a leaf is worth to a player: its creatures, the empty slots it can clone into, and the
// creatures it leaves next to empty slots an enemy can reach (each in hundredths of a creature).
struct EvalWeights {
  int creature = 100;
  int mobility = 4;
  int exposure = 6;
};

struct SearchLimits {
  std::int64_t nodes = 250000;  // positions visited before the deepening stops
  int maxDepth = 24;
  MultiPlayerSearch multiPlayer = MultiPlayerSearch::Paranoid;
  EvalWeights weights;
};

// A decided level scores SearchWinScore - plies + lead when the mover ends with the most
// creatures (lead: how many more than the runner-up; plies: moves and passes from the searched
// position to the end), -(SearchWinScore - plies + lead) when an opponent does, and 0 when first
// place is shared: a sooner win scores higher, a later loss less low. An undecided leaf scores
// within some thousands of 0.
constexpr int SearchWinScore = 1'000'000;

struct SearchResult {
  ComputerMove move;
  int depth = 0;           // the deepest iteration whose result was used
  std::int64_t nodes = 0;  // positions visited
  int score = 0;           // from the mover's side
};

// The move of the player with colour (2, 3 or 6) in a game of playersInGame (2 or 3), kind none
// when it has no move. A set `stop` ends the search early (the result is then not to be used).
SearchResult SearchMove(const Board& board, std::uint8_t colour, std::uint8_t playersInGame,
                        const SearchLimits& limits = {}, const std::atomic<bool>* stop = nullptr);

// What `move` (a clone or jump of the player with colour) is worth to that player: the position
// after it searched to limits.maxDepth plies in all, the move itself the first, with the
// evaluation and the three-player search of `limits`; the score SearchMove's root gives a move
// searched that deep, from the mover's side. Every depth up to maxDepth is searched (no stop at a
// decided level), so two moves of one position are valued alike. A node budget that runs out
// gives the deepest finished depth's value. For looking back at games, not for play.
int SearchMoveValue(const Board& board, std::uint8_t colour, std::uint8_t playersInGame,
                    const ComputerMove& move, const SearchLimits& limits = {});

// The computer player of every strength: 1..3 as specified, 4 MASTER.
ComputerMove ChooseMove(const Board& board, std::uint8_t colour, int difficulty,
                        std::uint8_t playersInGame);
