#pragma once
// MASTER's searches for every table of the server: a queue and as many worker threads as the
// machine has cores. A search may wait its turn in the queue; it never runs on the network
// thread, so it never delays another table's players. Each search has its own transposition
// table for as long as it runs, so the memory searches take is bounded by the workers, not by
// the tables.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Board.h"
#include "Computer.h"

namespace server {

class ComputerPool {
 public:
  using Done = std::function<void(const ComputerMove&)>;  // called on a worker thread
  // 0 workers: as many as the machine's cores.
  explicit ComputerPool(std::size_t workers = 0);
  ~ComputerPool();  // the searches running are stopped, those waiting dropped
  ComputerPool(const ComputerPool&) = delete;
  ComputerPool& operator=(const ComputerPool&) = delete;

  void Search(const Board& board, std::uint8_t colour, std::uint8_t players, Done done);
  std::size_t Workers() const { return workers_.size(); }

 private:
  struct Job {
    Board board{};
    std::uint8_t colour = 0;
    std::uint8_t players = 2;
    Done done;
  };
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;  // under mutex_
  bool stopping_ = false;  // under mutex_
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

}  // namespace server
