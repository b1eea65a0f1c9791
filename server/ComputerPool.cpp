/*
 * Runs computer-move searches on a fixed set of worker threads. Search queues a job under the
 * mutex and wakes one worker, which runs it outside the lock and calls its callback on that worker
 * thread. The destructor empties the queue, raises stop_, which every running search is handed,
 * and joins each worker.
 */
#include "ComputerPool.h"

#include <algorithm>

#include "Search.h"

namespace server {

ComputerPool::ComputerPool(std::size_t workers) {
  // Zero means one worker per hardware thread, and at least one, since hardware_concurrency may
  // report zero.
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

ComputerPool::~ComputerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  stop_ = true;
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void ComputerPool::Search(const Board& board, std::uint8_t colour, std::uint8_t players,
                          Done done) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(Job{board, colour, players, std::move(done)});
  }
  wake_.notify_one();
}

void ComputerPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    ComputerMove move;
    try {
      move = SearchMove(job.board, job.colour, job.players, SearchLimits{}, &stop_).move;
    } catch (const std::exception&) {
      // Out of memory for its table: the greedy player's move instead.
      move = ChooseComputerMove(job.board, job.colour, DifficultyExpert);
    }
    // A search cut short by the destructor is not reported: its callback is skipped.
    if (stop_) return;
    job.done(move);
  }
}

}  // namespace server
