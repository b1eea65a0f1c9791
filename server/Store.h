#pragma once
// The server's tables on disk: one SQLite database in the state folder, in WAL mode with
// synchronous=NORMAL. A table is written whenever its record or its seats change, before the
// players hear of the change, so that a server killed at any moment comes back at the last move
// it answered. A commit is not synced to the disk by itself: the log is synced at every
// checkpoint, made once a second on a thread and a connection of its own (the syncs take
// milliseconds, which the network thread must not wait for), so a power cut loses at most the
// last second or so of moves and never the database's integrity.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

struct StoredTable {
  std::string code;
  std::string keep;    // net::WriteTableKeep's text: seat kinds, names, tokens
  std::string record;  // WriteRecord's text
  std::string openedBy;
};

class Store {
 public:
  using Log = std::function<void(const std::string&)>;
  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens (or makes) `folder`/tables.db, readable by its owner alone. A database that cannot be
  // read is moved aside (tables.db.damaged-<time>) with a log line, and an empty one takes its
  // place. False, with the reason, only when no database can be made at all.
  bool Open(const std::string& folder, const Log& log, std::string& error);
  std::string Path() const { return path_; }

  // The tables still open, as they were last written; a row that cannot be read is left out.
  std::vector<StoredTable> OpenTables();
  // Writes a table (a new one or a change); `open` false once the table is closed (its record is
  // kept). False when the write failed (logged by the caller).
  bool Write(const StoredTable& table, bool open);
  // Once a second from now on, on a thread of its own: syncs the log to the disk and copies it
  // into the database, without holding up writes.
  void StartCheckpoints();
  // Stops the checkpoints, then syncs and empties the log and closes the database.
  void Close();

 private:
  bool OpenFile(std::string& why);
  void MoveAside(const Log& log, const std::string& why);
  void CheckpointLoop(sqlite3* db);
  void StopCheckpoints();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* write_ = nullptr;

  std::thread checkpointer_;
  std::mutex mutex_;  // guards stopping_
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace server
