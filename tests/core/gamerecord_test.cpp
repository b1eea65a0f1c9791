// The game record: its text written and read back, the reader's checks, the moves replayed by
// the rules.
#include "GameRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixtures.h"
#include "Computer.h"
#include "Match.h"
#include "Search.h"
#include "UnitNiveaux.h"

namespace {

using Kind = RecordMove::Kind;

RecordMove Clone(int col, int row) {
  return {Kind::Clone, {}, Cell(col, row)};
}
RecordMove Jump(int sc, int sr, int tc, int tr) {
  return {Kind::Jump, Cell(sc, sr), Cell(tc, tr)};
}
RecordMove Pass() {
  return {};
}

// Row 5 only, columns 1..6 (TrapRowBoard): R E P E R P, every other cell a hole. On one row a
// cell has two neighbours (left, right) and two jump targets (two to the left, two to the right),
// so every line of play below is worked out by hand.
//   1. d5     red clones to 4, takes 3:              R E R R R P
//   2. --     purple at 6 has no empty cell in reach: passes
//   3. d5-b5  red jumps 4 -> 2:                      R R R E R P
//   4. f5-d5  purple jumps 6 -> 4, takes 3 and 5:    R R P P P E
//   5. --     red at 1 and 2 reaches nothing empty:  passes
//   6. f5     purple clones to 6, the row is full:   R R P P P P, purple wins 4 to 2
const std::vector<RecordMove> kRowGame = {Clone(4, 5),      Pass(), Jump(4, 5, 2, 5),
                                          Jump(6, 5, 4, 5), Pass(), Clone(6, 5)};

// The same game as a person writes it (docs/RECORDS.md), not produced by the writer.
constexpr const char* kRowGameText = R"([Format "1"]
[Date "2026-12-17 14:02"]
[Game "user"]
[Level "7"]
[Players "2"]
[Strength "EXPERT"]
[Red "ANNA" human]
[Purple "CPU" computer]
[Result "purple wins"]
[Start "0000000000000000000000000000000000000000213123000000000000000000000000000000000000000000000000000000"]

1. d5 2. -- 3. d5-b5 4. f5-d5 5. -- 6. f5
)";

GameRecord RowGame() {
  GameRecord r;
  r.date = "2026-12-17 14:02";
  r.gameType = RecordGameType::UserLevel;
  r.level = 7;
  r.players = 2;
  r.strength = DifficultyExpert;
  r.seats[1] = {false, "ANNA"};
  r.seats[2] = {true, "CPU"};
  r.result = ResultPurpleWins;
  r.start = TrapRowBoard();
  r.moves = kRowGame;
  return r;
}

// Row 5 of a board as R, P, B, E (empty) and '.' (hole), columns 1..6.
std::string Row5(const Board& b) {
  std::string s;
  for (int c = 1; c <= 6; ++c) {
    const std::uint8_t code = b[c][5];
    s += code == CellRed      ? 'R'
         : code == CellPurple ? 'P'
         : code == CellBlue   ? 'B'
         : code == CellEmpty  ? 'E'
                              : '.';
  }
  return s;
}

TEST(GameRecord, RowGameReplaysAsWorkedOut) {
  const auto replay = ReplayRecord(RowGame());
  ASSERT_TRUE(replay.has_value());
  const std::vector<std::string> rows = {"REPERP", "RERRRP", "RERRRP", "RRRERP",
                                         "RRPPPE", "RRPPPE", "RRPPPP"};
  ASSERT_EQ(replay->positions.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Row5(replay->positions[i]), rows[i]);
  EXPECT_EQ(replay->turnAfter, (std::vector<std::uint8_t>{1, 2, 1, 2, 1, 2, 1}));
}

