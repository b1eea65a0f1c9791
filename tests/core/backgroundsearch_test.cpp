// MASTER's search on a worker thread: the move it gives, stopping, waiting and failing. No test
// here depends on how fast the machine is: the worker is held at latches the test controls.
#include "BackgroundSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <new>
#include <system_error>
#include <thread>

#include "MidGameBoards.h"
#include "Search.h"
#include "UnitNiveaux.h"

namespace {

// MASTER's own search, noting how many positions the latest run visited.
struct CountingMaster {
  std::atomic<std::int64_t>* nodes;
  ComputerMove operator()(const Board& b, std::uint8_t colour, std::uint8_t players,
                          const std::atomic<bool>& stop) const {
    const SearchResult r = SearchMove(b, colour, players, SearchLimits{}, &stop);
    nodes->store(r.nodes);
    return r.move;
  }
};

TEST(BackgroundSearch, GivesTheSameMoveAsTheSearchItself) {
  const Board board = ExpertMidGame(60);
  const SearchResult direct = SearchMove(board, CellPurple, 3);
  ASSERT_NE(direct.move.kind, MoveNone);
  BackgroundSearch search;
  search.Start(board, CellPurple, 3);
  EXPECT_TRUE(search.StartedNotTaken());
  EXPECT_EQ(search.Take(), direct.move);
  EXPECT_FALSE(search.StartedNotTaken());
  EXPECT_EQ(search.Take().kind, MoveNone) << "nothing is left to take";
}

TEST(BackgroundSearch, ASearchStartedAfterACancelRunsToItsEnd) {
  const Board board = ExpertMidGame(60);
  const SearchResult direct = SearchMove(board, CellRed, 3);
  std::atomic<std::int64_t> nodes{0};
  BackgroundSearch search(CountingMaster{&nodes});
  search.Start(board, CellRed, 3);
  search.Cancel();
  EXPECT_FALSE(search.StartedNotTaken());
  search.Start(board, CellRed, 3);
  EXPECT_EQ(search.Take(), direct.move);
  EXPECT_EQ(nodes.load(), direct.nodes) << "the second search was stopped early";
}

TEST(BackgroundSearch, CancelStopsTheSearchWithinAFewPositions) {
  // The worker waits until Cancel has asked it to stop, then starts MASTER's search with a budget
  // far beyond anything reachable: only the stop request can end it.
  const Board board = ExpertMidGame(60);
  std::latch running(1);
  std::atomic<bool> sawStop{false};
  std::atomic<std::int64_t> nodes{-1};
  BackgroundSearch search([&](const Board& b, std::uint8_t colour, std::uint8_t players,
                              const std::atomic<bool>& stop) {
    running.count_down();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop.load() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    sawStop = stop.load();
    if (!sawStop) return ComputerMove{};  // never asked: the test fails on sawStop
    SearchLimits unlimited;
    unlimited.nodes = std::int64_t(1) << 50;
    const SearchResult r = SearchMove(b, colour, players, unlimited, &stop);
    nodes = r.nodes;
    return r.move;
  });
  search.Start(board, CellBlue, 3);
  running.wait();
  search.Cancel();
  EXPECT_TRUE(sawStop.load()) << "Cancel did not ask the search to stop";
  EXPECT_LE(nodes.load(), 1024);
  EXPECT_FALSE(search.Ready());
  EXPECT_EQ(search.Take().kind, MoveNone);
}

TEST(BackgroundSearch, NotReadyWhileTheSearchRuns) {
  std::latch release(1);
  std::atomic<bool> finished{false};
  const ComputerMove answer{MoveClone, {2, 3}, {2, 4}};
  BackgroundSearch search([&](const Board&, std::uint8_t, std::uint8_t, const std::atomic<bool>&) {
    release.wait();
    finished = true;
    return answer;
  });
  search.Start(BuiltInLevel(1), CellRed, 2);
  // The worker is let go however the test ends, so that a failure cannot hang it.
  struct Release {
    std::latch& latch;
    bool done = false;
    void operator()() {
      if (!done) latch.count_down();
      done = true;
    }
    ~Release() { (*this)(); }
  } letGo{release};
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(search.Ready()) << "before the search ended";
  EXPECT_TRUE(search.StartedNotTaken());
  letGo();
  while (!search.Ready()) std::this_thread::yield();
  EXPECT_TRUE(finished.load());
  EXPECT_EQ(search.Take(), answer);
}

TEST(BackgroundSearch, ASearchThatThrowsGivesNoMove) {
  BackgroundSearch search([](const Board&, std::uint8_t, std::uint8_t,
                             const std::atomic<bool>&) -> ComputerMove { throw std::bad_alloc(); });
  search.Start(BuiltInLevel(1), CellRed, 2);
  EXPECT_EQ(search.Take().kind, MoveNone);
  // And the object is ready for the next search.
  search.Start(BuiltInLevel(1), CellRed, 2);
  EXPECT_EQ(search.Take().kind, MoveNone);
}

TEST(BackgroundSearch, WithoutAThreadItSearchesAtOnce) {
  const Board board = ExpertMidGame(60);
  const SearchResult direct = SearchMove(board, CellPurple, 3);
  int attempts = 0;
  BackgroundSearch search;
  search.SetSearch(
      [](const Board& b, std::uint8_t colour, std::uint8_t players, const std::atomic<bool>& stop) {
        return SearchMove(b, colour, players, SearchLimits{}, &stop).move;
      },
      [&](std::function<void()>) -> std::thread {
        ++attempts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      });
  search.Start(board, CellPurple, 3);
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(search.Ready()) << "the search ran inside Start";
  EXPECT_EQ(search.Take(), direct.move);
}

}  // namespace
