/*
 * Keeps each table as one SQLite row keyed by its join code, written through one prepared upsert.
 * Open makes the folder and an owner-only file, turns on WAL with automatic checkpoints off,
 * checks the file for damage and creates the schema; when that fails, the files are renamed aside
 * and a fresh database is opened. StartCheckpoints opens a second connection for a thread that
 * checkpoints passively every second, and Close stops that thread before a final truncating
 * checkpoint. Both connections are opened NOMUTEX, so each is meant for a single thread at a time.
 */
#include "Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace server {

namespace {

constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS tables ("
    " code TEXT PRIMARY KEY,"
    " keep TEXT NOT NULL,"       // seat kinds, names, tokens (net::WriteTableKeep)
    " record TEXT NOT NULL,"     // the game record so far
    " opened_by TEXT NOT NULL,"  // the address that opened it
    " open INTEGER NOT NULL,"    // 0 once closed; the record is kept
    " written INTEGER NOT NULL"  // seconds since 1970
    ")";

// sqlite3_column_text gives null for a NULL value; the byte count sets the length, so embedded
// zero bytes are kept.
std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text == nullptr
             ? std::string()
             : std::string(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

}  // namespace

Store::~Store() {
  Close();
}

// A failure to create the folder is ignored here; it shows up when the file is opened.
bool Store::Open(const std::string& folder, const Log& log, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  path_ = (std::filesystem::path(folder) / "tables.db").string();
  std::string why;
  if (OpenFile(why)) return true;
  // The second attempt comes only after the unreadable files are moved aside, and its failure is
  // the error returned.
  MoveAside(log, why);
  if (OpenFile(why)) return true;
  error = std::string("Cannot open ").append(path_).append(": ").append(why);
  return false;
}

bool Store::OpenFile(std::string& why) {
  // Made here first, so that the seat tokens in it are the owner's alone from the start; SQLite
  // gives its log and index files the database's mode.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // sqlite3_open_v2 may leave a handle even on failure, which Close releases.
    why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    return false;
  }
  // Waits up to a second on the checkpoint connection's locks rather than failing at once as busy.
  sqlite3_busy_timeout(db_, 1000);
  const auto exec = [&](const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  };
  bool ok = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
            exec("PRAGMA wal_autocheckpoint=0");
  if (ok) {
    // A database that opens may still be damaged inside.
    sqlite3_stmt* check = nullptr;
    ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
         sqlite3_step(check) == SQLITE_ROW;
    // quick_check answers "ok" in its first row when it finds nothing wrong.
    if (ok && Text(check, 0) != "ok") {
      why = Text(check, 0);
      ok = false;
    } else if (!ok) {
      why = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(check);
  }
  ok = ok && exec(Schema);
  // ON CONFLICT leaves opened_by as first written; later writes change only keep, record, open and
  // written.
  if (ok && sqlite3_prepare_v2(db_,
                               "INSERT INTO tables (code, keep, record, opened_by, open, written) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(code) DO UPDATE SET "
                               "keep = ?2, record = ?3, open = ?5, written = ?6",
                               -1, &write_, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    ok = false;
  }
  // Any failure closes the database, leaving db_ and write_ null for Write and OpenTables to
  // check.
  if (!ok) Close();
  return ok;
}

void Store::MoveAside(const Log& log, const std::string& why) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The UTC time goes into the new name, so each moved-aside database keeps its own name.
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string aside = std::string(path_).append(".damaged-").append(stamp);
  std::error_code ec;
  // A failed rename is ignored; the second OpenFile then meets the same file again.
  std::filesystem::rename(path_, aside, ec);
  // The log and shared-memory files move too, so the fresh database does not pick up the old log.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::rename(std::string(path_).append(suffix), std::string(aside).append(suffix),
                            ignored);
  }
  log(std::string("the database ")
          .append(path_)
          .append(" cannot be read (")
          .append(why)
          .append("): moved aside to ")
          .append(aside)
          .append("; starting with no tables"));
}

std::vector<StoredTable> Store::OpenTables() {
  std::vector<StoredTable> out;
  // With no database, or a query that fails, the answer is an empty list, the same as having no
  // tables.
  if (db_ == nullptr) return out;
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT code, keep, record, opened_by FROM tables WHERE open = 1", -1,
                         &read, nullptr) != SQLITE_OK)
    return out;
  while (sqlite3_step(read) == SQLITE_ROW)
    out.push_back({Text(read, 0), Text(read, 1), Text(read, 2), Text(read, 3)});
  sqlite3_finalize(read);
  return out;
}

bool Store::Write(const StoredTable& table, bool open) {
  if (write_ == nullptr) return false;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  // SQLITE_STATIC binds without copying, so the strings must stay alive until the step; the
  // bindings are cleared before returning.
  sqlite3_bind_text(write_, 1, table.code.data(), static_cast<int>(table.code.size()),
                    SQLITE_STATIC);
  sqlite3_bind_text(write_, 2, table.keep.data(), static_cast<int>(table.keep.size()),
                    SQLITE_STATIC);
  sqlite3_bind_text(write_, 3, table.record.data(), static_cast<int>(table.record.size()),
                    SQLITE_STATIC);
  sqlite3_bind_text(write_, 4, table.openedBy.data(), static_cast<int>(table.openedBy.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int(write_, 5, open ? 1 : 0);
  // Wall-clock seconds, unlike the server's steady milliseconds.
  sqlite3_bind_int64(write_, 6, seconds);
  const bool ok = sqlite3_step(write_) == SQLITE_DONE;
  // Reset so the same statement can be stepped again on the next call.
  sqlite3_reset(write_);
  sqlite3_clear_bindings(write_);
  return ok;
}

void Store::StartCheckpoints() {
  // Runs at most once at a time, and not without an open database.
  if (db_ == nullptr || checkpointer_.joinable()) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // Without a connection of its own, the log grows until Close checkpoints it.
    sqlite3_close_v2(db);
    return;
  }
  sqlite3_busy_timeout(db, 1000);
  // The setting is the connection's own: its checkpoints sync the log and the database.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  {
    std::lock_guard lock(mutex_);
    // Cleared so that checkpoints start again after an earlier StopCheckpoints.
    stopping_ = false;
  }
  checkpointer_ = std::thread([this, db] { CheckpointLoop(db); });
}

void Store::CheckpointLoop(sqlite3* db) {
  std::unique_lock lock(mutex_);
  // The predicate form returns false after a quiet second and true once stopping_ is set, which
  // ends the loop.
  while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
    // The lock is released during the checkpoint, so StopCheckpoints never waits on SQLite.
    lock.unlock();
    // Passive: copies what no reader still needs and never waits for the writer.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
  lock.unlock();
  // The thread closes the connection it was given.
  sqlite3_close_v2(db);
}

void Store::StopCheckpoints() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  checkpointer_.join();
}

void Store::Close() {
  // The checkpoint thread ends first, so its connection is closed before the final checkpoint.
  StopCheckpoints();
  if (write_ != nullptr) sqlite3_finalize(write_);
  write_ = nullptr;
  if (db_ != nullptr) {
    // A truncating checkpoint copies the whole log into the database and empties the log file.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
}

}  // namespace server