TEST(GameRecord, RowGamePlayedOneMoveAtATime) {
  // The same game as a table plays it: each move checked where it stands, a move that is not
  // legal refused with nothing changed.
  GameRecord record = RowGame();
  record.moves.clear();
  record.result = ResultUndecided;
  auto play = StartRecordPlay(record);
  ASSERT_TRUE(play.has_value());
  EXPECT_EQ(play->turn, 1);
  EXPECT_EQ(play->slotCount, 6);
  const std::vector<std::string> rows = {"RERRRP", "RERRRP", "RRRERP",
                                         "RRPPPE", "RRPPPE", "RRPPPP"};
  const std::vector<std::uint8_t> turns = {2, 1, 2, 1, 2, 1};
  // Before each move: f5 is taken; purple has no creature next to b5; red and purple can move
  // and may not pass; c5 is taken; a5 is red's.
  const std::vector<RecordMove> refused = {Clone(6, 5), Clone(2, 5), Pass(),
                                           Pass(),      Clone(3, 5), Jump(1, 5, 3, 5)};
  for (std::size_t i = 0; i < kRowGame.size(); ++i) {
    const RecordPlay before = *play;
    std::string why;
    EXPECT_FALSE(PlayRecordMove(*play, refused[i], &why)) << i;
    EXPECT_FALSE(why.empty()) << i;
    EXPECT_EQ(play->board, before.board) << i;
    EXPECT_EQ(play->turn, before.turn) << i;
    ASSERT_TRUE(PlayRecordMove(*play, kRowGame[i], &why)) << i << why;
    EXPECT_EQ(Row5(play->board), rows[i]) << i;
    EXPECT_EQ(play->turn, turns[i]) << i;
    EXPECT_EQ(play->result, i + 1 < kRowGame.size() ? ResultUndecided : ResultPurpleWins) << i;
  }
  EXPECT_FALSE(PlayRecordMove(*play, Pass()));  // after the end of the level
}

