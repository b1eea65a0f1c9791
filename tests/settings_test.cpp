// The settings store: number reading, defaults, the round trip through the file, and the game
// window's read at creation and write at close.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Didada.h"
#include "GameFolders.h"
#include "SettingsStore.h"
#include "TempFolder.h"
#include "engine/HeadlessEngine.h"

using profile::ProfileFile;

namespace {

// One input text and what ParseSettingNumber should give; nullopt means not a number, so the
// caller keeps its default.
struct NumberCase {
  const char* text;
  std::optional<std::int32_t> expected;
};

class SettingNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(SettingNumber, ReadsAsStored) {
  EXPECT_EQ(ParseSettingNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

// Hex with 0x or $ is read as 32 bits: $FFFFFFFF gives -1 and 0x80000000 INT32_MIN; leading zeros
// are free, so $000000001 is 1 while $100000000 is refused. Leading blanks are taken before
// decimal and $, never before 0x, and trailing blanks never.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingNumber,
    testing::Values(NumberCase{"0", 0}, NumberCase{"7", 7}, NumberCase{"007", 7},
                    NumberCase{"+7", 7}, NumberCase{"-7", -7}, NumberCase{"   42", 42},
                    NumberCase{"\t42", 42}, NumberCase{"0x0A", 10}, NumberCase{"0X1f", 31},
                    NumberCase{"$ff", 255}, NumberCase{"  $10", 16}, NumberCase{"$FFFFFFFF", -1},
                    NumberCase{"0x80000000", INT32_MIN}, NumberCase{"$000000001", 1},
                    NumberCase{"2147483647", INT32_MAX}, NumberCase{"-2147483648", INT32_MIN},
                    // Not wholly a number, or out of range: the caller's default.
                    NumberCase{"", std::nullopt}, NumberCase{"   ", std::nullopt},
                    NumberCase{"+", std::nullopt}, NumberCase{"-", std::nullopt},
                    NumberCase{"12a", std::nullopt}, NumberCase{"1 2", std::nullopt},
                    NumberCase{"42 ", std::nullopt}, NumberCase{"0x", std::nullopt},
                    NumberCase{"0xg", std::nullopt}, NumberCase{"0x 1", std::nullopt},
                    NumberCase{"0x-1", std::nullopt}, NumberCase{" 0x10", std::nullopt},
                    NumberCase{"$", std::nullopt}, NumberCase{"-$10", std::nullopt},
                    NumberCase{"$100000000", std::nullopt}, NumberCase{"2147483648", std::nullopt},
                    NumberCase{"-2147483649", std::nullopt},
                    NumberCase{"99999999999999999999999", std::nullopt},
                    NumberCase{"1.5", std::nullopt}));

// Only the low eight bits are kept: 300 is 256 + 44, so 44; -1 gives 255 and 256 gives 0; a text
// that is not a number gives the default passed second.
TEST(OptionByte, TakesTheLowEightBits) {
  EXPECT_EQ(ReadOptionByte("300", 1), 44);
  EXPECT_EQ(ReadOptionByte("0x0A", 1), 10);
  EXPECT_EQ(ReadOptionByte("-1", 1), 255);
  EXPECT_EQ(ReadOptionByte("256", 1), 0);
  EXPECT_EQ(ReadOptionByte("many", 3), 3);
  EXPECT_EQ(ReadOptionByte("", 3), 3);
}

// Compares what the file stores: options, names and player types for players 1 to 3 only, the best
// list, and both sizes.
void ExpectSameSettings(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.options.gameType, b.options.gameType);
  EXPECT_EQ(a.options.playerCount, b.options.playerCount);
  EXPECT_EQ(a.options.startLevel, b.options.startLevel);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(a.options.playerType[p], b.options.playerType[p]) << "player " << p;
    EXPECT_EQ(a.playerName[p], b.playerName[p]) << "player " << p;
  }
  EXPECT_EQ(a.options.difficulty, b.options.difficulty);
  EXPECT_EQ(a.highScoreTable, b.highScoreTable);
  EXPECT_EQ(a.SIZEX, b.SIZEX);
  EXPECT_EQ(a.SIZEY, b.SIZEY);
}

