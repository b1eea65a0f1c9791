// The user level file: its place whatever the case of its name, the LevelString order, damaged
// data, writes that touch only their level, and the game window's loader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Didada.h"
#include "ProgramFolder.h"
#include "TempFolder.h"
#include "UserLevelCache.h"
#include "UserLevelFile.h"
#include "engine/HeadlessEngine.h"

using profile::ProfileFile;

namespace {

// Far from the digit codes 0 to 9 that a level string can give a cell, so a cell or border that no
// code wrote still shows this value.
constexpr std::uint8_t Sentinel = 0xEE;

// A board whose 100 cells follow a pattern of digits and whose border holds a sentinel.
Board PatternBoard(int seed) {
  Board b{};
  // Every column is filled first, so column 0 and row 0 keep the sentinel while the loops below
  // overwrite only columns and rows 1 to BoardSide.
  for (auto& column : b) column.fill(Sentinel);
  const std::uint8_t codes[] = {CellNone, CellEmpty, CellRed, CellPurple, CellBlue};
  for (int col = 1; col <= BoardSide; ++col) {
    // Moving one column adds 7 and one row adds 3 before the modulo, so neighbours differ. For
    // seed 3 the cell at column 1, row 1 takes (7 + 3 + 3) % 5 = 3, codes[3], CellPurple. Seeds
    // that are equal modulo 5 give the same board, so a test that must tell two boards apart needs
    // seeds that differ modulo 5.
    for (int row = 1; row <= BoardSide; ++row) b[col][row] = codes[(col * 7 + row * 3 + seed) % 5];
  }
  return b;
}

// Compares only the 100 inner cells; the border is left to ExpectBorder.
void ExpectSameCells(const Board& a, const Board& b) {
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) {
      EXPECT_EQ(a[col][row], b[col][row]) << "column " << col << " row " << row;
    }
  }
}

// Looks only at the inner cells, so a sentinel border does not make it false.
bool AllCellsNone(const Board& b) {
  for (int col = 1; col <= BoardSide; ++col) {
    for (int row = 1; row <= BoardSide; ++row) {
      if (b[col][row] != CellNone) return false;
    }
  }
  return true;
}

// Checks column 0 and row 0, with i running from 0 to BoardSide inclusive; no other border cells
// are checked.
void ExpectBorder(const Board& b, std::uint8_t value) {
  for (int i = 0; i <= BoardSide; ++i) {
    EXPECT_EQ(b[0][i], value) << "column 0 row " << i;
    EXPECT_EQ(b[i][0], value) << "column " << i << " row 0";
  }
}

std::string Digits(char fill, std::size_t count) {
  return std::string(count, fill);
}

TEST(LevelString, RowByRowFromColumnOne) {
  // 1 + 8 + 1 + 90 = 100 characters. Character k goes to column k % 10 + 1, row k / 10 + 1, so the
  // "2" at k = 0 is column 1 row 1, the "3" at k = 9 is column 10 row 1, and k = 10 starts row 2.
  const std::string data = std::string("2").append(Digits('1', 8)).append("3") + Digits('1', 90);
  Board b{};
  // The return value counts the cells taken from the text; all 100 means nothing was judged
  // damaged.
  ASSERT_EQ(DecodeLevelString(data, b), 100);
  EXPECT_EQ(b[1][1], CellRed);
  EXPECT_EQ(b[10][1], CellPurple);
  EXPECT_EQ(b[1][2], CellEmpty);
  EXPECT_EQ(b[10][10], CellEmpty);
  // Encoding writes each cell's code back as its own digit, in the same row-by-row order, so the
  // text comes back unchanged.
  EXPECT_EQ(MakeLevelString(b), data);
}

TEST(LevelString, EncodeDecodeRoundTrip) {
  const Board b = PatternBoard(3);
  Board back{};
  ASSERT_EQ(DecodeLevelString(MakeLevelString(b), back), 100);
  ExpectSameCells(back, b);
}

struct DamageCase {
  const char* name;
  std::string data;
  // A fault at character k keeps exactly k cells, so taken is also the index of the first bad
  // character.
  int taken;  // cells taken from the text; the rest must be CellNone
};

class LevelStringDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(LevelStringDamage, KeepsCellsBeforeTheFaultAndNothingElse) {
  const DamageCase& c = GetParam();
  // The text lives in a buffer of exactly its size, so reading past it shows under
  // AddressSanitizer.
  std::vector<char> exact(c.data.begin(), c.data.end());
  Board b{};
  // Starting from the sentinel shows which cells the decoder writes. The check below expects the
  // cells after the fault reset to 0, not left as they were.
  for (auto& column : b) column.fill(Sentinel);
  EXPECT_EQ(DecodeLevelString(std::string_view(exact.data(), exact.size()), b), c.taken);
  for (int k = 0; k < 100; ++k) {
    const int col = k % 10 + 1;
    const int row = k / 10 + 1;
    // For example, in LetterInTheMiddle k = 50 is the "x". That is column 1, row 6, and it is
    // expected to be 0, like every later cell, even though the digits after it are valid.
    const std::uint8_t expected = k < c.taken ? static_cast<std::uint8_t>(c.data[k] - '0') : 0;
    EXPECT_EQ(b[col][row], expected) << "cell " << k + 1;
  }
  // The decoder writes only the inner cells, so the border keeps the sentinel.
  ExpectBorder(b, Sentinel);
}

// The lambda names each instance after its case, so a failure reads as
// Cases/LevelStringDamage.NulByte and the like. A sign, a blank, a NUL, a UTF-8 byte pair and the
// digits 4, 5, 7, 8 and 9 all stop the decoding where they stand. Text beyond 100 characters is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelStringDamage,
    testing::Values(DamageCase{"DefaultNo", "No", 0}, DamageCase{"Empty", "", 0},
                    DamageCase{"NinetyNineDigits", Digits('1', 99), 99},
                    DamageCase{"LetterInTheMiddle", Digits('2', 50) + "x" + Digits('1', 49), 50},
                    DamageCase{"BlankInside", Digits('1', 10) + " " + Digits('1', 89), 10},
                    DamageCase{"SignIsNoDigit", std::string("-").append(Digits('1', 99)), 0},
                    DamageCase{"NulByte", Digits('3', 20) + std::string(1, '\0') + "1", 20},
                    DamageCase{"HighBytes", Digits('6', 5) + "\xC2\xB2" + Digits('1', 93), 5},
                    DamageCase{"MoreThanHundred", Digits('1', 100) + "x2", 100},
                    // Only the codes a level holds: 0, 1, 2, 3 and 6. A target mark (4, 5)
                    // or any other digit is damage, as a letter is.
                    DamageCase{"AllFiveCodes", "0123601236" + Digits('6', 90), 100},
                    DamageCase{"CloneMark", Digits('1', 11) + "4" + Digits('1', 88), 11},
                    DamageCase{"JumpMark", "5" + Digits('1', 99), 0},
                    DamageCase{"Seven", Digits('2', 30) + "7" + Digits('1', 69), 30},
                    DamageCase{"Eight", Digits('3', 98) + "81", 98},
                    DamageCase{"Nine", Digits('0', 99) + "9", 99}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

struct ReadCase {
  const char* name;
  std::string text;
  int level;
  std::string date;
  // defined: the date key exists and is not "NOT DEFINED"; damaged: dated, but the data key is
  // missing or does not decode whole.
  bool defined;
  bool damaged;
};

class UserLevelRead : public testing::TestWithParam<ReadCase> {};

// The first character puts code 2 (CellRed) at column 1 row 1, and the last puts code 6 (CellBlue)
// at column 10 row 10; the 98 ones between them are CellEmpty.
const std::string Level7 = "2" + Digits('1', 98) + "6";

TEST_P(UserLevelRead, DefinedWhenDatedAndNotNotDefined) {
  const ReadCase& c = GetParam();
  const UserLevel level = ReadUserLevel(ProfileFile(c.text), c.level);
  EXPECT_EQ(level.date, c.date);
  EXPECT_EQ(level.defined, c.defined);
  EXPECT_EQ(level.damaged, c.damaged);
  // A damaged level's cells are not checked here; only a clean defined level must carry the data,
  // and an undefined one must be all CellNone.
  if (c.defined && !c.damaged) {
    EXPECT_EQ(level.cells[1][1], CellRed);
    EXPECT_EQ(level.cells[10][10], CellBlue);
  } else if (!c.defined) {
    EXPECT_TRUE(AllCellsNone(level.cells));
  }
  // The board ReadUserLevel returns has a zero border in every case, damaged or not.
  ExpectBorder(level.cells, 0);
}

// Together the cases fix the key rules. Section and key names match in any case, and blanks around
// names and values are dropped. "NOT DEFINED" hides any data, while an empty date still counts as
// defined. The first of duplicate keys wins, and "07" or "17" never stand for 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserLevelRead,
    testing::Values(
        ReadCase{
            "Defined",
            "[User Level]\r\nLevel 7 Creation Date=01/02/2024\r\nLevel 7 Data=" + Level7 + "\r\n",
            7, "01/02/2024", true, false},
        ReadCase{"NoKeys", "[User Level]\r\n", 7, "NOT DEFINED", false, false},
        ReadCase{"NoFile", "", 7, "NOT DEFINED", false, false},
        ReadCase{
            "DateNotDefinedHidesData",
            "[User Level]\r\nLevel 7 Creation Date=NOT DEFINED\r\nLevel 7 Data=" + Level7 + "\r\n",
            7, "NOT DEFINED", false, false},
        ReadCase{"EmptyDateIsDefined",
                 "[User Level]\r\nLevel 7 Creation Date=\r\nLevel 7 Data=" + Level7 + "\r\n", 7, "",
                 true, false},
        ReadCase{"LowerCaseNamesAndBlanks",
                 "[user level]\r\n  level 7 creation date = 3.4.25 \r\n LEVEL 7 DATA =" + Level7 +
                     "\r\n",
                 7, "3.4.25", true, false},
        ReadCase{"DateWithoutDataIsDamaged", "[User Level]\r\nLevel 7 Creation Date=x\r\n", 7, "x",
                 true, true},
        ReadCase{"ShortDataIsDamaged",
                 "[User Level]\r\nLevel 7 Creation Date=x\r\nLevel 7 Data=12\r\n", 7, "x", true,
                 true},
        ReadCase{"NoLeadingZeroInKeys",
                 "[User Level]\r\nLevel 07 Creation Date=x\r\nLevel 07 Data=" + Level7 + "\r\n", 7,
                 "NOT DEFINED", false, false},
        ReadCase{"TwoDigitLevel",
                 "[User Level]\r\nLevel 50 Creation Date=y\r\nLevel 50 Data=" + Level7 + "\r\n", 50,
                 "y", true, false},
        ReadCase{"DataBeforeDate",
                 "[User Level]\r\nLevel 7 Data=" + Level7 + "\r\nLevel 7 Creation Date=z\r\n", 7,
                 "z", true, false},
        ReadCase{"FirstOfDuplicateKeys",
                 "[User Level]\r\nLevel 7 Creation Date=a\r\nLevel 7 Data=" + Level7 +
                     "\r\nLevel 7 Creation Date=NOT DEFINED\r\nLevel 7 Data=No\r\n",
                 7, "a", true, false},
        ReadCase{"OtherLevelOnly",
                 "[User Level]\r\nLevel 17 Creation Date=y\r\nLevel 17 Data=" + Level7 + "\r\n", 7,
                 "NOT DEFINED", false, false}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

class UserLevelFiles : public testing::Test {
 protected:
  // Each test gets a fresh folder, removed with its files when the fixture ends.
  TempFolder folder;
};

TEST_F(UserLevelFiles, NewFileHoldsOneHeaderAndThreeLinesPerLevel) {
  const std::string path = UserLevelPath(folder.Path(), EditorLevelFileName);
  // EditorLevelFileName selects the lower-case spelling; the path is the folder, which already
  // ends in "/", plus the name.
  EXPECT_EQ(path, folder / "levels.vrl");
  ASSERT_TRUE(WriteUserLevel(path, 1, PatternBoard(1), "1/1/2025").ok());
  ASSERT_TRUE(WriteUserLevel(path, 3, PatternBoard(3), "3/1/2025").ok());
  // Each saved level writes three CRLF lines: date, "Name=Brom" and data. Level 2 was never saved,
  // so it has no lines at all, and the header appears once.
  EXPECT_EQ(ReadFileText(path),
            "[User Level]\r\n"
            "Level 1 Creation Date=1/1/2025\r\n"
            "Level 1 Name=Brom\r\n"
            "Level 1 Data=" +
                MakeLevelString(PatternBoard(1)) +
                "\r\n"
                "Level 3 Creation Date=3/1/2025\r\n"
                "Level 3 Name=Brom\r\n"
                "Level 3 Data=" +
                MakeLevelString(PatternBoard(3)) + "\r\n");
}

TEST_F(UserLevelFiles, SavingLevel12AgainChangesOnlyItsThreeLines) {
  const std::string path = folder / "levels.vrl";
  // Levels 1 to UserLevelCount each get their own date, "day n", so each level's three lines are
  // unique text and can be found with find.
  for (int n = 1; n <= UserLevelCount; ++n) {
    ASSERT_TRUE(WriteUserLevel(path, n, PatternBoard(n), "day " + std::to_string(n)).ok());
  }
  const std::string before = ReadFileText(path);
  const std::string oldLines =
      "Level 12 Creation Date=day 12\r\nLevel 12 Name=Brom\r\nLevel 12 Data=" +
      MakeLevelString(PatternBoard(12)) + "\r\n";
  // The offset is taken before the save; the expected text puts the new lines at that same offset,
  // so any move or change elsewhere in the file fails the comparison.
  const std::size_t at = before.find(oldLines);
  ASSERT_NE(at, std::string::npos);
  ASSERT_TRUE(WriteUserLevel(path, 12, PatternBoard(99), "later").ok());
  std::string expected = before;
  expected.replace(at, oldLines.size(),
                   "Level 12 Creation Date=later\r\nLevel 12 Name=Brom\r\nLevel 12 Data=" +
                       MakeLevelString(PatternBoard(99)) + "\r\n");
  EXPECT_EQ(ReadFileText(path), expected);
}

TEST_F(UserLevelFiles, HandEditedFileKeepsItsBytes) {
  const std::string path = folder / "Levels.vrl";
  const std::string head = "; made by hand\n[user level]\nlevel 2 creation date = old \n";
  const std::string tail = "LEVEL 2 DATA=" + Level7 + "\n\n[Other]\nx=1\n";
  // LF endings, lower-case names, blanks around "=", a comment line and a second section, as a
  // text editor might leave them.
  WriteFileText(path, head + "Level 2 Name=Someone\n" + tail);
  ASSERT_TRUE(WriteUserLevel(path, 2, PatternBoard(2), "new").ok());
  // The date and data lines keep their keys' own spelling, but lose the blanks and take the new
  // values. The Name line is replaced whole. LF endings, the comment and the [Other] section stay
  // byte for byte.
  EXPECT_EQ(ReadFileText(path),
            "; made by hand\n[user level]\nlevel 2 creation date=new\n"
            "Level 2 Name=Brom\nLEVEL 2 DATA=" +
                MakeLevelString(PatternBoard(2)) + "\n\n[Other]\nx=1\n");
}

TEST_F(UserLevelFiles, CellCodesOfTwoDigitsAreRefused) {
  const std::string path = folder / "levels.vrl";
  Board b = PatternBoard(0);
  // This code does not fit one digit of the level string, so the whole save is refused before
  // anything is written.
  b[4][4] = CellPurpleToRed;
  const profile::Result result = WriteUserLevel(path, 4, b, "d");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos);
  // A refused save of a new file leaves no file behind, not even an empty one.
  EXPECT_FALSE(FileExists(path));
}

TEST_F(UserLevelFiles, FailedSaveKeepsTheWholeOldFile) {
  const std::string path = folder / "levels.vrl";
  ASSERT_TRUE(WriteUserLevel(path, 1, PatternBoard(1), "d").ok());
  const std::string old = ReadFileText(path);
  profile::Result result;
  {
    // The limit lives only inside the braces, so the reads and checks below run without it. 40
    // bytes is room for the new date line only, so the write fails part way, with EFBIG.
    FileSizeLimit limit(old.size() + 40);  // room for the date line, not for the data line
    result = WriteUserLevel(path, 2, PatternBoard(2), "d");
  }
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  // The old file must survive whole, with no half-written level 2.
  EXPECT_EQ(ReadFileText(path), old);
}

// One more save must never make a file that neither program would read again.
TEST_F(UserLevelFiles, SaveThatWouldPassTheSizeLimitIsRefusedWithTheReason) {
  const std::string path = folder / "levels.vrl";
  ASSERT_TRUE(WriteUserLevel(path, 1, PatternBoard(1), "d").ok());
  // A comment fills the file up to 100 bytes below the limit; a level adds about 200.
  const std::string nearlyFull =
      ReadFileText(path) + ";" +
      std::string(profile::MaxProfileFileBytes - 103 - ReadFileText(path).size(), 'c') + "\r\n";
  WriteFileText(path, nearlyFull);
  ASSERT_EQ(nearlyFull.size(), profile::MaxProfileFileBytes - 100);
  // At 100 bytes below the limit the file is still read, so the refusal below comes from the save
  // and not from the reader.
  ASSERT_TRUE(ReadUserLevel(path, 1).defined) << "still read";
  // A new level adds its three lines, about 200 bytes, which would carry the file past the limit.
  const profile::Result result = WriteUserLevel(path, 2, PatternBoard(2), "d");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  // The reason must name the limit as "<MaxProfileFileBytes> bytes", beside the path.
  EXPECT_NE(result.error.find(std::to_string(profile::MaxProfileFileBytes) + " bytes"),
            std::string::npos)
      << result.error;
  EXPECT_EQ(ReadFileText(path), nearlyFull);
  // A save that keeps it within the limit still goes through.
  EXPECT_TRUE(WriteUserLevel(path, 1, PatternBoard(3), "e").ok());
}

struct FindCase {
  const char* name;
  // A name ending in "/" is made as a folder, so a folder with a level file's name can be tried.
  std::vector<std::string> files;  // created in the folder
  std::optional<std::string> found;
};

class UserLevelFind : public testing::TestWithParam<FindCase> {};

TEST_P(UserLevelFind, AnyCaseOfTheName) {
  const FindCase& c = GetParam();
  TempFolder folder;
  for (const std::string& name : c.files) {
    if (name.ends_with("/")) {
      std::filesystem::create_directory(folder / name);
    } else {
      WriteFileText(folder / name, "[User Level]\r\n");
    }
  }
  // The search ignores the case of the name. When several spellings exist, it takes "Levels.vrl"
  // first, then "levels.vrl", then the others in byte order. For example "LEVELS.vrL" comes before
  // "lEVELS.vrl" because 'L' sorts before 'l'.
  const auto found = FindUserLevelFile(folder.Path());
  if (c.found) {
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, folder / *c.found);
    EXPECT_EQ(UserLevelPath(folder.Path()), folder / *c.found);
  } else {
    EXPECT_FALSE(found.has_value());
    // With no file found, the path falls back to the game's spelling, or to the editor's when
    // EditorLevelFileName is passed.
    EXPECT_EQ(UserLevelPath(folder.Path()), folder / "Levels.vrl");
    EXPECT_EQ(UserLevelPath(folder.Path(), EditorLevelFileName), folder / "levels.vrl");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserLevelFind,
    testing::Values(FindCase{"None", {}, std::nullopt},
                    FindCase{
                        "OtherFilesOnly", {"Levels.vrl.bak", "Levels", "evels.vrl"}, std::nullopt},
                    FindCase{"GameSpelling", {"Levels.vrl"}, "Levels.vrl"},
                    FindCase{"EditorSpelling", {"levels.vrl"}, "levels.vrl"},
                    FindCase{"UpperCase", {"LEVELS.VRL"}, "LEVELS.VRL"},
                    FindCase{"OddCase", {"lEvElS.VrL"}, "lEvElS.VrL"},
                    FindCase{"GameSpellingFirst", {"levels.vrl", "Levels.vrl"}, "Levels.vrl"},
                    FindCase{"EditorSpellingBeforeOdd", {"LeVeLs.vrl", "levels.vrl"}, "levels.vrl"},
                    FindCase{"OddSpellingsInByteOrder", {"lEVELS.vrl", "LEVELS.vrL"}, "LEVELS.vrL"},
                    FindCase{"FolderIsNoFile", {"Levels.vrl/"}, std::nullopt},
                    FindCase{"FolderSkipped", {"Levels.vrl/", "LEVELS.vrl"}, "LEVELS.vrl"}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(ProgramFolder, IsTheFolderOfThisProgram) {
  const std::string folder = ProgramFolder();
  ASSERT_TRUE(folder.ends_with("/"));
  // /proc/self/exe is Linux's link to the running executable, so the folder must hold this very
  // test program.
  EXPECT_TRUE(std::filesystem::equivalent(folder + "userlevel_test", "/proc/self/exe"));
  // Beside the test programs lies no user level file, so the path names the game's spelling in
  // the folder of this executable.
  const std::string besideTests =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  for (const char* name : {"Levels.vrl", "levels.vrl", "LEVELS.VRL"}) {
    // A level file beside the tests would be found by its own spelling and change the expected
    // path, so the test is skipped instead.
    if (FileExists(besideTests + name)) GTEST_SKIP() << "a user level file lies beside the tests";
  }
  // With no arguments, UserLevelPath searches the program folder and falls back to the game's
  // spelling.
  EXPECT_EQ(UserLevelPath(), besideTests + "Levels.vrl");
}

// The game window on the headless engine, its settings in a temporary folder and its user level
// file looked for in another.
class ChargeUserlevelTest : public testing::Test {
 protected:
  ChargeUserlevelTest() {
    // The settings file lies in one temporary folder, and the program folder, where the user level
    // file is looked for, in another.
    form = std::make_unique<reefwar::TForm1>(
        engine, reefwar::GamePaths{configFolder / "KRAKLIN.ini", programFolder.Path(), ""});
    // Filling the whole board, border included, with the sentinel shows which cells
    // ChargeUserlevel writes. The tests below expect only the inner cells to change.
    for (auto& column : form->play.UserLevelBoard) column.fill(Sentinel);
  }
  const Board& Loaded() const { return form->play.UserLevelBoard; }

  TempFolder configFolder;
  TempFolder programFolder;
  engine::HeadlessEngine engine;
  // The folders and the engine are declared before the form, so they are built before it and
  // destroyed after it.
  std::unique_ptr<reefwar::TForm1> form;
};

TEST_F(ChargeUserlevelTest, NoFileClearsTheFlagAndTheBoard) {
  form->UserLevelFilePresent = true;
  form->ChargeUserlevel(1);
  EXPECT_FALSE(form->UserLevelFilePresent);
  EXPECT_FALSE(form->UserLevelFileExists());
  // Even with no file, the inner cells are cleared to CellNone, so no level from an earlier load
  // stays.
  EXPECT_TRUE(AllCellsNone(Loaded()));
  ExpectBorder(Loaded(), Sentinel);
}

TEST_F(ChargeUserlevelTest, EditorFileIsReadUnchangedThroughItsOtherCase) {
  const Board saved = PatternBoard(5);
  // Saved under the editor's lower-case spelling; the game still finds it, since the search
  // ignores case.
  ASSERT_TRUE(WriteUserLevel(programFolder / "levels.vrl", 5, saved, "today").ok());
  form->ChargeUserlevel(5);
  EXPECT_TRUE(form->UserLevelFilePresent);
  EXPECT_TRUE(form->UserLevelFileExists());
  ExpectSameCells(Loaded(), saved);
  ExpectBorder(Loaded(), Sentinel);
}

TEST_F(ChargeUserlevelTest, UndefinedLevelAfterADefinedOneLeavesNoTrace) {
  ASSERT_TRUE(WriteUserLevel(programFolder / "Levels.vrl", 2, PatternBoard(2), "d").ok());
  form->ChargeUserlevel(2);
  ASSERT_FALSE(AllCellsNone(Loaded()));
  // Level 3 was never saved: the cells of level 2 must not stay on the board.
  form->ChargeUserlevel(3);
  EXPECT_TRUE(form->UserLevelFilePresent);
  EXPECT_TRUE(AllCellsNone(Loaded()));
  ExpectBorder(Loaded(), Sentinel);
}

TEST_F(ChargeUserlevelTest, DamagedLevelLoadsAsUndefined) {
  WriteFileText(programFolder / "Levels.vrl",
                "[User Level]\r\nLevel 1 Creation Date=d\r\nLevel 1 Data=" + Digits('1', 60) +
                    "\r\nLevel 2 Creation Date=d\r\n");
  form->ChargeUserlevel(1);
  // The flag tells whether the file exists, not whether the level could be read.
  EXPECT_TRUE(form->UserLevelFilePresent);
  EXPECT_TRUE(AllCellsNone(Loaded()));
  form->ChargeUserlevel(2);  // dated, no Data key
  EXPECT_TRUE(AllCellsNone(Loaded()));
  ExpectBorder(Loaded(), Sentinel);
}

TEST_F(ChargeUserlevelTest, NotDefinedDateHidesItsData) {
  WriteFileText(
      programFolder / "Levels.vrl",
      "[User Level]\r\nLevel 1 Creation Date=NOT DEFINED\r\nLevel 1 Data=" + Level7 + "\r\n");
  form->ChargeUserlevel(1);
  EXPECT_TRUE(AllCellsNone(Loaded()));
}

TEST_F(ChargeUserlevelTest, FileSavedOrRemovedWhileRunningIsSeenAtTheNextLoad) {
  // Each call looks at the file afresh. Creating it, rewriting it and removing it each show at the
  // very next call.
  form->ChargeUserlevel(9);
  EXPECT_FALSE(form->UserLevelFilePresent);
  ASSERT_TRUE(WriteUserLevel(programFolder / "levels.vrl", 9, PatternBoard(9), "d").ok());
  form->ChargeUserlevel(9);
  EXPECT_TRUE(form->UserLevelFilePresent);
  ExpectSameCells(Loaded(), PatternBoard(9));
  ASSERT_TRUE(WriteUserLevel(programFolder / "levels.vrl", 9, PatternBoard(10), "d").ok());
  form->ChargeUserlevel(9);
  ExpectSameCells(Loaded(), PatternBoard(10));
  ASSERT_EQ(std::remove((programFolder / "levels.vrl").c_str()), 0);
  form->ChargeUserlevel(9);
  EXPECT_FALSE(form->UserLevelFilePresent);
  EXPECT_TRUE(AllCellsNone(Loaded()));
}

TEST_F(ChargeUserlevelTest, StartUpTestsWhetherTheFileExistsInAnyCase) {
  form->UserLevelFilePresent = true;
  // Start-up sets the flag from the file's existence alone. An empty file in any spelling counts,
  // and the first call shows a stale true is cleared.
  form->EcranInitialize();
  EXPECT_FALSE(form->UserLevelFilePresent);
  WriteFileText(programFolder / "LEVELS.VRL", "");
  form->EcranInitialize();
  EXPECT_TRUE(form->UserLevelFilePresent);
  // Start-up only tests for the file; no level is read.
  EXPECT_EQ(Loaded()[5][5], Sentinel);
}

TEST_F(ChargeUserlevelTest, LevelNumbersOutsideTheRangeReadAsUndefined) {
  ASSERT_TRUE(WriteUserLevel(programFolder / "levels.vrl", 1, PatternBoard(1), "d").ok());
  // 0, 51 and 255 give an empty board. The file is still reported present, and the TwoDigitLevel
  // case above shows level 50 is read.
  for (std::uint8_t n : {0, 51, 255}) {
    form->ChargeUserlevel(n);
    EXPECT_TRUE(form->UserLevelFilePresent);
    EXPECT_TRUE(AllCellsNone(Loaded())) << int(n);
  }
}

TEST_F(ChargeUserlevelTest, HugeFileReadsAsUndefinedAndIsReportedOnce) {
  const std::string path = programFolder / "Levels.vrl";
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // 64 shifted left by 30 is 64 GiB, 68,719,476,736 bytes. ftruncate makes it sparse, so it
    // takes no disk space.
    ASSERT_EQ(::ftruncate(fd, off_t{64} << 30), 0);  // sparse
    ::close(fd);
  }
  testing::internal::CaptureStderr();
  // Three calls stand for three frames; the huge file is reported on the first call only, as the
  // search below for a second mention checks.
  for (int frame = 0; frame < 3; ++frame) form->ChargeUserlevel(1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(form->UserLevelFilePresent);
  EXPECT_TRUE(AllCellsNone(Loaded()));
  const std::size_t first = said.find(path);
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find(path, first + 1), std::string::npos) << said;
}

// Rewrites the file in place with the same size, keeping its inode and modification time: only
// the content and the change time differ.
void RewriteInPlaceKeepingTheTime(const std::string& path, const std::string& text) {
  struct stat before {};
  // The text must have the file's size, so the rewrite changes neither size nor inode. open
  // without O_TRUNC and pwrite at offset 0 overwrite the same file in place.
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_EQ(static_cast<std::size_t>(before.st_size), text.size());
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  ::close(fd);
  // utimensat puts back the old access and modification times. The change time cannot be set this
  // way and moves on, so it is the only stamp that tells.
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(ChargeUserlevelTest, FileChangedBetweenTwoCallsIsSeen) {
  const std::string path = programFolder / "Levels.vrl";
  ASSERT_TRUE(WriteUserLevel(path, 4, PatternBoard(4), "d").ok());
  form->ChargeUserlevel(4);
  ExpectSameCells(Loaded(), PatternBoard(4));
  // Same size, same inode, same modification time.
  const std::string text = ReadFileText(path);
  std::string changed = text;
  // The level string always has 100 digits, so replacing 100 characters keeps the file's size.
  changed.replace(changed.find(MakeLevelString(PatternBoard(4))), 100,
                  MakeLevelString(PatternBoard(5)));
  RewriteInPlaceKeepingTheTime(path, changed);
  form->ChargeUserlevel(4);
  ExpectSameCells(Loaded(), PatternBoard(5));
  // Another spelling of the name appears and is preferred.
  ASSERT_TRUE(WriteUserLevel(programFolder / "levels.vrl", 4, PatternBoard(6), "d").ok());
  // Now "levels.vrl" and "LEVELS.VRL" both exist. The editor's spelling comes before any other
  // spelling, so the board of seed 6 must load.
  ASSERT_EQ(std::rename(path.c_str(), (programFolder / "LEVELS.VRL").c_str()), 0);
  form->ChargeUserlevel(4);
  ExpectSameCells(Loaded(), PatternBoard(6));
}

TEST(UserLevelCacheTest, OnlyChangesOlderThanTheSettleTimeAreSettled) {
  struct Case {
    std::int64_t modified, changed, readStart, settle;
    bool settled;
  };
  // The cases fit one rule: a stamp is settled only when both times lie more than settle before
  // readStart. Exactly settle before, as in 2000 against 5000 − 3000, is not settled, and a time
  // after the reading never is.
  const Case cases[] = {
      {1000, 1000, 5000, 3000, true},   // both 4000 before the reading
      {2000, 1000, 5000, 3000, false},  // modified exactly the settle time before
      {1000, 2500, 5000, 3000, false},  // changed too recently
      {1000, 1000, 1000, 0, false},     // in the same instant as the reading
      {999, 999, 1000, 0, true},        //
      {6000, 1000, 5000, 3000, false},  // a time stamp in the future
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StampSettled(c.modified, c.changed, c.readStart, c.settle), c.settled)
        << c.modified << " " << c.changed << " " << c.readStart << " " << c.settle;
  }
}

// Another program rewrites the settled file in place: same inode, same size, same modification
// time. Only the change time tells, and the cache must look at it even for "Levels.vrl", whose
// folder it does not look at. Changes are taken as settled at once, so the first result is kept.
TEST(UserLevelCacheTest, ARewriteInPlaceWithTheSameSizeAndTimeIsSeen) {
  TempFolder folder;
  const std::string path = folder / "Levels.vrl";
  ASSERT_TRUE(WriteUserLevel(path, 4, PatternBoard(4), "d").ok());
  // A settle time of 0 takes every change older than the reading as settled at once, so the second
  // Load can answer from the cache.
  UserLevelCache cache(0);
  // The wait puts the write's stamps clearly before the reading, even on file systems with coarse
  // times.
  std::this_thread::sleep_for(std::chrono::milliseconds(12));  // beyond coarse time stamps
  ASSERT_EQ(cache.Load(folder.Path(), 4).level.cells, ReadUserLevel(path, 4).cells);
  ASSERT_EQ(cache.Load(folder.Path(), 4).level.cells, ReadUserLevel(path, 4).cells);
  std::this_thread::sleep_for(std::chrono::milliseconds(12));
  std::string changed = ReadFileText(path);
  changed.replace(changed.find(MakeLevelString(PatternBoard(4))), 100,
                  MakeLevelString(PatternBoard(5)));
  RewriteInPlaceKeepingTheTime(path, changed);
  std::this_thread::sleep_for(std::chrono::milliseconds(12));
  // Size, inode and modification time are all unchanged, so only the change time can show the
  // rewrite.
  EXPECT_EQ(cache.Load(folder.Path(), 4).level.cells, ReadUserLevel(path, 4).cells);
  ExpectSameCells(cache.Load(folder.Path(), 4).level.cells, PatternBoard(5));
}

// With changes taken as settled at once, the cache keeps its result between calls; every result
// must still be what a fresh read gives. The steps lie further apart than the file system's time
// stamps are coarse, which is what taking changes as settled at once assumes.
TEST(UserLevelCacheTest, EveryResultIsWhatAFreshReadGives) {
  TempFolder folder;
  UserLevelCache cache(0);
  // A fixed seed makes the 100 steps the same on every run, so a failing step can be run again.
  std::mt19937 random(3);
  // Three spellings mean that saves may create a second file beside the first, which tests the
  // cache's choice between spellings as well as its freshness.
  const std::string names[] = {"Levels.vrl", "levels.vrl", "LeVeLs.VrL"};
  for (int step = 0; step < 100; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    const std::string path = folder / names[random() % 3];
    switch (random() % 4) {
      // Saving to a spelling that does not exist yet creates a new file; an existing file grows
      // when a new level is added.
      case 0:  // a level saved: the file grows or changes its inode
        ASSERT_TRUE(WriteUserLevel(path, 1 + random() % 3, PatternBoard(random() % 50), "d").ok());
        break;
      case 1:
        // The result is ignored: removing a spelling that does not exist simply fails.
        std::remove(path.c_str());
        break;
      case 2:  // appended by hand: the size changes
        if (FileExists(path)) WriteFileText(path, ReadFileText(path) + ";\r\n");
        break;
      // A step that changes nothing checks that an unchanged folder still gives the same answer,
      // whether or not it comes from the cache.
      default:
        break;
    }
    const int n = 1 + static_cast<int>(random() % 3);
    const UserLevelCache::Loaded cached = cache.Load(folder.Path(), n);
    // The expected answer comes from a fresh search and read, done apart from the cache.
    const LoadedLevelFile fresh = LoadUserLevelFile(folder.Path());
    const UserLevel expected = ReadUserLevel(fresh.file, n);
    // ASSERT ends the test at the first mismatch; the step number points to it, and the fixed seed
    // replays the same steps.
    ASSERT_EQ(cached.exists, fresh.exists) << "step " << step;
    ASSERT_EQ(cached.level.defined, expected.defined) << "step " << step;
    ASSERT_EQ(cached.level.date, expected.date) << "step " << step;
    ASSERT_EQ(cached.level.cells, expected.cells) << "step " << step;
  }
}

}  // namespace
