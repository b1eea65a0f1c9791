// The table server in this process, over 127.0.0.1: a table opened and a whole level played by
// two players' sessions and a MASTER seat the server plays; join codes the server does not hold;
// a full server; a database that cannot be read; tables brought back with their tokens.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "ClientSession.h"
#include "Computer.h"
#include "LoopbackServer.h"
#include "Rules.h"
#include "Search.h"
#include "Server.h"
#include "ServerTestSupport.h"

namespace {

using namespace net;
using namespace servertest;
using namespace std::chrono_literals;

// The server's log lines, kept for the test to read.
class LogLines {
 public:
  // Returns a callback that holds a pointer to this object, so the LogLines must outlive every
  // server it is given; each test declares its LogLines before its server, so the server is
  // destroyed first.
  server::Server::Log Log() {
    return [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    };
  }
  // Matches any substring of any line kept so far, so a test can look for a fragment such as
  // "moved aside" without the rest of the line; the lock lets it read while lines are still being
  // pushed.
  bool Has(const std::string& part) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  // Mutable so that the const Has can still take the lock.
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Every test here starts from these options and changes only the fields it needs, such as
// maxTables or computerWait.
server::ServerOptions TestOptions(const std::string& folder) {
  return LoopbackServerOptions(folder, 2);
}

// A clone carries only its target and a jump its source and target; any other kind maps to the
// default RecordMove, which these tests use for a pass.
RecordMove ToRecord(const ComputerMove& m) {
  if (m.kind == MoveClone) return {RecordMove::Kind::Clone, {}, m.target};
  if (m.kind == MoveJump) return {RecordMove::Kind::Jump, m.source, m.target};
  return {};
}

// How players who play as NORMAL would and a MASTER computer play a level to its end, worked
// out on the core's rules alone.
std::vector<RecordMove> ExpectedGame(const GameRecord& record,
                                     const std::array<int, 4>& strengths) {
  // Replays the level from its start, each seat choosing with its own entry in strengths, indexed
  // by the seat to move.
  auto play = StartRecordPlay(record);
  std::vector<RecordMove> moves;
  while (play && play->result == ResultUndecided) {
    const std::uint8_t colour = CreatureCodeOf(play->turn);
    // A seat that cannot move passes, recorded as RecordMove{}, and the loop goes on to the next
    // seat.
    const RecordMove move =
        CanMove(play->board, colour)
            ? ToRecord(ChooseMove(play->board, colour, strengths[play->turn], play->players))
            : RecordMove{};
    // A move the rules refuse ends the replay with the moves played so far, rather than looping on
    // the same position.
    if (!PlayRecordMove(*play, move)) break;
    moves.push_back(move);
  }
  return moves;
}

// A player's game: its own copy of the table from the server's messages, its seat played as
// NORMAL plays.
struct Player {
  // Drains the session's events, keeping only messages, then sends at most one move; the test
  // calls it in a polling loop for each player.
  void Handle() {
    for (auto& event : session.TakeEvents()) {
      if (!std::holds_alternative<Message>(event)) continue;
      const Message& m = std::get<Message>(event);
      if (const auto* w = std::get_if<Welcome>(&m)) seat = w->seat;
      // A State replaces the whole local copy: its moves are replayed from the start, and sentFor
      // is cleared so the seat may send again for the current position.
      if (const auto* s = std::get_if<State>(&m)) {
        const auto record = ReadRecord(s->record);
        ASSERT_TRUE(record);
        moves = record->moves;
        copy = *StartRecordPlay(*record);
        for (const auto& move : moves) ASSERT_TRUE(PlayRecordMove(copy, move));
        haveState = true;
        sentFor.reset();
      }
      if (const auto* moved = std::get_if<Moved>(&m)) {
        // Moves already in the last State (index below moves.size()) are skipped, as are any that
        // arrive before the first State; anything else must be the very next index, so a gap fails
        // the test.
        if (!haveState || moved->index < moves.size()) continue;
        ASSERT_EQ(moved->index, moves.size());
        ASSERT_TRUE(PlayRecordMove(copy, moved->move));
        moves.push_back(moved->move);
        // The server's hash is checked after every move, taken with turn 0 once the game is
        // decided and with the seat to move otherwise.
        EXPECT_EQ(BoardHash(copy.board, copy.result != ResultUndecided ? 0 : copy.turn),
                  moved->hash);
      }
    }
    // Sends only when this seat is to move in an undecided game and has a legal move; a seat that
    // cannot move sends nothing and waits for the table's pass.
    if (haveState && seat != 0 && copy.result == ResultUndecided && copy.turn == seat &&
        CanMove(copy.board, CreatureCodeOf(seat)) && sentFor != moves.size()) {
      // Remembers the index sent for, so polling does not send the same move again before the
      // server's Moved arrives; with 2 moves known it sends index 2, then stays quiet until moves
      // grows to 3 or a new State comes.
      sentFor = moves.size();
      session.SendMove(
          static_cast<std::uint32_t>(moves.size()),
          ToRecord(ChooseComputerMove(copy.board, CreatureCodeOf(seat), DifficultyNormal)));
    }
  }
  // Done once a State has arrived and the local copy shows a decided result.
  bool Done() const { return haveState && copy.result != ResultUndecided; }