// An empty ProfileFile stands for a first run with no file.
TEST(ReadSettings, FirstRunGivesTheDefaults) {
  const Settings s = ReadSettings(ProfileFile());
  EXPECT_EQ(s.options.gameType, 3);
  EXPECT_EQ(s.options.playerCount, 3);
  EXPECT_EQ(s.options.startLevel, 1);
  EXPECT_EQ(s.options.playerType[1], 1);
  EXPECT_EQ(s.options.playerType[2], 0);
  EXPECT_EQ(s.options.playerType[3], 0);
  EXPECT_EQ(s.options.difficulty, 2);
  EXPECT_EQ(s.playerName[1], "PLAYER1");
  EXPECT_EQ(s.playerName[3], "PLAYER3");
  EXPECT_EQ(s.highScoreTable[0], "LEVEL 06         KRAKLIN");
  EXPECT_EQ(s.highScoreTable[5], "LEVEL 01         KRAKLIN");
  EXPECT_EQ(s.SIZEX, 7);
  EXPECT_EQ(s.SIZEY, 7);
}

// Section and key names match whatever their case, as "[kraklin]" and "name2" show; NAME3 under
// [OTHER] is ignored.
TEST(ReadSettings, StoredValuesAsTheyStand) {
  const Settings s =
      ReadSettings(ProfileFile("[kraklin]\r\n"
                               "NAME1=\r\n"  // empty text stays empty
                               "name2=A VERY LONG NAME OF MANY LETTERS\r\n"
                               "2ND=LEVEL 12         BOB\r\n"
                               "OPTION1=\r\n"   // empty number: the default
                               "OPTION2=1\r\n"  // out of range, kept as read
                               "OPTION3=0x0A\r\n"
                               "OPTION7=EXPERT\r\n"  // not a number: the default
                               "SIZEX=20\r\n"
                               "SIZEY=-3\r\n"
                               "[OTHER]\r\nNAME3=ELSEWHERE\r\n"));
  EXPECT_EQ(s.playerName[1], "");
  EXPECT_EQ(s.playerName[2], "A VERY LONG NAME OF MANY LETTERS");
  EXPECT_EQ(s.playerName[3], "PLAYER3");
  EXPECT_EQ(s.highScoreTable[1], "LEVEL 12         BOB");
  EXPECT_EQ(s.highScoreTable[2], "LEVEL 04         KRAKLIN");
  // OPTION1 empty keeps the default 3, OPTION2=1 is kept as read, and OPTION3=0x0A is read as hex,
  // 10.
  EXPECT_EQ(s.options.gameType, 3);
  EXPECT_EQ(s.options.playerCount, 1);
  EXPECT_EQ(s.options.startLevel, 10);
  EXPECT_EQ(s.options.difficulty, 2);
  EXPECT_EQ(s.SIZEX, 20);
  EXPECT_EQ(s.SIZEY, -3);
}

class SettingsFile : public testing::Test {
 protected:
  TempFolder folder;
  // Initialised from folder, which is declared first and so built first.
  std::string path = folder / "KRAKLIN.ini";
};

// Reading a missing file gives the defaults, and writing them gives exactly the text below:
// eighteen keys in a fixed order, CR LF endings, an upper-case section name.
TEST_F(SettingsFile, UnchangedRunStoresAllEighteenValuesAsDecimalText) {
  ASSERT_TRUE(WriteSettings(path, ReadSettings(path)).ok());
  EXPECT_EQ(ReadFileText(path),
            "[KRAKLIN]\r\n"
            "NAME1=PLAYER1\r\nNAME2=PLAYER2\r\nNAME3=PLAYER3\r\n"
            "1ST=LEVEL 06         KRAKLIN\r\n2ND=LEVEL 05         KRAKLIN\r\n"
            "3RD=LEVEL 04         KRAKLIN\r\n4TH=LEVEL 03         KRAKLIN\r\n"
            "5TH=LEVEL 02         KRAKLIN\r\n6TH=LEVEL 01         KRAKLIN\r\n"
            "OPTION1=3\r\nOPTION2=3\r\nOPTION3=1\r\nOPTION4=1\r\nOPTION5=0\r\nOPTION6=0\r\n"
            "OPTION7=2\r\nSIZEX=7\r\nSIZEY=7\r\n");
  // A second read and write must leave that text byte for byte the same.
  const std::string once = ReadFileText(path);
  ASSERT_TRUE(WriteSettings(path, ReadSettings(path)).ok());
  EXPECT_EQ(ReadFileText(path), once);
}

