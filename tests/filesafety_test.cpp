// Files that are huge, read-only, links, interrupted or in UTF-16: reading never fails the program
// and a write never loses what a file held nor claims a success it did not have.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Processes.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "TempFolder.h"
#include "TextEncoding.h"
#include "UserLevelFile.h"

using namespace std::string_literals;

namespace {

constexpr off_t SixtyFourGigabytes = off_t{64} << 30;

// The bytes of an ASCII text in UTF-16, written out by hand: each character followed (LE) or
// preceded (BE) by a zero byte, after the byte order mark.
std::string Utf16Le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}
std::string Utf16Be(const std::string& ascii) {
  std::string out = "\xFE\xFF";
  for (char c : ascii) out += std::string{'\0', c};
  return out;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void MakeSparse(const std::string& path, off_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

off_t SizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// ------------------------------------------------------------------ encodings

struct EncodingCase {
  const char* name;
  std::string bytes;
  std::string text;  // what reading gives, UTF-8
};

class Utf16Decode : public testing::TestWithParam<EncodingCase> {};

TEST_P(Utf16Decode, ReadsAndWritesBackTheSameBytes) {
  const EncodingCase& c = GetParam();
  const auto decoded = profile::DecodeFileText(c.bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->text, c.text);
  EXPECT_EQ(profile::EncodeFileText(decoded->encoding, decoded->text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Decode,
    testing::Values(EncodingCase{"LittleEndianAscii", Utf16Le("[S]\r\nk=v\r\n"), "[S]\r\nk=v\r\n"},
                    EncodingCase{"BigEndianAscii", Utf16Be("[S]\r\nk=v\r\n"), "[S]\r\nk=v\r\n"},
                    // e acute U+00E9 is C3 A9 in UTF-8.
                    EncodingCase{"LatinLetter", "\xFF\xFE\xE9\x00"s, "\xC3\xA9"},
                    // U+1F600 is the pair D83D DE00, F0 9F 98 80 in UTF-8.
                    EncodingCase{"SurrogatePair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
                    // An unpaired surrogate DC00 keeps its code point: ED B0 80.
                    EncodingCase{"LoneSurrogate", "\xFE\xFF\xDC\x00\x00\x41"s,
                                 "\xED\xB0\x80"
                                 "A"},
                    EncodingCase{"BomOnly", "\xFF\xFE", ""},
                    EncodingCase{"PlainBytesUntouched", "[S]\nk=\xFF\xFE\n", "[S]\nk=\xFF\xFE\n"}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(Utf16Decode, OddLengthCannotBeDecoded) {
  EXPECT_FALSE(profile::DecodeFileText("\xFF\xFE\x41").has_value());
}

TEST(Utf16Encode, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  EXPECT_EQ(profile::EncodeFileText(profile::FileEncoding::Utf16LE, "a\xFF"),
            "\xFF\xFE\x61\x00\xFD\xFF"s);
}

// ------------------------------------------------------------------ files

class FileSafety : public testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder / "test.ini";
};

TEST_F(FileSafety, Utf16FileIsReadAndWrittenBackInUtf16) {
  for (auto [name, encode] : {std::pair{"LE", &Utf16Le}, std::pair{"BE", &Utf16Be}}) {
    SCOPED_TRACE(name);
    WriteFileText(path, encode("; kept\r\n[S]\r\nk=1\r\n"));
    EXPECT_EQ(profile::GetProfileString(path, "S", "k", ""), "1");
    ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "2").ok());
    ASSERT_TRUE(profile::WriteProfileString(path, "S", "j", "3").ok());
    EXPECT_EQ(ReadFileText(path), encode("; kept\r\n[S]\r\nk=2\r\nj=3\r\n"));
  }
}

TEST_F(FileSafety, Utf16FileOfOddLengthIsNeitherReadNorRewritten) {
  const std::string damaged = Utf16Le("[S]\r\nk=1\r\n") + "x";
  WriteFileText(path, damaged);
  const profile::ProfileFile file = profile::ProfileFile::Load(path);
  EXPECT_FALSE(file.Present());
  EXPECT_NE(file.Problem().find(path), std::string::npos) << file.Problem();
  const profile::Result result = profile::WriteProfileString(path, "S", "k", "2");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_EQ(ReadFileText(path), damaged);
}

TEST_F(FileSafety, HugeSparseFileIsDamagedAndNeverRewritten) {
  MakeSparse(path, SixtyFourGigabytes);
  const profile::ProfileFile file = profile::ProfileFile::Load(path);
  EXPECT_FALSE(file.Present());
  EXPECT_NE(file.Problem().find(path), std::string::npos) << file.Problem();

  const Settings defaults;
  EXPECT_EQ(ReadSettings(path).SIZEX, defaults.SIZEX);
  Settings changed;
  changed.SIZEX = 20;
  const profile::Result settingsWrite = WriteSettings(path, changed);
  EXPECT_FALSE(settingsWrite.ok());
  EXPECT_NE(settingsWrite.error.find(path), std::string::npos) << settingsWrite.error;

  const std::string levels = folder / "Levels.vrl";
  MakeSparse(levels, SixtyFourGigabytes);
  EXPECT_FALSE(ReadUserLevel(levels, 1).defined);
  const LoadedLevelFile loaded = LoadUserLevelFile(folder.Path());
  EXPECT_TRUE(loaded.exists);
  EXPECT_NE(loaded.file.Problem().find(levels), std::string::npos) << loaded.file.Problem();
  EXPECT_FALSE(WriteUserLevel(levels, 1, Board{}, "d").ok());

  EXPECT_EQ(SizeOf(path), SixtyFourGigabytes);
  EXPECT_EQ(SizeOf(levels), SixtyFourGigabytes);
  EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"Levels.vrl", "test.ini"}));
}

TEST_F(FileSafety, FileThatGrowsPastTheLimitIsDamaged) {
  std::string text;
  EXPECT_EQ(profile::ReadWholeFile("/dev/zero", text), profile::ReadStatus::Failed);
  WriteFileText(path, std::string(100, 'x'));
  EXPECT_EQ(profile::ReadWholeFile(path, text, nullptr, 99), profile::ReadStatus::TooLarge);
  EXPECT_EQ(profile::ReadWholeFile(path, text, nullptr, 100), profile::ReadStatus::Ok);
  EXPECT_EQ(text.size(), 100u);
}

struct ReadOnlyCase {
  const char* name;
  mode_t mode;
};

class ReadOnlyFile : public testing::TestWithParam<ReadOnlyCase> {};

// The file belongs to root; the ordinary user may write the folder but not the file.
TEST_P(ReadOnlyFile, OrdinaryUserIsRefusedWithTheFileNamed) {
  TempFolder folder;
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
  const std::string levels = folder / "Levels.vrl";
  const std::string settings = folder / "KRAKLIN.ini";
  const std::string levelText = "[User Level]\r\nLevel 1 Creation Date=d\r\n";
  const std::string settingsText = "[KRAKLIN]\r\nSIZEX=3\r\n";
  WriteFileText(levels, levelText);
  WriteFileText(settings, settingsText);
  ASSERT_EQ(::chmod(levels.c_str(), GetParam().mode), 0);
  ASSERT_EQ(::chmod(settings.c_str(), GetParam().mode), 0);
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run a child as another user";

  const int failures = RunAsOrdinaryUser([&] {
    int failed = 0;
    const profile::Result a = WriteUserLevel(levels, 2, Board{}, "d");
    failed += a.ok() || a.error.find(levels) == std::string::npos;
    const profile::Result b = WriteSettings(settings, Settings{});
    failed += b.ok() || b.error.find(settings) == std::string::npos;
    return failed;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ReadFileText(levels), levelText);
  EXPECT_EQ(ReadFileText(settings), settingsText);
  EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"KRAKLIN.ini", "Levels.vrl"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyFile,
                         testing::Values(ReadOnlyCase{"ReadOnlyForAll", 0444},
                                         ReadOnlyCase{"WritableByOwnerOnly", 0644}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FileSafety, FileWithoutWritePermissionIsRefusedEvenForRoot) {
  const std::string old = "[S]\r\nk=1\r\n";
  WriteFileText(path, old);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const profile::Result result = profile::WriteProfileString(path, "S", "k", "2");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_EQ(ReadFileText(path), old);
}

TEST_F(FileSafety, DanglingLinksAreFollowedAndKept) {
  // test.ini -> link2 -> sub/real.ini, which does not exist yet.
  ASSERT_TRUE(std::filesystem::create_directory(folder / "sub"));
  ASSERT_EQ(::symlink("sub/real.ini", (folder / "link2").c_str()), 0);
  ASSERT_EQ(::symlink((folder / "link2").c_str(), path.c_str()), 0);
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "v").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link2"));
  EXPECT_EQ(ReadFileText(folder / "sub/real.ini"), "[S]\r\nk=v\r\n");
  EXPECT_EQ(profile::GetProfileString(path, "S", "k", ""), "v");
}

TEST_F(FileSafety, LoopOfLinksIsRefused) {
  ASSERT_EQ(::symlink("b.ini", path.c_str()), 0);
  ASSERT_EQ(::symlink("test.ini", (folder / "b.ini").c_str()), 0);
  const profile::Result result = profile::WriteProfileString(path, "S", "k", "v");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_TRUE(std::filesystem::is_symlink(path));
}

TEST_F(FileSafety, TemporariesOfWritersThatNoLongerRunAreRemoved) {
  // A process that has ended: its id is free.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = profile::TemporaryName("test.ini", gone, 7);
  const std::string live = profile::TemporaryName("test.ini", ::getpid(), 1u << 30);
  const std::string otherFile = profile::TemporaryName("other.ini", gone, 7);
  for (const std::string& name : {stale, live, otherFile}) WriteFileText(folder / name, "half");
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "v").ok());
  std::vector<std::string> expected = {live, otherFile, "test.ini"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(folder.Path()), expected);
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

nlink_t LinksOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
}

