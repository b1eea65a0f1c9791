// The INI profile layer: reading odd and damaged files, byte-exact writes, atomic replacement.
#include "Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"

using profile::Entry;
using profile::ProfileFile;
using namespace std::string_literals;

namespace {

// One read case: the whole file text, the section and key to look up, and the value expected.
// std::nullopt means the key must not be found at all, which differs from finding an empty value.
struct ReadCase {
  const char* name;
  std::string text;
  std::string section;
  std::string key;
  std::optional<std::string> expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

// Find and GetString must agree: when Find gives a value, GetString returns that value and ignores
// the default; when Find gives nothing, GetString returns the "DEFAULT" fallback.
TEST_P(ProfileRead, FindsTheValueAsWindowsWould) {
  const ReadCase& c = GetParam();
  const ProfileFile file(c.text);
  const auto found = file.Find(c.section, c.key);
  if (c.expected) {
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(std::string(*found), *c.expected);
    EXPECT_EQ(file.GetString(c.section, c.key, "DEFAULT"), *c.expected);
  } else {
    // The streamed message is built only when the expectation fails, which happens only when found
    // holds a value, so *found is read only in that case.
    EXPECT_FALSE(found.has_value()) << "found \"" << std::string(*found) << "\"";
    EXPECT_EQ(file.GetString(c.section, c.key, "DEFAULT"), "DEFAULT");
  }
}

// The three bytes of the UTF-8 byte order mark. The read and write cases put it before the first
// header, or in the middle of a file, to check how each side treats it.
const std::string Bom = "\xEF\xBB\xBF";

// Taken together, the cases fix the reading rules. Section and key names match ignoring case and
// surrounding blanks. A value is trimmed, and then one matching pair of quotes is removed. The
// first of duplicate keys or sections wins. CR, LF and CRLF all end lines. A header without its
// "]" ends the current section and matches nothing. The "s" literals keep NUL bytes inside the
// std::string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"Plain", "[S]\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"SectionAndKeyOfOtherCase", "[user level]\r\nLEVEL 7 DATA=12\r\n", "User Level",
                 "Level 7 Data", "12"},
        ReadCase{"BlanksAroundNames", "  [  S  ]  \r\n\t Level 7 Data \t= 12\r\n", "S ",
                 " level 7 data", "12"},
        ReadCase{"ValueTrimmed", "[S]\nk=  a b \t\n", "S", "k", "a b"},
        ReadCase{"DoubleQuotesRemoved", "[S]\nk= \" a \" \n", "S", "k", " a "},
        ReadCase{"SingleQuotesRemoved", "[S]\nk='x'\n", "S", "k", "x"},
        ReadCase{"OnlyOnePairOfQuotes", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
        ReadCase{"MismatchedQuotesKept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        ReadCase{"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
        ReadCase{"FirstEqualsSplits", "[S]\nk=a=b\n", "S", "k", "a=b"},
        ReadCase{"EmptyValueIsNotMissing", "[S]\nk=\n", "S", "k", ""},
        ReadCase{"CommentLineIgnored", "[S]\n;k=1\n  ;k=2\nk=3\n", "S", "k", "3"},
        ReadCase{"LineWithoutEqualsIgnored", "[S]\nk\nk=2\n", "S", "k", "2"},
        ReadCase{"KeyBeforeFirstSectionIgnored", "k=1\n[S]\n", "S", "k", std::nullopt},
        ReadCase{"FirstDuplicateKeyWins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        ReadCase{"FirstDuplicateSectionWins", "[S]\nk=1\n[s]\nk=2\n", "S", "k", "1"},
        ReadCase{"LaterDuplicateSectionUnseen", "[S]\nk=1\n[T]\n[S]\nj=2\n", "S", "j",
                 std::nullopt},
        ReadCase{"KeyOfAnotherSection", "[S]\n[T]\nk=1\n", "S", "k", std::nullopt},
        ReadCase{"CrOnlyLineEnds", "[S]\rk=1\rj=2\r", "S", "j", "2"},
        ReadCase{"MixedLineEnds", "[A]\r\na=1\n[S]\rk=v\r\n", "S", "k", "v"},
        ReadCase{"NoFinalLineEnd", "[S]\nk=v", "S", "k", "v"},
        // A byte order mark before the first header must not hide that section.
        ReadCase{"Utf8ByteOrderMark", Bom + "[S]\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"BomOnlyAtStart", "[A]\r\n" + Bom + "[S]\r\nk=v\r\n", "S", "k", std::nullopt},
        ReadCase{"HeaderWithTrailingText", "[S] ; remark\nk=v\n", "S", "k", "v"},
        ReadCase{"HeaderWithoutBracketEndsSection", "[S]\nk=1\n[T\nj=2\n", "S", "j", std::nullopt},
        ReadCase{"HeaderWithoutBracketMatchesNothing", "[S]\n[T\nj=2\n", "T", "j", std::nullopt},
        ReadCase{"KeysBeforeBrokenHeaderStay", "[S]\nk=1\n[T\nj=2\n", "S", "k", "1"},
        ReadCase{"NulBytesAreText", "[S]\nk=a\0b\n"s, "S", "k", "a\0b"s},
        ReadCase{"NulInSectionName", "[S\0]\nk=1\n"s, "S", "k", std::nullopt},
        ReadCase{"MissingSection", "[S]\nk=1\n", "T", "k", std::nullopt},
        ReadCase{"EmptyText", "", "S", "k", std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A 10 MiB value on one line must be read whole, and the key on the next line must still be found.
TEST(ProfileReadLarge, TenMegabyteSingleLine) {
  const std::string big(10 * 1024 * 1024, 'x');
  const ProfileFile value("[S]\r\nk=" + big + "\r\nj=2\r\n");
  EXPECT_EQ(value.Find("S", "k")->size(), big.size());
  EXPECT_EQ(value.GetString("S", "j", ""), "2");
  // A line without "=" of the same length, and one without a line end at all.
  EXPECT_EQ(ProfileFile("[S]\n" + big + "\nj=2").GetString("S", "j", ""), "2");
  // Text with no line end and no header holds no section, so the default comes back.
  EXPECT_EQ(ProfileFile(big).GetString("S", "j", "none"), "none");
}

TEST(ProfileReadLarge, BinaryGarbageNeverFindsMoreThanItHolds) {
  // A fixed seed gives every run the same 200 garbage blocks, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    // Block lengths run from 1 to 4000 bytes. Each byte may be anything, including CR, LF, "[" and
    // NUL.
    std::string garbage(1 + random() % 4000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    // The CRLF before and after the garbage put both headers on lines of their own. The garbage
    // can still hold lines of its own, which end [S] early or add keys.
    const ProfileFile file("[S]\r\nk=before\r\n" + garbage + "\r\n[S2]\r\nk=after\r\n");
    EXPECT_EQ(file.GetString("S", "k", ""), "before");
    // Whatever the garbage holds, the header after it stands on a line of its own, so its key is
    // found with its own value (the seed's garbage holds no "[S2]" header of its own).
    EXPECT_EQ(file.GetString("S2", "k", ""), "after") << "round " << round;
  }
}

// One write case: the file text before, the entries applied in order, and the exact bytes expected
// after.
struct WriteCase {
  const char* name;
  std::string before;
  std::vector<Entry> entries;
  std::string after;
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

// Besides the byte-exact result, each written entry must read back through ProfileFile with its
// own value.
TEST_P(ProfileWrite, ChangesOnlyWhatItWrites) {
  const WriteCase& c = GetParam();
  const std::string result = profile::ApplyWrites(c.before, c.entries);
  EXPECT_EQ(result, c.after);
  for (const Entry& e : c.entries) {
    EXPECT_EQ(ProfileFile(result).GetString(e.section, e.key, "MISSING"), e.value) << e.key;
  }
}

// These cases fix the writing rules. A replaced line keeps the key's spelling and its own line
// end, but loses the blanks around the "=". A new key goes right after the last key line of the
// first matching section, so blank and comment lines that follow stay below it. A new section goes
// at the end. New lines end as the file's first line ends, or with CRLF if the file has no line
// end. Line ends that are missing are added before anything is appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"EmptyFile", "", {{"S", "k", "v"}}, "[S]\r\nk=v\r\n"},
        WriteCase{"ReplaceInPlaceKeepsNameSpelling",
                  "; c\n[s]\n  KEY = old \nx=1\n",
                  {{"S", "key", "new"}},
                  "; c\n[s]\nKEY=new\nx=1\n"},
        WriteCase{"NewKeyAfterLastKeyLine",
                  "[A]\r\na=1\r\n\r\n; end of A\r\n[B]\r\nb=1\r\n",
                  {{"a", "c", "3"}},
                  "[A]\r\na=1\r\nc=3\r\n\r\n; end of A\r\n[B]\r\nb=1\r\n"},
        WriteCase{"NewKeyInSectionWithoutKeys",
                  "[A]\r\n[B]\r\nb=1\r\n",
                  {{"A", "k", "v"}},
                  "[A]\r\nk=v\r\n[B]\r\nb=1\r\n"},
        WriteCase{"NewSectionAppended",
                  "[A]\r\na=1\r\n",
                  {{"B", "k", "v"}},
                  "[A]\r\na=1\r\n[B]\r\nk=v\r\n"},
        WriteCase{"NewKeyAfterUnterminatedLastLine",
                  "[A]\r\na=1",
                  {{"A", "b", "2"}},
                  "[A]\r\na=1\r\nb=2\r\n"},
        WriteCase{"NewSectionAfterUnterminatedLastLine",
                  "[A]\r\na=1",
                  {{"B", "k", "v"}},
                  "[A]\r\na=1\r\n[B]\r\nk=v\r\n"},
        WriteCase{"ReplaceUnterminatedLastLine", "[A]\na=1", {{"A", "a", "2"}}, "[A]\na=2\n"},
        // Lines written end as the file's first line ends; a line replaced keeps its own end.
        WriteCase{"LfFileGetsLfLines",
                  "[A]\na=1\n",
                  {{"A", "b", "2"}, {"B", "c", "3"}},
                  "[A]\na=1\nb=2\n[B]\nc=3\n"},
        WriteCase{"ReplacedLineKeepsItsOwnEnd",
                  "[A]\na=1\r\nb=2\n",
                  {{"A", "a", "9"}, {"A", "b", "8"}},
                  "[A]\na=9\r\nb=8\n"},
        WriteCase{"FileWithoutLineEndGetsCrlf", "[A]", {{"A", "k", "v"}}, "[A]\r\nk=v\r\n"},
        WriteCase{"NamesTrimmedWhenCreated",
                  "",
                  {{"User Level ", "Level 7 Name ", "Brom"}},
                  "[User Level]\r\nLevel 7 Name=Brom\r\n"},
        WriteCase{"FirstOfDuplicateSections",
                  "[S]\r\nk=1\r\n[S]\r\nk=2\r\n",
                  {{"S", "k", "9"}, {"S", "j", "8"}},
                  "[S]\r\nk=9\r\nj=8\r\n[S]\r\nk=2\r\n"},
        WriteCase{"FirstOfDuplicateKeys", "[S]\nk=1\nk=2\n", {{"S", "K", "9"}}, "[S]\nk=9\nk=2\n"},
        WriteCase{
            "ByteOrderMarkKept", Bom + "[S]\r\nk=1\r\n", {{"S", "k", "2"}}, Bom + "[S]\r\nk=2\r\n"},
        WriteCase{"ByteOrderMarkOnly", Bom, {{"S", "k", "v"}}, Bom + "[S]\r\nk=v\r\n"},
        WriteCase{"BrokenHeaderClosesSection",
                  "[A]\r\na=1\r\n[B\r\nb=1\r\n",
                  {{"A", "c", "3"}},
                  "[A]\r\na=1\r\nc=3\r\n[B\r\nb=1\r\n"},
        WriteCase{"CrOnlyFile",
                  "[S]\rk=1\rj=2\r",
                  {{"S", "k", "9"}, {"S", "n", "0"}},
                  "[S]\rk=9\rj=2\rn=0\r"},
        // A key added before an LF-ended blank line of a file whose first line ends in a lone CR:
        // the blank line stays a line of its own.
        WriteCase{"CrLineBeforeLfBlankLine",
                  "; c\r[S]\n\n[T]\n",
                  {{"S", "k", "v"}},
                  "; c\r[S]\nk=v\r\n\n[T]\n"},
        WriteCase{"KeyBeforeFirstSectionUntouched",
                  "k=1\r\n",
                  {{"S", "k", "2"}},
                  "k=1\r\n[S]\r\nk=2\r\n"},
        WriteCase{"SeveralKeysInOrder",
                  "[S]\r\nb=0\r\n",
                  {{"S", "a", "1"}, {"S", "b", "2"}, {"S", "c", "3"}},
                  "[S]\r\nb=2\r\na=1\r\nc=3\r\n"},
        WriteCase{"NulBytesKept",
                  "[S]\r\nx=\0\r\nk=1\r\n"s,
                  {{"S", "k", "2"}},
                  "[S]\r\nx=\0\r\nk=2\r\n"s}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// An empty reason means the entry is accepted. Each entry in the list has a part that the read
// rules above would not give back. Examples are an empty section, a blank key, a line break in the
// value, "]" in the section, and "=", ";" or "[" in the key.
TEST(ProfileEntry, RefusesWhatWouldNotReadBack) {
  EXPECT_EQ(profile::InvalidEntryReason({"S", "k", "v"}), "");
  for (const Entry& e : std::vector<Entry>{{"", "k", "v"},
                                           {"S", " ", "v"},
                                           {"S", "k", "a\nb"},
                                           {"S", "k", "a\rb"},
                                           {"S\n", "k", "v"},
                                           {"S]", "k", "v"},
                                           {"S", "k=", "v"},
                                           {"S", ";k", "v"},
                                           {"S", "[k", "v"}}) {
    EXPECT_NE(profile::InvalidEntryReason(e), "") << e.section << "/" << e.key << "/" << e.value;
  }
}

// ExactValue must make the plain read return the text unchanged. That covers texts the read would
// otherwise change: blanks that would be trimmed, quotes that would be stripped, and a lone or
// doubled quote.
TEST(ProfileExactValue, ReadsBackExactly) {
  for (const std::string text :
       {"", "plain", "  lead", "trail  ", "\"quoted\"", "'single'", "\"", "\"\"", "a=b",
        "LEVEL 06         ", "\t", "x\"", "; not a comment"}) {
    const ProfileFile file("[S]\r\nk=" + profile::ExactValue(text) + "\r\n");
    EXPECT_EQ(file.GetString("S", "k", "MISSING"), text) << "[" << text << "]";
  }
}

// Each test gets a fresh TempFolder. path is declared after folder, so folder already exists when
// path is built from it.
class ProfileFiles : public testing::Test {
 protected:
  // Files in the folder other than the given one, to catch temporary files left behind.
  std::vector<std::string> OtherFiles(const std::string& keep) const {
    // Only the names of the folder's entries are collected; the list is empty when nothing besides
    // keep exists.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path().filename() != keep) names.push_back(entry.path().filename());
    }
    return names;
  }

  TempFolder folder;
  std::string path = folder / "test.ini";
};

// A missing file reads as absent and yields the default. The first write creates the file with a
// CRLF section and key, and leaves no other file in the folder.
TEST_F(ProfileFiles, MissingFileGivesDefaultAndIsCreatedOnWrite) {
  EXPECT_FALSE(ProfileFile::Load(path).Present());
  EXPECT_EQ(profile::GetProfileString(path, "S", "k", "dflt"), "dflt");
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "v").ok());
  EXPECT_EQ(ReadFileText(path), "[S]\r\nk=v\r\n");
  EXPECT_EQ(profile::GetProfileString(path, "S", "k", "dflt"), "v");
  EXPECT_TRUE(OtherFiles("test.ini").empty());
}

// After the replacement, the mode bits of the old file (0640 here) must still hold.
TEST_F(ProfileFiles, KeepsPermissionsOfTheReplacedFile) {
  WriteFileText(path, "[S]\r\nk=1\r\n");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "2").ok());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// OwnerOnly leaves mode 0600 both on a file that was 0644 before and on a file created new. Both
// files must hold the new content.
TEST_F(ProfileFiles, AFileOfSecretsIsItsOwnersAloneWhateverItWasBefore) {
  WriteFileText(path, "old");
  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(profile::ReplaceFileAtomically(path, "token", profile::FileAccess::OwnerOnly).ok());
  const std::string fresh = folder / "fresh.txt";
  ASSERT_TRUE(profile::ReplaceFileAtomically(fresh, "token", profile::FileAccess::OwnerOnly).ok());
  for (const std::string& file : {path, fresh}) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << file;
    EXPECT_EQ(ReadFileText(file), "token");
  }
}

// The link must still be a link after the write, and the new content must land in the file it
// points to.
TEST_F(ProfileFiles, WritesThroughASymbolicLink) {
  const std::string real = folder / "real.ini";
  WriteFileText(real, "[S]\r\nk=1\r\n");
  ASSERT_EQ(::symlink(real.c_str(), path.c_str()), 0);
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "k", "2").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadFileText(real), "[S]\r\nk=2\r\n");
}

