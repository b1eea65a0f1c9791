#pragma once
// The starts of the human turns of a level, for taking moves back: each is the board and the turn
// as they stood when a human player's turn began (no move under way, no computer thinking).
#include <cstdint>
#include <optional>
#include <vector>

#include "Board.h"

struct TurnStart {
  Board board{};  // without target marks
  std::uint8_t turn = 1;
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

 private:
  std::vector<TurnStart> starts_;
};
