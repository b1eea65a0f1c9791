#pragma once
// The user level of a program folder, read again only when something it depends on changed: the
// folder (a file added, removed or renamed changes which file is the user level file) and the file
// itself (when it is called "Levels.vrl", no other file can take its place, and the folder is not
// looked at). Both are recognised by device, inode, size, modification and change time; a result
// read while either was changed so recently that a later change could carry the same time stamps
// is not kept, so the result is always what a fresh read gives.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "UserLevelFile.h"

// Whether a result read from `readStartNs` on may be kept for a file last modified and changed at
// these times (nanoseconds since the epoch): only when both lie more than `settleNs` before the
// reading began, so that no later change can carry the same time stamps.
bool StampSettled(std::int64_t modifiedNs, std::int64_t changedNs, std::int64_t readStartNs,
                  std::int64_t settleNs);

class UserLevelCache {
 public:
  struct Loaded {
    bool exists = false;  // a user level file is there (usable or not)
    UserLevel level;
    // The file's problem (unreadable, too large, undecodable), naming it, the first time it is
    // seen; empty otherwise, so that a caller on every frame reports it once.
    std::string newProblem;
  };

  UserLevelCache() = default;
  // Tests of the reuse itself may take changes as settled at once.
  explicit UserLevelCache(std::int64_t settleNanoseconds) : settle_(settleNanoseconds) {}

  // Level n of the user level file in `folder` (which ends with "/").
  Loaded Load(const std::string& folder, int n);

  // How long after its last change a file or folder is taken as settled: more than the coarsest
  // time stamps of the file systems in use (two seconds on FAT) and the clock's lag behind them.
  static constexpr std::int64_t DefaultSettleNanoseconds = 3'000'000'000;

 private:
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;
    bool operator==(const Stamp&) const = default;
  };
  static std::optional<Stamp> StampOf(const std::string& path);

  std::int64_t settle_ = DefaultSettleNanoseconds;
  bool valid_ = false;
  std::string folder_;
  Stamp folderStamp_;
  std::optional<std::string> path_;  // the user level file found, if any
  Stamp fileStamp_;
  profile::ProfileFile file_;
  std::optional<int> levelNumber_;  // the level held in level_
  UserLevel level_;
  std::string lastProblem_;
};
