// The MARKS setting: how the shared reader takes a stored value, and how the game's settings store
// keeps it only once a run has changed it, so that a file of a run without marks stays as before.
#include <gtest/gtest.h>

#include <string>

#include "GameSettingsFile.h"
#include "SettingsStore.h"
#include "TempFolder.h"

namespace {

struct ValueCase {
  const char* text;
  bool on;
};

class MarksValue : public testing::TestWithParam<ValueCase> {};

TEST_P(MarksValue, IsOnForANumberOtherThanZero) {
  EXPECT_EQ(gamesettings::MarksValueOn(GetParam().text), GetParam().on) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarksValue,
    testing::Values(ValueCase{"1", true}, ValueCase{"2", true}, ValueCase{" 1 ", true},
                    ValueCase{"\t1", true}, ValueCase{"-1", true}, ValueCase{"+7", true},
                    ValueCase{"010", true}, ValueCase{"0", false}, ValueCase{"00", false},
                    ValueCase{"+0", false}, ValueCase{"", false}, ValueCase{"  ", false},
                    ValueCase{"+", false}, ValueCase{"yes", false}, ValueCase{"on", false},
                    ValueCase{"1a", false}, ValueCase{"1 1", false}, ValueCase{"0x1", false}));

TEST(MarksValue, IsWrittenAsOneOrZero) {
  EXPECT_EQ(gamesettings::MarksValueText(true), "1");
  EXPECT_EQ(gamesettings::MarksValueText(false), "0");
}

TEST(ReadMarks, FindsTheValueInTheGamesSectionOnly) {
  struct Case {
    const char* text;
    bool on;
  };
  const Case cases[] = {
      {"[KRAKLIN]\r\nMARKS=1\r\n", true},
      {"[kraklin]\nmarks = 1\n", true},  // names match without regard to case and blanks
      {"[KRAKLIN]\nSIZEX=7\nMARKS=0\n", false},
      {"[KRAKLIN]\nSIZEX=7\n", false},
      {"[OTHER]\nMARKS=1\n", false},
      {"MARKS=1\n[KRAKLIN]\n", false},  // before any section: not a key
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gamesettings::ReadMarks(profile::ProfileFile(c.text)), c.on) << c.text;
  }
  EXPECT_FALSE(gamesettings::ReadMarks(profile::ProfileFile()));
}

TEST(ReadMarks, AMissingFileIsOff) {
  TempFolder folder;
  EXPECT_FALSE(gamesettings::ReadMarks(folder / "none.ini"));
  WriteFileText(folder / "KRAKLIN.ini", "[KRAKLIN]\nMARKS=1\n");
  EXPECT_TRUE(gamesettings::ReadMarks(folder / "KRAKLIN.ini"));
}

TEST(GameSettingsFilePath, IsTheGamesOwnPlace) {
  EXPECT_EQ(gamesettings::FilePath("/x/cfg", "/home/a"), "/x/cfg/DRAVELON/KRAKLIN.ini");
  EXPECT_EQ(gamesettings::FilePath("relative", "/home/a"), "/home/a/.config/DRAVELON/KRAKLIN.ini");
  EXPECT_EQ(gamesettings::FilePath("/x/cfg///", nullptr), "/x/cfg/DRAVELON/KRAKLIN.ini");
  EXPECT_EQ(gamesettings::FilePath(nullptr, nullptr), "");
  // The game's store and the shared reader name one file.
  EXPECT_EQ(SettingsFilePath("/x/cfg", nullptr), gamesettings::FilePath("/x/cfg", nullptr));
}

TEST(MarksInTheSettingsStore, ReadWithTheOtherSettings) {
  EXPECT_FALSE(ReadSettings(profile::ProfileFile("[KRAKLIN]\nSIZEX=3\n")).marks);
  const Settings s = ReadSettings(profile::ProfileFile("[KRAKLIN]\nSIZEX=3\nMARKS=1\n"));
  EXPECT_TRUE(s.marks);
  EXPECT_EQ(s.SIZEX, 3);
}

TEST(MarksInTheSettingsStore, WrittenOnlyWhenTheRunChangedIt) {
  struct Case {
    const char* fileBefore;
    bool asRead, now;
    const char* expectedMarks;  // the MARKS value in the file afterwards; null: no such key
  };
  const Case cases[] = {
      {"", false, false, nullptr},
      {"", false, true, "1"},
      {"[KRAKLIN]\nMARKS=1\n", true, false, "0"},
      {"[KRAKLIN]\nMARKS=1\n", true, true, "1"},
      // Another copy of the game turned them on meanwhile; this run did not touch them.
      {"[KRAKLIN]\nMARKS=1\n", false, false, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fileBefore) + " " + std::to_string(c.asRead) +
                 std::to_string(c.now));
    TempFolder folder;
    const std::string path = folder / "KRAKLIN.ini";
    if (*c.fileBefore != '\0') WriteFileText(path, c.fileBefore);
    Settings asRead;
    asRead.marks = c.asRead;
    Settings now = asRead;
    now.marks = c.now;
    ASSERT_TRUE(WriteChangedSettings(path, asRead, now).ok());
    const profile::ProfileFile after = profile::ProfileFile::Load(path);
    const auto value = after.Find("KRAKLIN", "MARKS");
    if (c.expectedMarks == nullptr) {
      EXPECT_FALSE(value.has_value()) << ReadFileText(path);
    } else {
      ASSERT_TRUE(value.has_value()) << ReadFileText(path);
      EXPECT_EQ(*value, c.expectedMarks);
    }
    // The eighteen values are there in every case.
    EXPECT_TRUE(after.Find("KRAKLIN", "SIZEY").has_value());
  }
}

TEST(MarksInTheSettingsStore, TheWholeWriteHoldsMarksOnlyWhenOn) {
  TempFolder folder;
  Settings s;
  ASSERT_TRUE(WriteSettings(folder / "off.ini", s).ok());
  EXPECT_EQ(ReadFileText(folder / "off.ini").find("MARKS"), std::string::npos);
  s.marks = true;
  ASSERT_TRUE(WriteSettings(folder / "on.ini", s).ok());
  EXPECT_TRUE(ReadSettings(folder / "on.ini").marks);
}

}  // namespace