TEST(GameRecord, MoveTexts) {
  const struct {
    const char* text;
    std::optional<RecordMove> move;
  } cases[] = {
      {"d5", Clone(4, 5)},   {"j10", Clone(10, 10)}, {"f5-d5", Jump(6, 5, 4, 5)},
      {"--", Pass()},        {"", std::nullopt},     {"k1", std::nullopt},
      {"a0", std::nullopt},  {"a11", std::nullopt},  {"D5", std::nullopt},
      {"d5-", std::nullopt}, {"-d5", std::nullopt},  {"d5-f5-h5", std::nullopt},
      {"d05", std::nullopt}, {"-", std::nullopt},    {"d5 ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseRecordMove(c.text), c.move) << c.text;
    if (c.move) {
      EXPECT_EQ(RecordMoveText(*c.move), c.text);
    }
  }
}

TEST(GameRecord, HandWrittenTextReadsAsItsRecord) {
  std::string error;
  const auto read = ReadRecord(kRowGameText, &error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_EQ(*read, RowGame());
}

// The example of docs/RECORDS.md: a free game of built-in level 1, two players, unfinished.
// Level 1 has red at e9, purple at a5 and blue at f4 (left out with two players).
//   1. e8     red clones up from e9
//   2. b5     purple clones right from a5
//   3. e9-e7  red jumps two up
//   4. a5-c4  purple jumps to the cell two right and one up
//   5. d8     red clones left from e8
constexpr const char* kDocumentedExample = R"([Format "1"]
[Date "2026-12-17 14:02"]
[Game "free"]
[Level "1"]
[Players "2"]
[Strength "NORMAL"]
[Red "PLAYER1" human]
[Purple "PLAYER2" computer]
[Result "unfinished"]
[Start "0000000000000100000000111000000111160000311111100001111111000011111000000111000000002000000000000000"]

1. e8 2. b5 3. e9-e7 4. a5-c4 5. d8
)";

TEST(GameRecord, DocumentedExampleReadsAsWorkedOut) {
  std::string error;
  const auto read = ReadRecord(kDocumentedExample, &error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_EQ(read->date, "2026-12-17 14:02");
  EXPECT_EQ(read->gameType, RecordGameType::Free);
  EXPECT_EQ(read->level, 1);
  EXPECT_EQ(read->run, "");
  EXPECT_EQ(read->players, 2);
  EXPECT_EQ(read->strength, DifficultyNormal);
  EXPECT_EQ(read->seats[1], (RecordSeat{false, "PLAYER1"}));
  EXPECT_EQ(read->seats[2], (RecordSeat{true, "PLAYER2"}));
  EXPECT_EQ(read->seats[3], RecordSeat{});
  EXPECT_EQ(read->result, ResultUndecided);
  EXPECT_EQ(read->start, BuiltInLevel(1));
  EXPECT_EQ(read->moves, (std::vector<RecordMove>{Clone(5, 8), Clone(2, 5), Jump(5, 9, 5, 7),
                                                  Jump(1, 5, 3, 4), Clone(4, 8)}));
  const auto replay = ReplayRecord(*read);
  ASSERT_TRUE(replay.has_value());
  const Board& end = replay->positions.back();
  EXPECT_EQ(end[5][8], CellRed);
  EXPECT_EQ(end[5][7], CellRed);
  EXPECT_EQ(end[4][8], CellRed);
  EXPECT_EQ(end[5][9], CellEmpty);
  EXPECT_EQ(end[2][5], CellPurple);
  EXPECT_EQ(end[3][4], CellPurple);
  EXPECT_EQ(end[1][5], CellEmpty);
  EXPECT_EQ(end[6][4], CellEmpty);  // blue's slot, empty with two players
  EXPECT_EQ(replay->turnAfter.back(), 2);
}

// A level played by computers of the given strengths ([1..players]), every move and pass
// recorded, on the rules as PlayMatch plays them; the final board beside the record.
struct PlayedGame {
  GameRecord record;
  Board end{};
};

PlayedGame PlayAndRecord(RecordGameType type, int level, std::uint8_t players,
                         std::array<int, 4> strengths, int moveLimit) {
  PlayedGame g;
  GameRecord& r = g.record;
  r.gameType = type;
  r.level = level;
  r.players = players;
  r.strength = static_cast<std::uint8_t>(strengths[2]);
  if (type == RecordGameType::Challenge) r.run = "RUN 2026-12-17 14:02:07";
  for (int p = 1; p <= players; ++p) r.seats[p] = {true, "CPU " + std::to_string(p)};
  r.start = BuiltInLevel(level);
  Board board = StartBoard(r.start, players);
  const int slots = CountSlots(r.start);
  std::uint8_t turn = 1;
  for (int made = 0;;) {
    const CreatureCounts n = CountCreatures(board);
    const LevelDecision d =
        DecideLevel(ResultUndecided, n[1], n[2], n[3], slots, NoPlayerCanMove(board, players));
    if (d.result != ResultUndecided) {
      r.result = d.result;
      break;
    }
    if (made == moveLimit) break;
    turn = SkipPlayersWithoutCreatures(turn, n, players);
    const std::uint8_t colour = CreatureCodeOf(turn);
    if (!CanMove(board, colour)) {
      r.moves.push_back(Pass());
    } else {
      const ComputerMove m = ChooseComputerMove(board, colour, strengths[turn]);
      PlayMove(board, m, colour);
      ++made;
      r.moves.push_back(m.kind == MoveJump
                            ? Jump(m.source.col, m.source.row, m.target.col, m.target.row)
                            : Clone(m.target.col, m.target.row));
    }
    turn = NextTurn(turn, players);
  }
  g.end = board;
  return g;
}

struct RoundTripCase {
  const char* name;
  GameRecord record;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  cases.push_back({"user_level_with_passes", RowGame()});
  GameRecord free = PlayAndRecord(RecordGameType::Free, 1, 2, {0, 3, 2, 0}, 6).record;
  free.date = "2027-01-02 03:04";
  free.seats[1] = {false, "PLAYER1"};
  cases.push_back({"free_two_players_unfinished", free});
  GameRecord challenge = PlayAndRecord(RecordGameType::Challenge, 3, 3, {0, 2, 3, 1}, 12).record;
  challenge.seats[1] = {false, "A B 7"};
  challenge.strength = DifficultyMaster;
  cases.push_back({"challenge_three_players_unfinished", challenge});
  GameRecord finished = PlayAndRecord(RecordGameType::Free, 50, 3, {0, 3, 3, 3}, 2000).record;
  finished.date = "";
  finished.seats[2].name = "";
  cases.push_back({"free_three_players_finished", finished});
  GameRecord empty = RowGame();
  empty.moves.clear();
  empty.result = ResultUndecided;
  empty.seats[1].name = "1234567";
  cases.push_back({"no_moves_yet", empty});
  return cases;
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, WrittenRecordReadsBackEqual) {
  const GameRecord& r = GetParam().record;
  const std::string text = WriteRecord(r);
  std::string error;
  const auto read = ReadRecord(text, &error);
  ASSERT_TRUE(read.has_value()) << error << "\n" << text;
  EXPECT_EQ(*read, r) << text;
}

INSTANTIATE_TEST_SUITE_P(Records, RoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const testing::TestParamInfo<RoundTripCase>& i) {
                           return i.param.name;
                         });

TEST(GameRecord, TheFinishedCasesReallyFinishAndPass) {
  // The round-trip table must hold what it claims: a decided three-player game, passes.
  const auto cases = RoundTripCases();
  EXPECT_EQ(cases[3].record.players, 3);
  EXPECT_NE(cases[3].record.result, ResultUndecided);
  EXPECT_EQ(cases[0].record.moves[1], Pass());
}

TEST(GameRecord, WriterKeepsNamesRunAndDateReadable) {
  GameRecord r = RowGame();
  r.gameType = RecordGameType::UserLevel;
  r.seats[1].name = "jo\"e-longer";
  r.seats[2].name = "Cpu";
  r.date = "yesterday";
  const auto read = ReadRecord(WriteRecord(r));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->seats[1].name, "JO E LO");
  EXPECT_EQ(read->seats[2].name, "CPU");
  EXPECT_EQ(read->date, "");

  GameRecord c = PlayAndRecord(RecordGameType::Challenge, 2, 3, {0, 1, 1, 1}, 2).record;
  c.run = "a\"b\\c";
  const auto challenge = ReadRecord(WriteRecord(c));
  ASSERT_TRUE(challenge.has_value());
  EXPECT_EQ(challenge->run, "a_b_c");
}