  ClientSession session;
  std::uint8_t seat = 0;
  bool haveState = false;
  RecordPlay copy;
  std::vector<RecordMove> moves;
  // The move count a move was last sent for; empty when no send is pending.
  std::optional<std::size_t> sentFor;
};

// Packs a record, the four seat kinds and the opener's name with this build's protocol and game
// versions.
Open OpenOf(const GameRecord& record, std::array<SeatKind, 4> kinds, const std::string& name) {
  return Open{ProtocolVersion, GameVersion(), WriteRecord(record), kinds, name};
}

TEST(Server, TwoPlayersAndAMasterPlayALevelToItsEnd) {
  StateFolder folder;
  LogLines log;
  server::Server server(TestOptions(folder.Path()), log.Log());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;

  // Three players on a row of nine: red and purple on other machines, blue the server's MASTER.
  GameRecord level;
  level.gameType = RecordGameType::UserLevel;
  level.level = 3;
  level.players = 3;
  level.strength = DifficultyMaster;
  level.start = RowBoard("REEPEEBEE");
  // Strengths follow seat order, NORMAL for red and purple as Player::Handle plays them and MASTER
  // for blue, so the replay must pick exactly what the players and the server pick.
  const auto expected =
      ExpectedGame(level, {0, DifficultyNormal, DifficultyNormal, DifficultyMaster});
  // More than four moves makes the comparison below cover a real game rather than an opening.
  ASSERT_GT(expected.size(), 4u);

  // The opener asks for the table, learns its code and its seat's token, and goes.
  std::string code, token;
  {
    LineClient opener(server.Port());
    ASSERT_TRUE(opener.Connected());
    // The opener takes seat 1; seat 3 is Computer, so the server plays it.
    opener.Say(OpenOf(
        level, {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Computer}, "anna"));
    const auto opened = opener.Next<Opened>();
    ASSERT_TRUE(opened);
    code = opened->code;
    const auto welcome = opener.Next<Welcome>();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->seat, 1);
    token = welcome->token;
    const auto state = opener.Next<State>();
    ASSERT_TRUE(state);
    const auto record = ReadRecord(state->record);
    ASSERT_TRUE(record);
    // The name was sent as "anna" and the test expects it stored upper-cased.
    EXPECT_EQ(record->seats[1].name, "ANNA");
    EXPECT_TRUE(record->seats[3].computer);
  }
  // The table stays open after the opener's connection closes at the end of the block above.
  EXPECT_EQ(server.Tables(), 1u);

