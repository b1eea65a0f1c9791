#pragma once
// A MASTER search on a worker thread, so that the frame loop never waits for it: started with a
// copy of the board when the computer's turn begins, its move taken when the move delay ends.
// Its result depends on the position alone, so when it is taken does not change the move.
#include <atomic>
#include <cstdint>
#include <thread>

#include "Board.h"
#include "Computer.h"

class BackgroundSearch {
 public:
  BackgroundSearch() = default;
  BackgroundSearch(const BackgroundSearch&) = delete;
  BackgroundSearch& operator=(const BackgroundSearch&) = delete;
  ~BackgroundSearch() { Cancel(); }

  // Starts a search for `colour` on a copy of `board`; a search still running is dropped.
  void Start(const Board& board, std::uint8_t colour, std::uint8_t playersInGame);
  // Started and not yet taken or cancelled.
  bool Running() const { return worker_.joinable(); }
  // The move is known; Take will not wait.
  bool Ready() const { return Running() && done_.load(std::memory_order_acquire); }
  // The move, waiting for the search to end if need be; kind none when nothing was started.
  ComputerMove Take();
  // Stops a running search and forgets it.
  void Cancel();

 private:
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  ComputerMove result_;
};