TEST_F(SettingsFile, EveryValueRoundTripsExactly) {
  Settings s;
  // In order: gameType 1, playerCount 2, startLevel 50, playerType {0,4,5,6}, difficulty 3;
  // playerType[0] is not stored, so its 0 may repeat.
  s.options = {1, 2, 50, {0, 4, 5, 6}, 3};  // every stored value differs from every other
  // Blanks, quotes and characters such as ; = [ ] must come back unchanged, and empty names stay
  // empty.
  s.playerName = {"", "  sp ", "\"QUO\"", ""};
  s.highScoreTable = {"LEVEL 50         ", "LEVEL 49         A;B=C[D]", "'x'", "", " ", "\t"};
  // The sizes take both ends of int32, each stored as decimal text.
  s.SIZEX = INT32_MIN;
  s.SIZEY = INT32_MAX;
  ASSERT_TRUE(WriteSettings(path, s).ok());
  ExpectSameSettings(ReadSettings(path), s);
}

TEST_F(SettingsFile, LineBreakInANameOrLineCannotAddLines) {
  Settings s;
  s.playerName[1] = "A\r\nB=9";
  s.highScoreTable[0] = "EVIL\r\n[KRAKLIN]\r\nSIZEX=99";
  ASSERT_TRUE(WriteSettings(path, s).ok());
  const Settings back = ReadSettings(path);
  // Each CR and each LF becomes one space, so "A\r\nB=9" comes back as "A  B=9", and the would-be
  // SIZEX=99 line stays inside the best line, leaving SIZEX at 7.
  EXPECT_EQ(back.playerName[1], "A  B=9");
  EXPECT_EQ(back.highScoreTable[0], "EVIL  [KRAKLIN]  SIZEX=99");
  EXPECT_EQ(back.SIZEX, 7);
}

// Comments, other sections and unknown keys stay in place; the padded value " 20 " is read as 20.
TEST_F(SettingsFile, KeepsWhatElseTheFileHolds) {
  WriteFileText(path, "; my notes\r\n[Other]\r\nx=1\r\n[KRAKLIN]\r\nsizex = 20 \r\nEXTRA=kept\r\n");
  Settings s = ReadSettings(path);
  EXPECT_EQ(s.SIZEX, 20);
  ASSERT_TRUE(WriteSettings(path, s).ok());
  const std::string text = ReadFileText(path);
  // The file must begin with the old lines, only the sizex value rewritten as "20" with its own
  // key spelling; stored keys the file lacked may follow.
  EXPECT_EQ(
      text.rfind("; my notes\r\n[Other]\r\nx=1\r\n[KRAKLIN]\r\nsizex=20\r\nEXTRA=kept\r\n", 0), 0u)
      << text;
  ExpectSameSettings(ReadSettings(path), s);
}

// The first write makes a good file; under a FileSizeLimit of 32 the second must fail, name the
// path in its error and leave the old text.
TEST_F(SettingsFile, FailedWriteKeepsTheOldFile) {
  Settings s;
  s.SIZEX = 12;
  ASSERT_TRUE(WriteSettings(path, s).ok());
  const std::string old = ReadFileText(path);
  s.SIZEX = 13;
  profile::Result result;
  {
    FileSizeLimit limit(32);
    result = WriteSettings(path, s);
  }
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find(path), std::string::npos);
  EXPECT_EQ(ReadFileText(path), old);
}

// Values for XDG_CONFIG_HOME and HOME, nullptr standing for unset, and the path expected from
// them.
struct PathCase {
  const char* xdg;
  const char* home;
  std::string expected;
};