// Writing values the file already holds changes nothing at all: the file keeps its inode, so a
// hard link to it stays one file, and nothing new has to be made in the folder.
TEST_F(FileSafety, AWriteThatChangesNothingLeavesTheFileItself) {
  WriteFileText(path, "[S]\r\nk=1\r\n");
  ASSERT_EQ(::link(path.c_str(), (folder / "link.ini").c_str()), 0);
  const ino_t inode = InodeOf(path);
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "1").ok());
  EXPECT_EQ(InodeOf(path), inode);
  EXPECT_EQ(LinksOf(path), 2u);
  EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"link.ini", "test.ini"}));
}

TEST_F(FileSafety, AWriteThatChangesNothingNeedsNoRoomForANewFile) {
  // The ordinary user may write the file but create nothing in its folder.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  WriteFileText(path, "[S]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run a child as another user";
  const int failures = RunAsOrdinaryUser([&] {
    const profile::Result same = profile::WriteProfileString(path, "S", "k", "1");
    const profile::Result changed = profile::WriteProfileString(path, "S", "k", "2");
    // A real change needs a new file, which the folder refuses; the failure names the file.
    return int{!same.ok()} + int{changed.ok() || changed.error.find(path) == std::string::npos};
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ReadFileText(path), "[S]\r\nk=1\r\n");
}

// The temporary file of a write whose last step, the rename, fails is removed again.
TEST_F(FileSafety, AFailedRenameLeavesNoTemporary) {
  const std::string target = folder / "taken";
  ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
  WriteFileText(target + "/inside", "a folder that is not empty");
  const profile::Result result = profile::ReplaceFileAtomically(target, "[S]\r\nk=1\r\n");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(target), std::string::npos) << result.error;
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"taken"});
}

