#pragma once
// A MASTER search on a worker thread, so that the frame loop never waits for it: started with a
// copy of the board when the computer's turn begins, its move taken when the move delay ends.
// Its result depends on the position alone, so when it is taken does not change the move.
//
// A search that fails (an exception such as std::bad_alloc from its table) gives no move; the
// caller falls back on a move of its own. When the system cannot start a thread, the search runs
// on the calling thread inside Start.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "Board.h"
#include "Computer.h"

class BackgroundSearch {
 public:
  // The search to run; it ends early, its result unused, once `stop` is set.
  using SearchFunction =
      std::function<ComputerMove(const Board& board, std::uint8_t colour,
                                 std::uint8_t playersInGame, const std::atomic<bool>& stop)>;
  // Starts a thread running the work, or throws std::system_error as std::thread does.
  using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

  // MASTER's search (SearchMove with its usual limits) on a std::thread.
  BackgroundSearch();
  // Another search or way of starting threads (tests).
  explicit BackgroundSearch(SearchFunction search, ThreadStarter startThread = {});
  BackgroundSearch(const BackgroundSearch&) = delete;
  BackgroundSearch& operator=(const BackgroundSearch&) = delete;
  ~BackgroundSearch() { Cancel(); }

  // Puts another search or way of starting threads in place (tests of the game window); a search
  // still running is dropped.
  void SetSearch(SearchFunction search, ThreadStarter startThread = {});

  // Starts a search for `colour` on a copy of `board`; a search still running is dropped.
  void Start(const Board& board, std::uint8_t colour, std::uint8_t playersInGame);
  // Started, and neither taken nor cancelled since (it may have ended already).
  bool StartedNotTaken() const { return started_; }
  // The move is known; Take will not wait.
  bool Ready() const { return started_ && done_.load(std::memory_order_acquire); }
  // The move, waiting for the search to end if need be; kind none when nothing was started or the
  // search failed.
  ComputerMove Take();
  // Stops a running search and forgets it.
  void Cancel();

 private:
  void Work(const Board& board, std::uint8_t colour, std::uint8_t playersInGame);

  SearchFunction search_;
  ThreadStarter startThread_;
  std::thread worker_;
  bool started_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  ComputerMove result_;
};
