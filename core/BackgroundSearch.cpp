/*
 * Start cancels any earlier search, clears the flags and hands Work to the thread starter. Work
 * stores the move and only then sets done_ with release order, so a caller that sees Ready() true
 * also sees result_. Take and Cancel both join the worker and clear started_; Cancel first raises
 * stop_ and then empties the result. If the starter throws std::system_error, Work runs on the
 * calling thread before Start returns.
 */
#include "BackgroundSearch.h"

#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

#include "Search.h"

namespace {

ComputerMove MasterSearch(const Board& board, std::uint8_t colour, std::uint8_t playersInGame,
                          const std::atomic<bool>& stop) {
  return SearchMove(board, colour, playersInGame, SearchLimits{}, &stop).move;
}

std::thread StartStdThread(std::function<void()> work) {
  return std::thread(std::move(work));
}

}  // namespace

BackgroundSearch::BackgroundSearch() : BackgroundSearch(MasterSearch) {}

BackgroundSearch::BackgroundSearch(SearchFunction search, ThreadStarter startThread)
    : search_(std::move(search)),
      startThread_(startThread ? std::move(startThread) : ThreadStarter(StartStdThread)) {}

void BackgroundSearch::SetSearch(SearchFunction search, ThreadStarter startThread) {
  Cancel();
  search_ = std::move(search);
  startThread_ = startThread ? std::move(startThread) : ThreadStarter(StartStdThread);
}

void BackgroundSearch::Work(const Board& board, std::uint8_t colour, std::uint8_t playersInGame) {
  ComputerMove move;
  try {
    move = search_(board, colour, playersInGame, stop_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The computer's search failed (%s); it plays without it.\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "The computer's search failed; it plays without it.\n");
  }
  // Reached after a caught exception too, so a failed search leaves the default move of kind none.
  result_ = move;
  done_.store(true, std::memory_order_release);
}

void BackgroundSearch::Start(const Board& board, std::uint8_t colour, std::uint8_t playersInGame) {
  Cancel();
  stop_.store(false);
  done_.store(false);
  result_ = {};
  started_ = true;
  try {
    // The board is captured by value, so the caller may change its own board while the worker
    // searches.
    worker_ =
        startThread_([this, board, colour, playersInGame] { Work(board, colour, playersInGame); });
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "No thread for the computer's search (%s); it searches at once.\n",
                 e.what());
    Work(board, colour, playersInGame);
  }
}

ComputerMove BackgroundSearch::Take() {
  if (!started_) return {};
  if (worker_.joinable()) worker_.join();
  started_ = false;
  return result_;
}

void BackgroundSearch::Cancel() {
  if (!started_) return;
  stop_.store(true);
  if (worker_.joinable()) worker_.join();
  started_ = false;
  result_ = {};
}
