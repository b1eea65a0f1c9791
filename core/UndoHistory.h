#pragma once
// The starts of the human turns of a level, for taking moves back: each is the board and the turn
// as they stood when a human player's turn began (no move under way, no computer thinking).
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Board.h"

struct TurnStart {
  Board board{};  // without target marks
  std::uint8_t turn = 1;
  std::uint32_t moves = 0;  // moves of the level made before it (passes included)
  friend bool operator==(const TurnStart&, const TurnStart&) = default;
};

class UndoHistory {
 public:
  void Clear() { starts_.clear(); }
  std::size_t Size() const { return starts_.size(); }

  // Records the start of a human turn; the same start twice in a row is kept once.
  void Record(const TurnStart& start);

  // Where a step back goes from `now`: the start of the turn in progress when the game has moved
  // on since it began; at that very start, the start before it, which becomes the latest (the
  // level's first turn start stays). Nothing when there is nowhere to go.
  std::optional<TurnStart> StepBack(const TurnStart& now);

  // The turn starts kept, oldest first, and the same put back (a continued game).
  const std::vector<TurnStart>& Starts() const { return starts_; }
  void Restore(std::vector<TurnStart> starts) { starts_ = std::move(starts); }

 private:
  std::vector<TurnStart> starts_;
};