  // Back with the token on a session of its own, and a second player with the code.
  Player anna, bob;
  // Anna returns with the token from Welcome and gets seat 1 back; Bob has no token and takes the
  // free remote seat.
  anna.session.Join({Address{"127.0.0.1", server.Port()}, code, "ANNA", token, false});
  bob.session.Join({Address{"127.0.0.1", server.Port()}, code, "BOB", "", false});
  const auto giveUp = std::chrono::steady_clock::now() + 60s;
  // Polls both sessions every 5 ms until each has seen the end, giving up after 60 seconds.
  while ((!anna.Done() || !bob.Done()) && std::chrono::steady_clock::now() < giveUp) {
    anna.Handle();
    bob.Handle();
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(anna.Done() && bob.Done()) << "the level did not end";
  EXPECT_EQ(anna.seat, 1);
  EXPECT_EQ(bob.seat, 2);
  // Both copies must hold exactly the moves ExpectedGame worked out, so server, players and
  // computer chose alike at every turn.
  EXPECT_EQ(anna.moves, expected);
  EXPECT_EQ(bob.moves, expected);
  EXPECT_TRUE(log.Has(std::string("table ").append(code).append(" opened by 127.0.0.1")));
}

TEST(Server, CodesItDoesNotHoldAreRefusedAndTheFifthCloses) {
  StateFolder folder;
  LogLines log;
  server::Server server(TestOptions(folder.Path()), log.Log());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  LineClient guesser(server.Port());
  // Five wrong codes on one connection: each is refused, and after the fifth the server closes the
  // connection and logs the count.
  for (int guess = 1; guess <= 5; ++guess) {
    guesser.Say(HelloFor("ABCD2345", "EVE"));
    const auto refused = guesser.Next<Refused>();
    ASSERT_TRUE(refused) << "guess " << guess;
    EXPECT_EQ(refused->reason, Refusal::WrongCode);
    EXPECT_EQ(refused->text, "WRONG JOIN CODE");
  }
  EXPECT_TRUE(guesser.ClosedByServer());
  EXPECT_TRUE(log.Has("5 wrong join codes"));

  // Another game's version is told the server's.
  LineClient older(server.Port());
  // The same join with the game version set to "0.9"; the refusal's text must name this build's
  // version through VersionRefusalText.
  Hello hello = HelloFor("ABCD2345", "OLD");
  hello.game = "0.9";
  older.Say(hello);
  const auto refused = older.Next<Refused>();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->reason, Refusal::VersionDiffers);
  EXPECT_EQ(refused->text, VersionRefusalText(GameVersion()));
  // And so is one that asks for a table.
  LineClient olderOpener(server.Port());
  olderOpener.Say(Open{ProtocolVersion,
                       "0.9",
                       WriteRecord(RowLevel()),
                       {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local},
                       "OLD"});
  // An Open with the other version is refused the same way and opens no table, so the count stays
  // 0.
  const auto notOpened = olderOpener.Next<Refused>();
  ASSERT_TRUE(notOpened);
  EXPECT_EQ(notOpened->reason, Refusal::VersionDiffers);
  EXPECT_EQ(server.Tables(), 0u);
}

// Each case starts a fresh server, lets one table open, then tries a second Open that must be
// refused with the case's reason, closed, and leave the count at 1.
TEST(Server, OpensOnlyWhatItMayAndCanPlay) {
  GameRecord row = RowLevel();
  const std::array<SeatKind, 4> twoRemote{SeatKind::Local, SeatKind::Remote, SeatKind::Remote,
                                          SeatKind::Local};
  const struct {
    const char* what;
    std::size_t maxTables;
    std::size_t perAddress;
    std::string record;
    std::array<SeatKind, 4> kinds;
    Refusal reason;
    const char* text;  // nullptr: any
  } cases[] = {
      {"the server holds all it may", 1, 5, WriteRecord(row), twoRemote, Refusal::ServerFull,
       "THE SERVER IS FULL"},
      {"this address holds all it may", 5, 1, WriteRecord(row), twoRemote, Refusal::RateLimited,
       "TOO MANY TABLES FROM ONE ADDRESS"},
      {"a seat of the server's own",
       5,
       5,
       WriteRecord(row),
       {SeatKind::Local, SeatKind::Local, SeatKind::Remote, SeatKind::Local},
       Refusal::Malformed,
       nullptr},
      {"no seat for the opener",
       5,
       5,
       WriteRecord(row),
       {SeatKind::Local, SeatKind::Computer, SeatKind::Computer, SeatKind::Local},
       Refusal::Malformed,
       nullptr},
      {"no record", 5, 5, "not a record", twoRemote, Refusal::Malformed, nullptr},
  };
  // With maxTables 1 the first table fills the server; with perAddress 1 it fills the address, as
  // both clients connect from 127.0.0.1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StateFolder folder;
    LogLines log;
    auto options = TestOptions(folder.Path());
    options.maxTables = c.maxTables;
    options.tablesPerAddress = c.perAddress;
    server::Server server(options, log.Log());
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    // The first Open succeeds in every case, since each allows at least one table and gives two
    // remote seats.
    LineClient first(server.Port());
    first.Say(OpenOf(row, twoRemote, "ANNA"));
    ASSERT_TRUE(first.Next<Opened>());
    LineClient second(server.Port());
    second.Say(Open{ProtocolVersion, GameVersion(), c.record, c.kinds, "BOB"});
    const auto refused = second.Next<Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, c.reason);
    if (c.text != nullptr) {
      EXPECT_EQ(refused->text, c.text);
    }
    EXPECT_TRUE(second.ClosedByServer());
    EXPECT_EQ(server.Tables(), 1u);
  }
}

