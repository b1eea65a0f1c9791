/*
 * Keeps the human turn starts as a stack: Record pushes unless it repeats the top, and StepBack
 * rewinds without ever removing the first start.
 */
#include "UndoHistory.h"

void UndoHistory::Record(const TurnStart& start) {
  if (starts_.empty() || !(starts_.back() == start)) starts_.push_back(start);
}

std::optional<TurnStart> UndoHistory::StepBack(const TurnStart& now) {
  if (starts_.empty()) return std::nullopt;
  if (!(starts_.back() == now)) return starts_.back();
  if (starts_.size() == 1) return std::nullopt;
  starts_.pop_back();
  return starts_.back();
}
