/*
 * Caches the user level of a folder and reads it again only when the stamps of the folder or of
 * the file found there change. Load compares the stored stamps, reads and stamps again on any
 * difference, keeps the decoded level for the last level number asked, and reports each new file
 * problem once.
 */
#include "UserLevelCache.h"

#include <time.h>

namespace {

std::int64_t Nanoseconds(const timespec& t) {
  return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t NowNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

}  // namespace

bool StampSettled(std::int64_t modifiedNs, std::int64_t changedNs, std::int64_t readStartNs,
                  std::int64_t settleNs) {
  // The comparison is strict: with a 3 s settle and a read begun at 10 s, a time stamp of exactly
  // 7 s is not settled.
  return modifiedNs < readStartNs - settleNs && changedNs < readStartNs - settleNs;
}

std::optional<UserLevelCache::Stamp> UserLevelCache::StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.empty() ? "." : path.c_str(), &st) != 0) return std::nullopt;
  return Stamp{st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

UserLevelCache::Loaded UserLevelCache::Load(const std::string& folder, int n) {
  bool same = false;
  if (valid_ && folder == folder_ && path_ && *path_ == folder + std::string(GameLevelFileName)) {
    // No other spelling of the name goes before this one, so only the file itself matters.
    same = StampOf(*path_) == fileStamp_;
  } else if (valid_ && folder == folder_) {
    same = StampOf(folder) == folderStamp_ && (!path_ || StampOf(*path_) == fileStamp_);
  }

  if (!same) {
    // Stamps are taken before the reading: a change during the reading then shows as a changed
    // stamp at the next call, never as a stale result.
    const std::int64_t readStart = NowNanoseconds();
    const std::optional<Stamp> folderStamp = StampOf(folder);
    folder_ = folder;
    path_ = FindUserLevelFile(folder);
    const std::optional<Stamp> fileStamp = path_ ? StampOf(*path_) : std::nullopt;
    file_ = path_ ? profile::ProfileFile::Load(*path_) : profile::ProfileFile();
    const auto settled = [&](const Stamp& s) {
      return StampSettled(s.modified, s.changed, readStart, settle_);
    };
    // An unsettled or missing stamp leaves valid_ false, so the next call reads again instead of
    // trusting stamps that a later change could repeat.
    valid_ = folderStamp && settled(*folderStamp) && (!path_ || (fileStamp && settled(*fileStamp)));
    if (valid_) {
      folderStamp_ = *folderStamp;
      if (fileStamp) fileStamp_ = *fileStamp;
    }
    // A new read drops the decoded level, forcing ReadUserLevel below even for the same n.
    levelNumber_.reset();
  }
  if (levelNumber_ != n) {
    level_ = ReadUserLevel(file_, n);
    levelNumber_ = n;
  }

  Loaded loaded;
  loaded.exists = path_.has_value();
  loaded.level = level_;
  if (file_.Problem() != lastProblem_) {
    lastProblem_ = file_.Problem();
    loaded.newProblem = lastProblem_;
  }
  return loaded;
}