TEST(GameRecord, LongestRecordFitsItsLimit) {
  // The longest text of each field: seven-letter names, a 40-character run, the widest moves.
  GameRecord r;
  r.gameType = RecordGameType::Challenge;
  r.run = std::string(40, 'R');
  r.level = 50;
  r.players = 3;
  r.date = "2026-12-17 14:02";
  for (int p = 1; p <= 3; ++p) r.seats[p] = {true, "ABCDEFG"};
  r.result = ResultThreeWayTie;
  r.moves.assign(RecordMaxMoves, Jump(10, 10, 10, 8));
  EXPECT_LE(WriteRecord(r).size(), RecordMaxBytes);
}

TEST(GameRecord, EveryBuiltInLevelPlayedByComputersReplaysToItsEnd) {
  for (int level = 1; level <= BuiltInLevelCount; ++level) {
    for (const std::uint8_t players : {2, 3}) {
      const std::array<int, 4> strengths = {0, 3, 2, 1};
      const PlayedGame g = PlayAndRecord(RecordGameType::Free, level, players, strengths, 2000);
      // PlayMatch with the same players reaches the same counts: the recorder plays the rules.
      std::array<MoveChooser, 4> choosers;
      for (int p = 1; p <= players; ++p) {
        choosers[p] = [s = strengths[p]](const Board& b, std::uint8_t colour, std::uint8_t) {
          return ChooseComputerMove(b, colour, s);
        };
      }
      const MatchOutcome match = PlayMatch(BuiltInLevel(level), players, choosers);
      ASSERT_EQ(CountCreatures(g.end), match.counts) << "level " << level;

      std::string error;
      const auto read = ReadRecord(WriteRecord(g.record), &error);
      ASSERT_TRUE(read.has_value()) << "level " << level << ": " << error;
      const auto replay = ReplayRecord(*read);
      ASSERT_TRUE(replay.has_value()) << "level " << level;
      EXPECT_EQ(replay->positions.back(), g.end) << "level " << level << ", " << int(players);
      EXPECT_EQ(replay->positions.size(), g.record.moves.size() + 1);
    }
  }
}

