// The server's database: what is written goes into the database file itself within a few
// seconds (the checkpoints of their own thread), not only into the log, and a closed store
// leaves no log behind.
#include "Store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ServerTestSupport.h"

namespace {

using namespace servertest;
using namespace std::chrono_literals;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Store, CheckpointsCopyTheLogIntoTheDatabaseWhileItIsOpen) {
  StateFolder folder;
  server::Store store;
  std::string error;
  ASSERT_TRUE(store.Open(
      folder.Path(), [](const std::string&) {}, error))
      << error;
  store.StartCheckpoints();
  const std::string marker = "MARKER-7Q2Z-TABLE";
  ASSERT_TRUE(store.Write({"ABCD2345", "keep", marker, "127.0.0.1"}, true));
  // Written to the log at once; in the database file after a checkpoint (one a second).
  bool inDatabase = false;
  for (int i = 0; i < 200 && !inDatabase; ++i) {
    std::this_thread::sleep_for(50ms);
    inDatabase = Bytes(store.Path()).find(marker) != std::string::npos;
  }
  EXPECT_TRUE(inDatabase);
  // Writes go on while the checkpoints run.
  ASSERT_TRUE(store.Write({"ABCD2345", "keep", marker + "-2", "127.0.0.1"}, true));
  store.Close();
  const std::string log = store.Path() + "-wal";
  EXPECT_TRUE(!std::filesystem::exists(log) || std::filesystem::file_size(log) == 0)
      << "a closed store leaves its log empty";
  server::Store again;
  ASSERT_TRUE(again.Open(
      folder.Path(), [](const std::string&) {}, error))
      << error;
  const auto tables = again.OpenTables();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].record, marker + "-2");
}

}  // namespace