// The file size limit holds only inside this block, so the reads below run without it. The failed
// write must name the path, keep the old bytes and leave no temporary file behind.
TEST_F(ProfileFiles, FullDiskLeavesOldContentAndNamesTheFile) {
  const std::string old = "[S]\r\nk=1\r\n";
  WriteFileText(path, old);
  profile::Result result;
  {
    FileSizeLimit limit(16);
    result = profile::WriteProfileString(path, "S", "k", std::string(100, 'x'));
  }
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_EQ(ReadFileText(path), old);
  EXPECT_TRUE(OtherFiles("test.ini").empty());
}

// The parent path is an ordinary file. The write must fail, name the path it was given, and leave
// that file's content as it was.
TEST_F(ProfileFiles, ParentThatIsAFileFailsWithTheName) {
  WriteFileText(folder / "plain", "not a folder");
  const std::string inside = folder / "plain/test.ini";
  const profile::Result result = profile::WriteProfileString(inside, "S", "k", "v");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(inside), std::string::npos) << result.error;
  EXPECT_EQ(ReadFileText(folder / "plain"), "not a folder");
}

TEST_F(ProfileFiles, ReadOnlyFolderLeavesOldContent) {
  // A root user can write into a folder with mode 0555, so the test would not show a failure
  // there.
  if (RunningAsRoot()) GTEST_SKIP() << "root writes into read-only folders";
  const std::string old = "[S]\r\nk=1\r\n";
  WriteFileText(path, old);
  // The folder is made read-only and restored right after the write, so TempFolder can still clean
  // it up.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
  const profile::Result result = profile::WriteProfileString(path, "S", "k", "2");
  ::chmod(folder.Path().c_str(), 0755);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_EQ(ReadFileText(path), old);
}

