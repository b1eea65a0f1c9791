// The game in progress as kept on disk: written and read back, refused when damaged, described in
// one line; and the names and the folder of the game records.
#include "KeptGame.h"

#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "Computer.h"
#include "RecordNames.h"
#include "UnitNiveaux.h"

namespace {

// Level 1 as a free two-player game, red (a human) and purple (a computer) having played.
KeptGame SmallGame() {
  // The record holds the start board and the moves; undo holds turn starts as board, turn and the
  // number of moves made by then.
  KeptGame kept;
  GameRecord& r = kept.record;
  r.date = "2026-12-17 14:02";
  r.gameType = RecordGameType::Free;
  r.level = 1;
  r.players = 2;
  r.strength = DifficultyExpert;
  r.seats[1] = {false, "ANNA"};
  r.seats[2] = {true, "PLAYER2"};
  r.seats[3] = {};  // no blue in a two-player game
  r.start = BuiltInLevel(1);
  // Blue's creatures are emptied from the start board because only two players take part.
  ForEachCell([&](int c, int row) {
    if (r.start[c][row] == CellBlue) r.start[c][row] = CellEmpty;
  });
  // Two moves by the rules: each player's EXPERT choice.
  Board board = r.start;
  // Each turn start is saved before its move, so the first entry has red to move and no moves, the
  // second purple and one.
  for (const std::uint8_t colour : {CellRed, CellPurple}) {
    const ComputerMove m = ChooseComputerMove(board, colour, DifficultyExpert);
    kept.undo.push_back(
        {board, std::uint8_t(colour == CellRed ? 1 : 2), std::uint32_t(r.moves.size())});
    // A jump keeps its source cell; a clone stores an empty position.
    r.moves.push_back({m.kind == MoveJump ? RecordMove::Kind::Jump : RecordMove::Kind::Clone,
                       m.kind == MoveJump ? m.source : CellPos{}, m.target});
    PlayMove(board, m, colour);
  }
  // The remaining entry has turn 1 and 0 moves, the line the damage cases edit.
  kept.undo.erase(kept.undo.begin() + 1);  // only red's turn starts are kept
  // Same shape RecordFileName produces; a damage case puts a folder in front of it.
  kept.recordFile = "2026-12-17_14-02-05_free-1.krec";
  return kept;
}

TEST(KeptGame, WrittenAndReadBack) {
  const KeptGame kept = SmallGame();
  std::string why;
  // A full round trip must give an equal game; on failure the reader's reason is printed.
  const std::optional<KeptGame> back = ReadKeptGame(WriteKeptGame(kept), &why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(*back, kept);
  const std::optional<KeptPosition> p = PositionOf(back->record);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->turn, 1) << "red's turn again after red and purple";
}

TEST(KeptGame, AHostedTableIsKeptWithItAndOnlyThenWrittenAsTheNewerVersion) {
  KeptGame kept = SmallGame();
  EXPECT_TRUE(WriteKeptGame(kept).starts_with("KRAKLIN game in progress 1\n"))
      << "a game at one machine stays readable by every copy of the game";
  // Setting a table is what raises the header to version 2; its lines must survive the round trip.
  kept.table = "code ABCDEFGH\nseat 2 remote ANNA 0123456789abcdef0123456789abcdef\n";
  const std::string text = WriteKeptGame(kept);
  EXPECT_TRUE(text.starts_with("KRAKLIN game in progress 2\n"));
  std::string why;
  const std::optional<KeptGame> back = ReadKeptGame(text, &why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(*back, kept);

  // Version 1 has no table: the same lines in a version-1 file are damage, not a table.
  std::string old = text;
  old.replace(0, std::string("KRAKLIN game in progress 2").size(), "KRAKLIN game in progress 1");
  EXPECT_FALSE(ReadKeptGame(old).has_value());
  // A table that claims more lines than a table has.
  std::string longTable = text;
  // The table's line count follows "table" in the text; this one holds two lines.
  longTable.replace(longTable.find("table 2"), 7, "table 99");
  EXPECT_FALSE(ReadKeptGame(longTable).has_value());
}

TEST(KeptGame, DamagedOrNewerIsRefusedWithAReason) {
  const std::string good = WriteKeptGame(SmallGame());
  // Changes the first occurrence only, and fails the case if the text is missing, so no case
  // passes with the good text unchanged.
  const auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* reason;  // a part of the reason given
  };
  // After "undo 1\n" the entry begins "1 0 " (turn, moves made), as the undo cases rely on, so
  // these 104 characters are those four and the 100 cell digits; index 6 is a board cell.
  const std::string digits = good.substr(good.find("undo 1\n") + 7, 104);
  std::string marked = digits;
  marked[6] = '4';  // a clone target's mark in a turn start
  std::string tooLong = good;
  // Appending the limit itself in spaces exceeds it whatever the good text's length.
  tooLong.append(KeptGameMaxBytes, ' ');
  const Case cases[] = {
      {"empty", "", "not a kept game"},
      {"another file", "[Event \"x\"]\n", "not a kept game"},
      {"newer version", replaced("in progress 1", "in progress 3"), "newer version"},
      {"version not a number", replaced("in progress 1", "in progress one"), "version"},
      {"record file with a folder", replaced("file 2026", "file ../2026"), "file name"},
      {"undo count beyond the lines", replaced("undo 1", "undo 3"), "undo"},
      {"undo turn 4", replaced("\n1 0 ", "\n4 0 "), "undo"},
      {"undo board with a mark", replaced(digits, marked), "undo"},
      {"undo beyond the moves", replaced("\n1 0 ", "\n1 7 "), "undo"},
      {"no record", good.substr(0, good.find("record\n")), "record"},
      {"a record cut short", good.substr(0, good.size() - 20), "record"},
      {"too long", tooLong, "too long"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ReadKeptGame(c.text, &why).has_value()) << c.what;
    // The reason is matched as a substring, so wording around it may change.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

// The last two arguments are today's and yesterday's dates; a record date matching either is shown
// as "today" or "yesterday", otherwise in full, as the "x" and "y" case shows.
TEST(KeptGame, DescribedInOneLine) {
  KeptGame kept = SmallGame();
  EXPECT_EQ(DescribeKeptGame(kept, "2026-12-17", "2026-12-16"),
            "Free game, level 1, red to move, 2 moves, today 14:02");
  EXPECT_EQ(DescribeKeptGame(kept, "2026-12-18", "2026-12-17"),
            "Free game, level 1, red to move, 2 moves, yesterday 14:02");
  EXPECT_EQ(DescribeKeptGame(kept, "2027-01-05", "2027-01-04"),
            "Free game, level 1, red to move, 2 moves, 2026-12-17 14:02");
  // With purple's move removed, purple is to move and the count reads "1 move"; a user level drops
  // the "game, level" words.
  kept.record.moves.pop_back();
  kept.record.gameType = RecordGameType::UserLevel;
  EXPECT_EQ(DescribeKeptGame(kept, "2026-12-17", "2026-12-16"),
            "User level 1, purple to move, 1 move, today 14:02");
  kept.record.moves.clear();
  kept.record.gameType = RecordGameType::Challenge;
  EXPECT_EQ(DescribeKeptGame(kept, "x", "y"),
            "Challenge, level 1, red to move, 0 moves, 2026-12-17 14:02");
}

TEST(RecordNames, FileNamesSortByDate) {
  // The space becomes '_' and colons '-', so names led by the date sort by time as plain text; a
  // second number is appended when given.
  EXPECT_EQ(RecordFileName("2026-12-17 14:02:33", "free", 12), "2026-12-17_14-02-33_free-12.krec");
  EXPECT_EQ(RecordFileName("2026-12-17 14:02:33", "challenge", 3, 2),
            "2026-12-17_14-02-33_challenge-3-2.krec");
}

TEST(RecordNames, TheOldestBeyondTheNewestAreRemoved) {
  const std::vector<std::string> names = {
      "2026-12-17_10-00-00_free-1.krec", "2026-01-02_10-00-00_free-1.krec", "notes.txt",
      "2026-12-17_09-00-00_user-2.krec", ".2026-01-01_hidden.krec",         "2025-05-05_x.krec"};
  // Only .krec names not starting with a dot count, four here; keeping the two newest by name
  // leaves the two oldest to remove, oldest first, and keeping none removes all four.
  EXPECT_EQ(RecordsBeyond(names, 2),
            (std::vector<std::string>{"2025-05-05_x.krec", "2026-01-02_10-00-00_free-1.krec"}));
  EXPECT_TRUE(RecordsBeyond(names, 4).empty());
  EXPECT_EQ(RecordsBeyond(names, 0).size(), 4u);
}

}  // namespace
