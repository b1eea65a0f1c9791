/*
 * Queues file writes and removals for one worker thread, which does them in order, each with
 * mutex_ released. Add, Flush, Work and the destructor share jobs_, busy_ and stopping_ and wake
 * one another through changed_. Without a thread, Add does each job at once on the caller's
 * thread.
 */
#include "BackgroundFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "Profile.h"

BackgroundFileWriter::BackgroundFileWriter(ThreadStarter startThread) {
  if (!startThread) {
    startThread = [](std::function<void()> work) { return std::thread(std::move(work)); };
  }
  try {
    worker_ = startThread([this] { Work(); });
    threaded_ = true;
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "reefwar: no thread for writing files (%s); they are written at once\n",
                 e.what());
  }
}

BackgroundFileWriter::~BackgroundFileWriter() {
  if (!threaded_) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot test stopping_ and then sleep past this change; Work
    // returns only once jobs_ is empty, so queued jobs are done before join.
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void BackgroundFileWriter::Write(const std::string& path, std::string data,
                                 profile::FileAccess access) {
  Add({path, std::move(data), access});
}

void BackgroundFileWriter::Remove(const std::string& path) {
  Add({path, std::nullopt, profile::FileAccess::AsBefore});
}

void BackgroundFileWriter::Add(Job job) {
  if (!threaded_) {
    Do(job);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    bool replaced = false;
    for (Job& waiting : jobs_) {
      if (waiting.path == job.path) {
        // The replaced job keeps its place in the queue; a job already taken by the worker is not
        // in jobs_, so a new one for its path waits behind it.
        waiting = std::move(job);
        replaced = true;
        break;
      }
    }
    if (!replaced) jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void BackgroundFileWriter::Flush() {
  if (!threaded_) return;
  std::unique_lock lock(mutex_);
  // busy_ covers the job the worker has already popped but not yet finished.
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundFileWriter::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    Do(job);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

void BackgroundFileWriter::Do(const Job& job) {
  if (job.data) {
    const profile::Result r = profile::ReplaceFileAtomically(job.path, *job.data, job.access);
    if (!r.ok()) std::fprintf(stderr, "reefwar: %s\n", r.error.c_str());
    return;
  }
  if (std::remove(job.path.c_str()) != 0 && errno != ENOENT) {
    std::fprintf(stderr, "reefwar: cannot remove %s: %s\n", job.path.c_str(), std::strerror(errno));
  }
}
