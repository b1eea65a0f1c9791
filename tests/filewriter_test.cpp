// Files written off the frame loop: each write whole (never a mix), the latest content wins, a
// removal after the writes asked before it, and everything on disk once flushed.
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <system_error>

#include "BackgroundFileWriter.h"
#include "Profile.h"
#include "TempFolder.h"

namespace {

std::string Read(const std::string& path) {
  std::string text;
  EXPECT_EQ(profile::ReadWholeFile(path, text), profile::ReadStatus::Ok) << path;
  return text;
}

TEST(BackgroundFileWriter, TheLatestContentIsOnDiskOnceFlushed) {
  TempFolder folder;
  const std::string a = folder / "a.txt", b = folder / "b.txt";
  BackgroundFileWriter writer;
  for (int i = 0; i < 200; ++i) {
    writer.Write(a, std::string("a").append(std::to_string(i)));
    writer.Write(b, std::string("b").append(std::to_string(i)));
  }
  writer.Flush();
  EXPECT_EQ(Read(a), "a199");
  EXPECT_EQ(Read(b), "b199");
}

TEST(BackgroundFileWriter, ARemovalComesAfterTheWritesBeforeIt) {
  TempFolder folder;
  const std::string a = folder / "a.txt";
  BackgroundFileWriter writer;
  writer.Write(a, "first");
  writer.Remove(a);
  writer.Flush();
  EXPECT_FALSE(std::filesystem::exists(a));
  writer.Remove(a);
  writer.Write(a, "again");
  writer.Flush();
  EXPECT_EQ(Read(a), "again");
}

TEST(BackgroundFileWriter, AWriteWaitingIsReplacedNotRepeated) {
  // The writer's thread waits for the test before it takes its first job, so every job is still
  // in the queue when the next comes.
  TempFolder folder;
  const std::string a = folder / "a.txt";
  std::latch go(1);
  BackgroundFileWriter writer([&go](std::function<void()> work) {
    return std::thread([&go, work = std::move(work)] {
      go.wait();
      work();
    });
  });
  writer.Write(a, "one");
  writer.Write(a, "two");
  writer.Write(a, "three");
  go.count_down();
  writer.Flush();
  EXPECT_EQ(Read(a), "three");
}

TEST(BackgroundFileWriter, WithoutAThreadItWritesAtOnce) {
  TempFolder folder;
  const std::string a = folder / "a.txt";
  BackgroundFileWriter writer([](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  writer.Write(a, "now");
  EXPECT_EQ(Read(a), "now") << "written before Write returned";
  writer.Remove(a);
  EXPECT_FALSE(std::filesystem::exists(a));
}

TEST(BackgroundFileWriter, EveryJobIsDoneBeforeItIsGone) {
  TempFolder folder;
  const std::string a = folder / "a.txt";
  {
    BackgroundFileWriter writer;
    writer.Write(a, "last words");
  }
  EXPECT_EQ(Read(a), "last words");
}

}  // namespace