// --- damaged records ---

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct DamageCase {
  const char* name;
  std::string text;
  const char* reason;  // a part of the reason given
};

std::vector<DamageCase> DamageCases() {
  const std::string t = kRowGameText;
  const std::string start100(100, '0');
  return {
      {"newer_format", Replace(t, "[Format \"1\"]", "[Format \"2\"]"),
       "format 2, newer than this game reads (1)"},
      {"newer_format_changes_everything", "[Format \"3\"]\n{ whatever a later version writes }\n",
       "format 3, newer"},
      {"format_not_first", Replace(t, "[Format \"1\"]\n", ""), "begins with its [Format]"},
      {"format_zero", Replace(t, "[Format \"1\"]", "[Format \"0\"]"), "not a version"},
      {"oversized", t + std::string(RecordMaxBytes, ' '), "longer than 65536 bytes"},
      {"duplicate_tag", Replace(t, "[Players \"2\"]", "[Players \"2\"]\n[Players \"2\"]"),
       "[Players] appears twice"},
      {"missing_tag", Replace(t, "[Strength \"EXPERT\"]\n", ""), "[Strength] is missing"},
      {"truncated_tag", t.substr(0, t.find("0000000000000000000000000000000000000000213")),
       "line 10: the tag is not closed with ']'"},
      {"value_without_its_closing_quote", Replace(t, "\"2\"]", "\"2]"), "no closing quote"},
      {"truncated_move", Replace(t, "6. f5\n", "6. f"), "move 6 \"f\""},
      {"start_of_99_digits", Replace(t, "\"0000000000", "\"000000000"), "100 cell digits"},
      {"start_with_a_mark", Replace(t, "2131230000", "2131240000"), "100 cell digits"},
      // Red cloning to b5 instead leaves purple a move (d5), so its pass is refused.
      {"pass_after_another_move", Replace(t, "1. d5", "1. b5"),
       "move 2 passes, but purple can move"},
      {"clone_out_of_reach", Replace(t, "6. f5", "6. a1"), "move 6 a1: purple cannot clone"},
      {"pass_by_a_player_who_can_move", Replace(t, "1. d5", "1. --"),
       "move 1 passes, but red can move"},
      {"jump_of_one_step", Replace(t, "3. d5-b5", "3. c5-b5"), "move 3 c5-b5: red cannot jump"},
      {"jump_from_an_enemy", Replace(t, "4. f5-d5", "4. b5-d5"), "purple cannot jump"},
      {"move_after_the_end", Replace(t, "6. f5", "6. f5 7. --"), "move 7 comes after the end"},
      {"misnumbered", Replace(t, "3. d5-b5", "4. d5-b5"), "move 3 is numbered 4"},
      {"no_number", Replace(t, "3. d5-b5", "d5-b5"), "move 3 does not begin"},
      {"row_eleven", Replace(t, "6. f5", "6. f11"), "move 6 \"f11\""},
      {"column_k", Replace(t, "6. f5", "6. k5"), "move 6 \"k5\""},
      {"result_not_reached", Replace(t, "purple wins", "red wins"),
       "the result is \"red wins\" but the moves end in \"purple wins\""},
      {"result_before_the_end", Replace(t, " 6. f5", ""), "but the moves end in \"unfinished\""},
      {"unknown_result", Replace(t, "purple wins", "purple won"), "result \"purple won\""},
      {"quote_in_a_name", Replace(t, "\"ANNA\"", "\"AN\"NA\""), "after the value of [Red]"},
      {"small_letters_in_a_name", Replace(t, "ANNA", "Anna"), "name of red \"Anna\""},
      {"name_of_eight", Replace(t, "ANNA", "ANNABELL"), "up to 7"},
      {"seat_without_kind", Replace(t, "\"ANNA\" human", "\"ANNA\""), "red is not human"},
      {"seat_of_an_unknown_kind", Replace(t, "\"CPU\" computer", "\"CPU\" robot"),
       "purple is not human"},
      {"kind_on_another_tag", Replace(t, "[Level \"7\"]", "[Level \"7\" human]"),
       "[Level] takes a value only"},
      {"blue_in_a_two_player_game", Replace(t, "[Result", "[Blue \"X\" computer]\n[Result"),
       "2 players has no [Blue]"},
      {"three_players_without_blue", Replace(t, "[Players \"2\"]", "[Players \"3\"]"),
       "needs the [Blue] tag"},
      {"four_players", Replace(t, "[Players \"2\"]", "[Players \"4\"]"), "not 2 or 3"},
      {"level_51", Replace(t, "[Level \"7\"]", "[Level \"51\"]"), "not 1 to 50"},
      {"level_with_a_leading_zero", Replace(t, "[Level \"7\"]", "[Level \"07\"]"), "not 1 to 50"},
      {"unknown_game", Replace(t, "\"user\"", "\"online\""), "game \"online\""},
      {"unknown_strength", Replace(t, "EXPERT", "expert"), "strength \"expert\""},
      {"bad_date", Replace(t, "2026-12-17 14:02", "2026-13-17 14:02"), "date"},
      {"run_outside_a_challenge", Replace(t, "[Result", "[Run \"R1\"]\n[Result"),
       "only a challenge"},
      {"challenge_without_run", Replace(t, "\"user\"", "\"challenge\""), "needs its [Run]"},
      {"free_game_not_on_its_level", Replace(t, "\"user\"", "\"free\""),
       "not that of built-in level 7"},
      {"tag_after_the_moves", t + "[Event \"late\"]\n", "a tag after the moves"},
      {"tag_without_quotes", Replace(t, "[Level \"7\"]", "[Level 7]"), "needs one space"},
      {"backslash_in_a_value", Replace(t, "[Level \"7\"]", "[Note \"a\\b\"]\n[Level \"7\"]"),
       "backslash"},
      {"empty", "", "begins with its [Format]"},
      {"binary", std::string("\0\xff[\n\x01", 5), "begins with its [Format]"},
  };
}

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class Damaged : public testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsRefusedWithItsReason) {
  const DamageCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(ReadRecord(c.text, &error).has_value()) << c.text;
  EXPECT_NE(error.find(c.reason), std::string::npos) << "reason: " << error;
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Records, Damaged, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& i) { return i.param.name; });