// A temporary file of a writer that runs as another user: the ordinary user may not signal that
// process, which says nothing about whether it runs. Its temporary stays.
TEST_F(FileSafety, TemporaryOfAnotherUsersLiveWriterIsKept) {
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
  const std::string live = profile::TemporaryName("test.ini", ::getpid(), 3);
  WriteFileText(folder / live, "half written by root");
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run a child as another user";
  const int failures = RunAsOrdinaryUser(
      [&] { return int{!profile::WriteProfileString(path, "S", "k", "v").ok()}; });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ReadFileText(folder / live), "half written by root");
  EXPECT_EQ(profile::GetProfileString(path, "S", "k", ""), "v");
}

TEST_F(FileSafety, WritersKilledMidWayLeaveAWholeFileAndNoTemporaries) {
  const std::string big(800000, 'x');  // long to write, within the size limit
  // The kills are spread over twice the time one write takes here, so that they hit every step.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "0" + big).ok());
  const auto oneWrite = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "0").ok());
  for (int round = 0; round < 40; ++round) {
    const pid_t writer = ::fork();
    if (writer == 0) {
      for (int i = 0;; ++i) profile::WriteProfileString(path, "S", "k", std::to_string(i) + big);
    }
    std::this_thread::sleep_for(oneWrite * (round % 10 + 1) / 5);
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // Whatever moment the kill hit, the file is whole.
    const std::string value = profile::GetProfileString(path, "S", "k", "");
    ASSERT_TRUE(value == "0" || value.ends_with(big)) << value.size();
  }
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "last").ok());
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"test.ini"});
}

}  // namespace
