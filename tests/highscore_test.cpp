// The best challenge results: line format and the sort that keeps six lines.
#include <gtest/gtest.h>

#include "HighScores.h"
#include "Settings.h"

namespace {

using Table = std::array<std::string, HighScoreLines>;

// Six default-name lines from level 6 down to level 1, as the expected tables below show; the
// other tables are built from it.
const Table kDefault = Settings{}.highScoreTable;

// A result line is "LEVEL ", the level padded to two digits, nine spaces, then the name, which may
// be empty.
TEST(ScoreLine, TwoDigitsNineSpacesName) {
  EXPECT_EQ(ScoreLine(3, "PLAYER1"), "LEVEL 03         PLAYER1");
  EXPECT_EQ(ScoreLine(7, "A"), "LEVEL 07         A");
  EXPECT_EQ(ScoreLine(10, "ABCDEFG"), "LEVEL 10         ABCDEFG");
  EXPECT_EQ(ScoreLine(50, ""), "LEVEL 50         ");
  // Replacing the two level digits of a default line must give the same text, so the defaults
  // share the layout.
  EXPECT_EQ(ScoreLine(50, "KRAKLIN"), kDefault[0].substr(0, 6) + "50" + kDefault[0].substr(8));
}

// Order rules tested: space before digits, '-' before '0', digits before letters, case ignored so
// lines differing only in case are equal, and a prefix before the longer line.
TEST(ScoreOrder, SpaceDigitsLettersAndNoCase) {
  EXPECT_TRUE(ScoreLineLess(" ", "0"));
  EXPECT_TRUE(ScoreLineLess("9", "A"));
  EXPECT_TRUE(ScoreLineLess("-", "0"));
  EXPECT_TRUE(ScoreLineLess("abc", "ABD"));
  EXPECT_FALSE(ScoreLineLess("abc", "ABC"));
  EXPECT_FALSE(ScoreLineLess("ABC", "abc"));
  EXPECT_TRUE(ScoreLineLess("", " "));
  // Zero padding lets text order follow levels: "07" sorts below "10"; within one level the name
  // decides.
  EXPECT_TRUE(ScoreLineLess("LEVEL 07         Z", "LEVEL 10         A"));
  EXPECT_TRUE(ScoreLineLess("LEVEL 03         KRAKLIN", "LEVEL 03         PLAYER1"));
}

struct EntryCase {
  const char* name;
  Table before;
  std::string candidate;
  Table after;
};

class Entry : public testing::TestWithParam<EntryCase> {};

// Triescore adds the candidate to the table, sorts it highest first by ScoreLineLess and drops
// whatever falls below sixth place, leaving the candidate empty.
TEST_P(Entry, KeepsTheSixHighest) {
  const EntryCase& c = GetParam();
  Table table = c.before;
  std::string candidate = c.candidate;
  Triescore(table, candidate);
  EXPECT_EQ(table, c.after);
  EXPECT_TRUE(candidate.empty());
}

// Each case's name becomes the test's name, so names must be unique and use only letters, digits
// and underscores. The empty-candidate case shows an empty line ranks lowest and is dropped; the
// level 1 cases show ties within a level go by name, so "ABC" falls below the default name and
// leaves the table as it was.
INSTANTIATE_TEST_SUITE_P(
    Tables, Entry,
    testing::Values(EntryCase{"loss_on_level_3",
                              kDefault,
                              "LEVEL 03         PLAYER1",
                              {"LEVEL 06         KRAKLIN", "LEVEL 05         KRAKLIN",
                               "LEVEL 04         KRAKLIN", "LEVEL 03         PLAYER1",
                               "LEVEL 03         KRAKLIN", "LEVEL 02         KRAKLIN"}},
                    EntryCase{"loss_on_level_1_later_name_stays",
                              kDefault,
                              "LEVEL 01         PLAYER1",
                              {"LEVEL 06         KRAKLIN", "LEVEL 05         KRAKLIN",
                               "LEVEL 04         KRAKLIN", "LEVEL 03         KRAKLIN",
                               "LEVEL 02         KRAKLIN", "LEVEL 01         PLAYER1"}},
                    EntryCase{"loss_on_level_1_earlier_name_dropped", kDefault,
                              "LEVEL 01         ABC", kDefault},
                    EntryCase{"level_50_goes_first",
                              kDefault,
                              "LEVEL 50         PLAYER1",
                              {"LEVEL 50         PLAYER1", "LEVEL 06         KRAKLIN",
                               "LEVEL 05         KRAKLIN", "LEVEL 04         KRAKLIN",
                               "LEVEL 03         KRAKLIN", "LEVEL 02         KRAKLIN"}},
                    EntryCase{"level_7_below_level_10",
                              {"LEVEL 10         A", "LEVEL 09         A", "LEVEL 08         A",
                               "LEVEL 06         A", "LEVEL 05         A", "LEVEL 04         A"},
                              "LEVEL 07         ZED",
                              {"LEVEL 10         A", "LEVEL 09         A", "LEVEL 08         A",
                               "LEVEL 07         ZED", "LEVEL 06         A", "LEVEL 05         A"}},
                    EntryCase{"empty_lines_go_first",
                              {"LEVEL 02         KRAKLIN", "", "", "", "", ""},
                              "LEVEL 01         ",
                              {"LEVEL 02         KRAKLIN", "LEVEL 01         ", "", "", "", ""}},
                    EntryCase{"unsorted_table_is_sorted",
                              {"LEVEL 01         B", "LEVEL 09         C", "LEVEL 03         A",
                               "LEVEL 12         D", "LEVEL 02         E", "LEVEL 05         F"},
                              "",
                              {"LEVEL 12         D", "LEVEL 09         C", "LEVEL 05         F",
                               "LEVEL 03         A", "LEVEL 02         E", "LEVEL 01         B"}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Feeds the lines to Triescore in order on a copy, giving the table a run would hold after those
// results.
Table After(Table table, std::initializer_list<const char*> lines) {
  for (const char* line : lines) {
    std::string candidate = line;
    Triescore(table, candidate);
  }
  return table;
}

// The list stored at exit while another copy of the game may have stored its own meanwhile.
TEST(MergeHighScores, FileUnchangedKeepsThisRunsList) {
  // Every merge case below fits one rule: each line the run's table holds more times than the
  // table it read is inserted into the file's table as a new result. Here the file still equals
  // what was read, so the run's table is the result.
  const Table now = After(kDefault, {"LEVEL 03         ANN"});
  EXPECT_EQ(MergeHighScores(kDefault, now, kDefault), now);
}

TEST(MergeHighScores, NothingAddedHereKeepsTheFilesList) {
  const Table inFile = After(kDefault, {"LEVEL 09         BOB"});
  EXPECT_EQ(MergeHighScores(kDefault, kDefault, inFile), inFile);
}

TEST(MergeHighScores, BothCopiesResultsAreKeptInTheListsOrder) {
  // Both copies added the level 3 line and each addition counts; since Triescore sorts, the order
  // the four lines are fed in does not change the expected table.
  const Table now = After(kDefault, {"LEVEL 03         ANN", "LEVEL 12         ANN"});
  const Table inFile = After(kDefault, {"LEVEL 09         BOB", "LEVEL 03         ANN"});
  EXPECT_EQ(MergeHighScores(kDefault, now, inFile),
            After(kDefault, {"LEVEL 09         BOB", "LEVEL 03         ANN", "LEVEL 03         ANN",
                             "LEVEL 12         ANN"}));
}

TEST(MergeHighScores, OnlyTheSixBestStay) {
  const Table asRead = After(kDefault, {"LEVEL 20         A", "LEVEL 21         A",
                                        "LEVEL 22         A", "LEVEL 23         A"});
  const Table now = After(asRead, {"LEVEL 07         ANN", "LEVEL 30         ANN"});
  const Table inFile = After(asRead, {"LEVEL 40         BOB", "LEVEL 08         BOB"});
  // Worked: asRead is 23, 22, 21, 20, 6, 5; the run adds 30 and 7, the file adds 40 and 8;
  // inserting 30 and 7 into the file's 40, 23, 22, 21, 20, 8 leaves 40, 30, 23, 22, 21, 20.
  const Table expected = {"LEVEL 40         BOB", "LEVEL 30         ANN", "LEVEL 23         A",
                          "LEVEL 22         A",   "LEVEL 21         A",   "LEVEL 20         A"};
  EXPECT_EQ(MergeHighScores(asRead, now, inFile), expected);
}

// A result this run repeats (a line it read at its start and reached again) is a result of its
// own: it joins the other copy's list as any new line does.
TEST(MergeHighScores, AResultRepeatedHereIsKeptBesideTheOtherCopys) {
  struct Case {
    const char* name;
    Table asRead, now, inFile, expected;
  };
  // The defaults with one level 12 line above them, the level 1 line dropped.
  const Table ann12 = After(kDefault, {"LEVEL 12         ANN"});
  const Case cases[] = {
      // ANN reached level 12 again here; BOB reached 9 in the other copy. Both 12s stay, and the
      // 9 above the defaults; the two lowest defaults go.
      {"again_and_another",
       ann12,
       After(ann12, {"LEVEL 12         ANN"}),
       After(ann12, {"LEVEL 09         BOB"}),
       {"LEVEL 12         ANN", "LEVEL 12         ANN", "LEVEL 09         BOB",
        "LEVEL 06         KRAKLIN", "LEVEL 05         KRAKLIN", "LEVEL 04         KRAKLIN"}},
      // The default level 3 line reached again by a player of the same name, while the other
      // copy added a level 20: the file keeps both level 3 lines, the level 1 and 2 lines go.
      {"default_line_again",
       kDefault,
       After(kDefault, {"LEVEL 03         KRAKLIN"}),
       After(kDefault, {"LEVEL 20         BOB"}),
       {"LEVEL 20         BOB", "LEVEL 06         KRAKLIN", "LEVEL 05         KRAKLIN",
        "LEVEL 04         KRAKLIN", "LEVEL 03         KRAKLIN", "LEVEL 03         KRAKLIN"}},
      // Both copies reached the same line: it is there twice.
      {"same_line_in_both",
       kDefault,
       After(kDefault, {"LEVEL 15         ANN"}),
       After(kDefault, {"LEVEL 15         ANN"}),
       {"LEVEL 15         ANN", "LEVEL 15         ANN", "LEVEL 06         KRAKLIN",
        "LEVEL 05         KRAKLIN", "LEVEL 04         KRAKLIN", "LEVEL 03         KRAKLIN"}},
  };
  // The case name is printed with any failure, since all cases share one test.
  for (const Case& c : cases) {
    EXPECT_EQ(MergeHighScores(c.asRead, c.now, c.inFile), c.expected) << c.name;
  }
}

}  // namespace