TEST(GameRecord, ToleratesWhatDoesNotChangeTheRecord) {
  const std::string t = kRowGameText;
  const std::vector<std::string> variants = {
      Replace(t, "[Level \"7\"]", "[Level \"7\"]\n[Event \"Club night\"]"),   // an unknown tag
      ReplaceAll(t, "\n", "\r\n"),                                            // CRLF line ends
      Replace(t, "1. d5 2. -- 3. d5-b5", "1.d5\n2. --\n\n3.  d5-b5  "),       // spacing
      Replace(t, "[Result \"purple wins\"]", "[Result \"purple wins\"]   "),  // trailing spaces
  };
  for (const std::string& v : variants) {
    std::string error;
    const auto read = ReadRecord(v, &error);
    ASSERT_TRUE(read.has_value()) << error << "\n" << v;
    EXPECT_EQ(*read, RowGame());
  }
}

TEST(GameRecord, EveryCutOfARecordIsRefusedOrAnEarlierPartOfIt) {
  // A record cut short anywhere (a write torn by a crash) never reads as another game: it is
  // refused, or it reads as the same game with its first moves only.
  GameRecord unfinished = RowGame();
  unfinished.result = ResultUndecided;
  const std::string text = WriteRecord(unfinished);
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    const auto read = ReadRecord(std::string_view(text).substr(0, cut));
    if (!read) continue;
    GameRecord expected = unfinished;
    expected.moves.resize(read->moves.size());
    EXPECT_EQ(*read, expected) << "cut at " << cut;
  }
}

}  // namespace