// Writes 200 copies of a text line where the database is expected; the server must still start,
// with no tables.
TEST(Server, ADamagedDatabaseIsMovedAsideAndTheServerStartsEmpty) {
  StateFolder folder;
  const std::string damaged = "these bytes were never a database\n";
  {
    std::ofstream out(folder.Path() + "/tables.db", std::ios::binary);
    for (int i = 0; i < 200; ++i) out << damaged;
  }
  LogLines log;
  server::Server server(TestOptions(folder.Path()), log.Log());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  EXPECT_EQ(server.Tables(), 0u);
  EXPECT_TRUE(log.Has("moved aside"));
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    // rfind from position 0 is a prefix test: only names beginning "tables.db.damaged-" are
    // counted.
    if (name.rfind("tables.db.damaged-", 0) != 0) continue;
    ++aside;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string first;
    std::getline(in, first);
    // getline drops the newline, so it is added back before comparing with the written line.
    EXPECT_EQ(first + "\n", damaged);
  }
  EXPECT_EQ(aside, 1);
  // The new database takes tables, readable by its owner alone.
  LineClient opener(server.Port());
  opener.Say(OpenOf(
      RowLevel(), {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local}, "ANNA"));
  EXPECT_TRUE(opener.Next<Opened>());
  // Masked with perms::all to the nine permission bits, the new file must be exactly owner read
  // and write.
  const auto mode = std::filesystem::status(folder.Path() + "/tables.db").permissions();
  EXPECT_EQ(mode & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A clean Stop this time, then a new server on the same folder.
TEST(Server, TablesComeBackAtTheirLastMoveAndPlayersRejoinWithTheirTokens) {
  StateFolder folder;
  std::string code, annaToken, bobToken;
  {
    LogLines log;
    server::Server server(TestOptions(folder.Path()), log.Log());
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    LineClient anna(server.Port());
    anna.Say(OpenOf(RowLevel(),
                    {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local},
                    "ANNA"));
    code = anna.Next<Opened>()->code;
    annaToken = anna.Next<Welcome>()->token;
    ASSERT_TRUE(anna.Next<State>());
    LineClient bob(server.Port());
    bob.Say(HelloFor(code, "BOB"));
    bobToken = bob.Next<Welcome>()->token;
    ASSERT_TRUE(bob.Next<State>());
    anna.Say(MoveRequest{0, Clone(4, 5)});
    ASSERT_EQ(anna.Next<Moved>()->index, 0u);
    ASSERT_EQ(anna.Next<Moved>()->index, 1u);  // purple cannot move: the table passes
    server.Stop();
  }
  LogLines log;
  server::Server server(TestOptions(folder.Path()), log.Log());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  // The table read back is counted before any client connects.
  EXPECT_EQ(server.Tables(), 1u);
  LineClient bob(server.Port());
  // Bob's token gives back seat 2 on the new server.
  bob.Say(HelloFor(code, "BOB", bobToken));
  const auto welcome = bob.Next<Welcome>();
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->seat, 2);
  const auto state = bob.Next<State>();
  ASSERT_TRUE(state);
  const auto record = ReadRecord(state->record);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->moves, (std::vector<RecordMove>{Clone(4, 5), RecordMove{}}));
  EXPECT_EQ(state->seats[1].away, true);  // until its player rejoins
  LineClient anna(server.Port());
  anna.Say(HelloFor(code, "ANNA", annaToken));
  EXPECT_EQ(anna.Next<Welcome>()->seat, 1);
  ASSERT_TRUE(anna.Next<State>());
  // Index 2 follows the clone and the pass read back.
  anna.Say(MoveRequest{2, Jump(4, 5, 2, 5)});
  EXPECT_EQ(anna.Next<Moved>()->move, Jump(4, 5, 2, 5));
}