// An absolute XDG_CONFIG_HOME is used, a trailing slash dropped; unset, empty or relative falls
// back to HOME plus .config; with neither usable the path is empty.
TEST(SettingsFilePath, FollowsTheXdgRules) {
  for (const PathCase& c : {
           PathCase{"/cfg", "/home/u", "/cfg/DRAVELON/KRAKLIN.ini"},
           PathCase{"/cfg/", "/home/u", "/cfg/DRAVELON/KRAKLIN.ini"},
           PathCase{nullptr, "/home/u", "/home/u/.config/DRAVELON/KRAKLIN.ini"},
           PathCase{"", "/home/u", "/home/u/.config/DRAVELON/KRAKLIN.ini"},
           PathCase{"relative/cfg", "/home/u", "/home/u/.config/DRAVELON/KRAKLIN.ini"},
           PathCase{"/", nullptr, "/DRAVELON/KRAKLIN.ini"},
           PathCase{nullptr, nullptr, ""},
           PathCase{nullptr, "", ""},
       }) {
    EXPECT_EQ(SettingsFilePath(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// The game window with its settings file in a temporary folder.
class GameWindowSettings : public testing::Test {
 protected:
  GameFolders folder;
  // Built from folder, which is declared first and so already exists.
  std::string settingsFile = folder.SettingsFile();
  engine::HeadlessEngine engine;
};

// The window makes the settings folder at creation but writes the file only at close.
TEST_F(GameWindowSettings, CreationMakesTheFolderAndReadsDefaults) {
  reefwar::TForm1 form(engine, folder.Paths());
  EXPECT_EQ(form.settingsPath, settingsFile);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "config/DRAVELON"));
  EXPECT_FALSE(FileExists(settingsFile));  // the file itself waits for the close
  ExpectSameSettings(form.settings, Settings{});
}

// Whatever the umask lets through, the folders made for the settings are the user's alone.
TEST_F(GameWindowSettings, FoldersMadeForTheSettingsAreTheUsersAlone) {
  // With the umask at 0 nothing is masked, so 0700 below shows the code sets that mode itself; the
  // old mask is put back once the window is gone so later tests are unaffected.
  const mode_t oldMask = ::umask(0);
  { reefwar::TForm1 form(engine, folder.Paths()); }
  ::umask(oldMask);
  for (const char* made : {"config", "config/DRAVELON"}) {
    struct stat st {};
    ASSERT_EQ(::stat((folder / made).c_str(), &st), 0) << made;
    // 07777 keeps the setuid, setgid and sticky bits as well, so any of those set fails too.
    EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
  }
}

// Changes made while open are written by FormClose with nothing said on standard error, and a new
// window reads them back.
TEST_F(GameWindowSettings, CloseWritesWhatTheNextRunReads) {
  Settings changed;
  {
    reefwar::TForm1 form(engine, folder.Paths());
    form.settings.options.startLevel = 17;
    form.settings.playerName[2] = "ZOE";
    form.settings.highScoreTable[0] = "LEVEL 33         ZOE";
    form.settings.SIZEX = 11;
    changed = form.settings;
    testing::internal::CaptureStderr();
    form.FormClose();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  reefwar::TForm1 next(engine, folder.Paths());
  ExpectSameSettings(next.settings, changed);
}

// Keys already in the file keep their place and spelling, values rewritten in decimal: 0x0A
// becomes 10 and $14 becomes 20 (1×16 + 4); the fifteen missing keys follow in the fixed order.
TEST_F(GameWindowSettings, RunThatChangesNothingStoresAllEighteenValuesAsDecimalText) {
  std::filesystem::create_directories(folder / "config/DRAVELON");
  WriteFileText(settingsFile, "[kraklin]\r\nOPTION3=0x0A\r\nsizex = $14 \r\nNAME2=ZOE\r\n");
  Settings read;
  {
    reefwar::TForm1 form(engine, folder.Paths());
    read = form.settings;
    form.FormClose();
  }
  EXPECT_EQ(ReadFileText(settingsFile),
            "[kraklin]\r\nOPTION3=10\r\nsizex=20\r\nNAME2=ZOE\r\n"
            "NAME1=PLAYER1\r\nNAME3=PLAYER3\r\n"
            "1ST=LEVEL 06         KRAKLIN\r\n2ND=LEVEL 05         KRAKLIN\r\n"
            "3RD=LEVEL 04         KRAKLIN\r\n4TH=LEVEL 03         KRAKLIN\r\n"
            "5TH=LEVEL 02         KRAKLIN\r\n6TH=LEVEL 01         KRAKLIN\r\n"
            "OPTION1=3\r\nOPTION2=3\r\nOPTION4=1\r\nOPTION5=0\r\nOPTION6=0\r\nOPTION7=2\r\n"
            "SIZEY=7\r\n");
  reefwar::TForm1 next(engine, folder.Paths());
  ExpectSameSettings(next.settings, read);
  EXPECT_EQ(next.settings.options.startLevel, 10);
  EXPECT_EQ(next.settings.SIZEX, 20);
}

// Every value differs from every other, so a value stored under another's key shows: each key
// line is checked against the value written by hand.
TEST_F(GameWindowSettings, EachValueIsStoredUnderItsOwnKey) {
  {
    // gameType 1, playerCount 2, startLevel 47, playerType[1..3] 4, 5 and 6, difficulty 3 must
    // land under OPTION1 to OPTION7 in that order, and the six best lines under 1ST to 6TH.
    reefwar::TForm1 form(engine, folder.Paths());
    form.settings.options = {1, 2, 47, {0, 4, 5, 6}, 3};
    form.settings.playerName = {"", "ANN", "BOB", "CY"};
    form.settings.highScoreTable = {"LEVEL 40         A", "LEVEL 30         B",
                                    "LEVEL 20         C", "LEVEL 10         D",
                                    "LEVEL 09         E", "LEVEL 08         F"};
    form.settings.SIZEX = 8;
    form.settings.SIZEY = 9;
    form.FormClose();
  }
  const std::string text = ReadFileText(settingsFile);
  for (const char* line :
       {"NAME1=ANN\r\n", "NAME2=BOB\r\n", "NAME3=CY\r\n", "1ST=LEVEL 40         A\r\n",
        "2ND=LEVEL 30         B\r\n", "3RD=LEVEL 20         C\r\n", "4TH=LEVEL 10         D\r\n",
        "5TH=LEVEL 09         E\r\n", "6TH=LEVEL 08         F\r\n", "OPTION1=1\r\n",
        "OPTION2=2\r\n", "OPTION3=47\r\n", "OPTION4=4\r\n", "OPTION5=5\r\n", "OPTION6=6\r\n",
        "OPTION7=3\r\n", "SIZEX=8\r\n", "SIZEY=9\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  reefwar::TForm1 next(engine, folder.Paths());
  EXPECT_EQ(next.settings.options.playerType, (std::array<std::uint8_t, 4>{0, 4, 5, 6}));
  EXPECT_EQ(next.settings.options.startLevel, 47);
}

// Two copies of the game at once, each with its own window on the same settings file: the one
// that closes last keeps what the other stored, unless it changed that value itself.
TEST_F(GameWindowSettings, TwoCopiesKeepEachOthersSettings) {
  {
    // The setup run leaves a file with difficulty 1 and name 3 ANN for both copies to read.
    reefwar::TForm1 setup(engine, folder.Paths());
    setup.settings.options.difficulty = 1;  // STUPID
    setup.settings.playerName[3] = "ANN";
    setup.FormClose();
  }
  ASSERT_NE(ReadFileText(settingsFile).find("OPTION7=1\r\n"), std::string::npos);
  // Both copies read the same file before either closes.
  reefwar::TForm1 first(engine, folder.Paths());
  reefwar::TForm1 second(engine, folder.Paths());
  second.settings.options.difficulty = 2;  // INTELLIGENCE NORMAL in the second copy
  second.settings.SIZEX = 12;
  second.FormClose();
  ASSERT_NE(ReadFileText(settingsFile).find("OPTION7=2\r\n"), std::string::npos);
  // The first copy changed only SIZEY and name 3, so its close must keep the second's difficulty 2
  // and SIZEX 12 and add its own SIZEY 3 and BEA.
  first.settings.SIZEY = 3;  // the first changes something else, then quits
  first.settings.playerName[3] = "BEA";
  testing::internal::CaptureStderr();
  first.FormClose();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const std::string text = ReadFileText(settingsFile);
  EXPECT_NE(text.find("OPTION7=2\r\n"), std::string::npos) << text;
  reefwar::TForm1 next(engine, folder.Paths());
  EXPECT_EQ(next.settings.options.difficulty, 2);
  EXPECT_EQ(next.settings.SIZEX, 12);
  EXPECT_EQ(next.settings.SIZEY, 3);
  EXPECT_EQ(next.settings.playerName[3], "BEA");  // changed by both: the last to close wins
}

// A copy that changed nothing must not write back the values it read at its start over what
// another copy stored since.
TEST_F(GameWindowSettings, UntouchedCopyQuittingLeavesTheFileAsItIs) {
  {
    reefwar::TForm1 setup(engine, folder.Paths());
    setup.FormClose();
  }
  reefwar::TForm1 first(engine, folder.Paths());
  reefwar::TForm1 second(engine, folder.Paths());
  second.settings.options.difficulty = 3;
  second.FormClose();
  const std::string afterSecond = ReadFileText(settingsFile);
  first.FormClose();
  EXPECT_EQ(ReadFileText(settingsFile), afterSecond);
}

// Best-list entries made in two copies at once all reach the file, in the list's order.
TEST_F(GameWindowSettings, TwoCopiesKeepEachOthersBestResults) {
  // Each copy enters results into its own list; the file must end up with all of them merged.
  reefwar::TForm1 first(engine, folder.Paths());
  reefwar::TForm1 second(engine, folder.Paths());
  first.settings.playerName[1] = "ANN";
  first.play.ChallengeLevel = 12;
  first.EnterChallengeResult();
  second.settings.playerName[1] = "BOB";
  second.play.ChallengeLevel = 9;
  second.EnterChallengeResult();
  second.play.ChallengeLevel = 4;
  second.EnterChallengeResult();
  // The same result as one of the other copy's: two results, both kept.
  first.settings.playerName[1] = "BOB";
  first.play.ChallengeLevel = 9;
  first.EnterChallengeResult();
  second.FormClose();
  first.FormClose();
  reefwar::TForm1 next(engine, folder.Paths());
  // Four new results and the six defaults rank by level into six lines: 12, 9, 9, then 6, 5, 4
  // from the defaults; Bob's level 4 is not among them.
  const std::array<std::string, HighScoreLines> expected = {
      "LEVEL 12         ANN",     "LEVEL 09         BOB",     "LEVEL 09         BOB",
      "LEVEL 06         KRAKLIN", "LEVEL 05         KRAKLIN", "LEVEL 04         KRAKLIN"};
  EXPECT_EQ(next.settings.highScoreTable, expected);
}

TEST_F(GameWindowSettings, FailedCloseKeepsTheFileAndSaysOneLine) {
  {
    reefwar::TForm1 form(engine, folder.Paths());
    form.FormClose();
  }
  const std::string old = ReadFileText(settingsFile);
  ASSERT_FALSE(old.empty());
  reefwar::TForm1 form(engine, folder.Paths());
  form.settings.SIZEX = 30;
  testing::internal::CaptureStderr();
  {
    // Room for the captured message, not for the settings file.
    FileSizeLimit limit(256);
    // The limit leaves room for the captured message but not for the settings file, so FormClose
    // must fail, say so, and leave the old file.
    form.FormClose();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFileText(settingsFile), old);
  EXPECT_NE(said.find(settingsFile), std::string::npos) << said;
  ASSERT_FALSE(said.empty());
  // The first newline is the last character: exactly one line.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// A plain file where the config folder should be makes reading and writing impossible; the window
// still starts from the defaults.
TEST_F(GameWindowSettings, UnusableConfigFolderGivesDefaultsAndOneLine) {
  WriteFileText(folder / "plain", "a file, not a folder");
  reefwar::TForm1 form(engine,
                       {folder / "plain/config/DRAVELON/KRAKLIN.ini", folder.ProgramFolder(), ""});
  ExpectSameSettings(form.settings, Settings{});
  testing::internal::CaptureStderr();
  form.FormClose();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(folder / "plain/config/DRAVELON/KRAKLIN.ini"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  // The file in the way is neither changed nor replaced.
  EXPECT_EQ(ReadFileText(folder / "plain"), "a file, not a folder");
}

// A settings file that cannot be used goes aside with its bytes, the run starts from the
// defaults, the player is told where the old file went, and the close writes a fresh file.
enum class Damage { Huge, Folder, OddUtf16 };

// GameWindowSettings' window and folders, run once for each kind of damage.
class DamagedSettings : public GameWindowSettings, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettings, GoesAsideWholeAndAFreshFileIsWritten) {
  std::filesystem::create_directories(folder / "config/DRAVELON");
  // 64 shifted left by 30 is 64 GiB; ftruncate gives the file that size without writing data.
  const off_t huge = off_t{64} << 30;  // sparse: takes no room on the disk
  // Built with its length of 7, so every byte, any zero byte included, is kept rather than cut at
  // the first.
  const std::string oddUtf16 = std::string("\xFF\xFE[\0K\0R", 7);
  switch (GetParam()) {
    case Damage::Huge: {
      const int fd = ::open(settingsFile.c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, huge), 0);
      ::close(fd);
      break;
    }
    case Damage::Folder:
      // A folder, with something inside, where the settings file should be.
      std::filesystem::create_directories(settingsFile + "/inside");
      break;
    case Damage::OddUtf16:
      WriteFileText(settingsFile, oddUtf16);
      break;
  }
  // An earlier damaged file keeps its name.
  WriteFileText(settingsFile + ".damaged", "older");
  // ".damaged" is already taken, so the expected aside name is ".damaged-2".
  const std::string aside = settingsFile + ".damaged-2";
  testing::internal::CaptureStderr();
  reefwar::TForm1 form(engine, folder.Paths());
  const std::string atStart = testing::internal::GetCapturedStderr();
  ExpectSameSettings(form.settings, Settings{});
  // The aside name is told both on standard error at creation and in settingsNotice.
  EXPECT_NE(atStart.find(aside), std::string::npos) << atStart;
  EXPECT_NE(form.settingsNotice.find(aside), std::string::npos) << form.settingsNotice;
  EXPECT_EQ(ReadFileText(settingsFile + ".damaged"), "older");
  switch (GetParam()) {
    case Damage::Huge:
      // The aside file keeps the full size of the damaged one.
      EXPECT_EQ(std::filesystem::file_size(aside), static_cast<std::uintmax_t>(huge));
      break;
    case Damage::Folder:
      EXPECT_TRUE(std::filesystem::is_directory(aside + "/inside"));
      break;
    case Damage::OddUtf16:
      EXPECT_EQ(ReadFileText(aside), oddUtf16);
      break;
  }
  // Close writes a fresh file silently; the next run reads it and has no notice.
  form.settings.SIZEX = 30;
  testing::internal::CaptureStderr();
  form.FormClose();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  reefwar::TForm1 next(engine, folder.Paths());
  EXPECT_EQ(next.settings.SIZEX, 30);
  EXPECT_EQ(next.settingsNotice, "");
}

// The three kinds of damage run as three instances of the same test.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSettings,
                         testing::Values(Damage::Huge, Damage::Folder, Damage::OddUtf16));

// An edited file with a name of 600,000 characters and one lost challenge: what the close writes
// is still a file the next run reads.
TEST_F(GameWindowSettings, HugeNameNeverMakesAFileTheNextRunRefuses) {
  std::filesystem::create_directories(folder / "config/DRAVELON");
  // 600,000 characters, far past the lengths kept for a typed name or a stored best line.
  const std::string name(600000, 'N');
  WriteFileText(settingsFile, "[KRAKLIN]\r\nNAME1=" + name + "\r\n");
  {
    reefwar::TForm1 form(engine, folder.Paths());
    // A name read from the file is kept at full length.
    ASSERT_EQ(form.settings.playerName[1], name);
    // Level 3 enters the best list under that huge name.
    form.play.ChallengeLevel = 3;
    form.EnterChallengeResult();
    form.settings.playerName[2] = "ABCDEFGHIJ";  // longer than a name can be typed
    testing::internal::CaptureStderr();
    form.FormClose();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  testing::internal::CaptureStderr();
  reefwar::TForm1 next(engine, folder.Paths());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(next.settings.playerName[1], name);  // unchanged by the run: kept as the file held it
  // A name changed in the run is cut to seven characters on the way to the file, so "ABCDEFGHIJ"
  // comes back as "ABCDEFG".
  EXPECT_EQ(next.settings.playerName[2], "ABCDEFG");
  // "LEVEL 03" and nine blanks take 17 of the 64 characters a stored line keeps.
  EXPECT_EQ(next.settings.highScoreTable[3], "LEVEL 03         " + std::string(47, 'N'));
}

}  // namespace