// A folder sits where the file should be. The write must fail and leave the folder in place, and
// Load must not report a file there.
TEST_F(ProfileFiles, UnreadableFileIsNotReplaced) {
  ASSERT_TRUE(std::filesystem::create_directory(path));  // a folder where the file should be
  const profile::Result result = profile::WriteProfileString(path, "S", "k", "v");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_FALSE(ProfileFile::Load(path).Present());
}

// The second entry's value holds a line break. The whole batch is refused, so even the valid first
// entry must not reach the file.
TEST_F(ProfileFiles, InvalidValueLeavesFileAlone) {
  const std::string old = "[S]\r\nk=1\r\n";
  WriteFileText(path, old);
  const Entry entries[] = {{"S", "k", "2"}, {"S", "j", "two\r\nlines"}};
  const profile::Result result = profile::WriteProfileStrings(path, entries);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_EQ(ReadFileText(path), old);
}

// "first" and "secnd" both have five letters, so the file keeps its size. The second read must
// still return the new content.
TEST_F(ProfileFiles, FileReplacedBetweenTwoReadsIsSeenAnew) {
  WriteFileText(path, "[S]\r\nk=first\r\n");
  EXPECT_EQ(profile::GetProfileString(path, "S", "k", ""), "first");
  // Same size, replaced by a rename as another program would do it.
  WriteFileText(folder / "other.ini", "[S]\r\nk=secnd\r\n");
  ASSERT_EQ(std::rename((folder / "other.ini").c_str(), path.c_str()), 0);
  EXPECT_EQ(profile::GetProfileString(path, "S", "k", ""), "secnd");
  // After the file is removed, the read falls back to the default.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_EQ(profile::GetProfileString(path, "S", "k", "gone"), "gone");
}

// A comment and a key added outside the writer must survive the next write of the same file.
TEST_F(ProfileFiles, WriteAfterOutsideChangeKeepsTheChange) {
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "a", "1").ok());
  WriteFileText(path, ReadFileText(path) + "; added by hand\r\nb=2\r\n");
  ASSERT_TRUE(profile::WriteProfileString(path, "S", "a", "3").ok());
  EXPECT_EQ(ReadFileText(path), "[S]\r\na=3\r\n; added by hand\r\nb=2\r\n");
}

// Both calls must return, not block: Load reports no file, and the write fails.
TEST_F(ProfileFiles, FifoInPlaceOfTheFileDoesNotHang) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(ProfileFile::Load(path).Present());
  EXPECT_FALSE(profile::WriteProfileString(path, "S", "k", "v").ok());
}

}  // namespace
