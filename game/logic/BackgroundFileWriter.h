#pragma once
// Writes files off the frame loop. Each Write replaces its file atomically (a temporary file in the
// same folder and a rename, so a crash leaves the old file or the new one, never a mix) on a
// worker thread; a Write of a file whose earlier Write has not started yet takes its place, so
// only the latest content is ever written. Remove deletes a file after what was asked before it.
// When the system cannot start a thread, each job is done at once on the calling thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Profile.h"

class BackgroundFileWriter {
 public:
  using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

  explicit BackgroundFileWriter(ThreadStarter startThread = {});
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;
  ~BackgroundFileWriter();  // finishes every job asked for

  void Write(const std::string& path, std::string data,
             profile::FileAccess access = profile::FileAccess::AsBefore);
  void Remove(const std::string& path);
  // Waits until every job asked for so far is done.
  void Flush();

 private:
  struct Job {
    std::string path;
    std::optional<std::string> data;  // nothing: remove the file
    profile::FileAccess access = profile::FileAccess::AsBefore;
  };
  void Add(Job job);
  void Work();
  static void Do(const Job& job);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false;  // a job taken from the queue is being done
  bool stopping_ = false;
  bool threaded_ = false;
  std::thread worker_;
};