// Waits (a poll, not a measure) until `done` or 20 s have passed; says whether it came.
template <typename Done>
bool Eventually(Done done) {
  // steady_clock, so a change of wall time cannot shorten or lengthen the wait.
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(Server, AComputerPlaysTheSeatOfAPlayerWhoDoesNotComeBack) {
  StateFolder folder;
  LogLines log;
  auto options = TestOptions(folder.Path());
  // Lowered so that the wait for red's absent player ends within the test.
  options.computerWait = 100;
  server::Server server(options, log.Log());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  std::string code;
  {
    LineClient anna(server.Port());
    anna.Say(OpenOf(RowLevel(),
                    {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local},
                    "ANNA"));
    // Anna's connection closes at the end of the block, leaving red, the seat to move, with nobody
    // at it.
    code = anna.Next<Opened>()->code;
  }
  // Red's player has gone; purple watches the table wait, then a NORMAL computer plays red's turn.
  LineClient bob(server.Port());
  bob.Say(HelloFor(code, "BOB"));
  EXPECT_EQ(bob.Next<Welcome>()->seat, 2);
  ASSERT_TRUE(bob.Next<State>());
  // The first Moved, index 0, is red's move made by the server, expected to match what a NORMAL
  // computer picks from the level's start.
  const auto moved = bob.Next<Moved>();
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->index, 0u);
  EXPECT_EQ(moved->move, ToRecord(ChooseComputerMove(RowLevel().start, CellRed, DifficultyNormal)));
  EXPECT_TRUE(log.Has("a computer plays the seat until its player comes back"));
}

TEST(Server, ATableNobodyIsAtIsClosedAndNotBroughtBack) {
  StateFolder folder;
  auto options = TestOptions(folder.Path());
  // Lowered so the empty table is closed within Eventually's 20 seconds.
  options.idleClose = 300;
  {
    LogLines log;
    server::Server server(options, log.Log());
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    {
      LineClient anna(server.Port());
      anna.Say(OpenOf(RowLevel(),
                      {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local},
                      "ANNA"));
      ASSERT_TRUE(anna.Next<Opened>());
    }
    EXPECT_TRUE(Eventually([&] { return server.Tables() == 0; }));
    EXPECT_TRUE(log.Has("closed, nobody connected"));
  }
  LogLines log;
  server::Server server(options, log.Log());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  // The closed table is not read back on restart.
  EXPECT_EQ(server.Tables(), 0u);
}

TEST(Server, AReaderThatStallsIsClosedAndItsTableGoesOn) {
  StateFolder folder;
  LogLines log;
  auto options = TestOptions(folder.Path());
  // The send queue cap is 64 KiB, far below what Bob's unread replies add up to.
  options.sendQueueBytes = 64 * 1024;
  options.messagesPer10s = 1000000;  // the reader floods the table; closed here for its reading
  server::Server server(options, log.Log());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  LineClient anna(server.Port());
  anna.Say(OpenOf(RowLevel(),
                  {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local}, "ANNA"));
  const std::string code = anna.Next<Opened>()->code;
  ASSERT_TRUE(anna.Next<Welcome>());
  ASSERT_TRUE(anna.Next<State>());
  // Purple asks for the whole table over and over and reads none of it: megabytes of states
  // that the kernel's buffers cannot hold.
  LineClient bob(server.Port(), 4096);
  // Bob joins, then sends requests without reading a single reply.
  bob.Say(HelloFor(code, "BOB"));
  std::string asks;
  for (int i = 0; i < 1000; ++i) asks += Encode(StateRequest{});
  // Sends batches of 1000 StateRequests, at most 20, stopping once the server has logged the slow
  // reader.
  for (int i = 0; i < 20 && !log.Has("reads too slowly"); ++i) bob.SayRaw(asks);
  EXPECT_TRUE(Eventually([&] { return log.Has("reads too slowly"); }));
  // Red plays on, told of its move at once.
  anna.Say(MoveRequest{0, Clone(4, 5)});
  // Anna still gets her Moved, so closing Bob did not hold up the table.
  const auto moved = anna.Next<Moved>();
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->move, Clone(4, 5));
}

}  // namespace
