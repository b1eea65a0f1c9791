#include "BackgroundSearch.h"

#include "Search.h"

void BackgroundSearch::Start(const Board& board, std::uint8_t colour, std::uint8_t playersInGame) {
  Cancel();
  stop_.store(false);
  done_.store(false);
  result_ = {};
  worker_ = std::thread([this, board, colour, playersInGame] {
    result_ = SearchMove(board, colour, playersInGame, SearchLimits{}, &stop_).move;
    done_.store(true, std::memory_order_release);
  });
}

ComputerMove BackgroundSearch::Take() {
  if (!Running()) return {};
  worker_.join();
  return result_;
}

void BackgroundSearch::Cancel() {
  if (!Running()) return;
  stop_.store(true);
  worker_.join();
  result_ = {};
}
