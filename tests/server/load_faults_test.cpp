// kraklin-server as a program under a small load and its faults: tables played at once on threads
// of their own, a reader that stalls, connections that send garbage, and the server killed with
// SIGKILL while tables stand at different moves. The row level's play is worked out by hand in
// ServerTestSupport.h: d5, --, d5-b5, f5-d5, --, f5, purple wins.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "LongRecord.h"
#include "Rules.h"
#include "ServerTestSupport.h"

namespace {

using namespace net;
using namespace servertest;

// The row level's moves and, after each, the row and the player to move (0: over).
struct Step {
  RecordMove move;
  const char* row;
  std::uint8_t turn;
};
const Step RowPlay[] = {
    {Clone(4, 5), "RERRRP", 2},      {RecordMove{}, "RERRRP", 1}, {Jump(4, 5, 2, 5), "RRRERP", 2},
    {Jump(6, 5, 4, 5), "RRPPPE", 1}, {RecordMove{}, "RRPPPE", 2}, {Clone(6, 5), "RRPPPP", 0},
};
// The moves a player sends (the passes are the table's): red at 0 and 2, purple at 3 and 5.
constexpr std::uint32_t Sent[] = {0, 2, 3, 5};

std::vector<RecordMove> FirstMoves(std::size_t n) {
  std::vector<RecordMove> moves;
  for (std::size_t i = 0; i < n; ++i) moves.push_back(RowPlay[i].move);
  return moves;
}

Open OpenRow(const std::string& name) {
  return Open{ProtocolVersion,
              GameVersion(),
              WriteRecord(RowLevel()),
              {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local},
              name};
}

// Every connection of a test comes from 127.0.0.1: more than the 10 a 10 s one address may make
// by default.
std::vector<std::string> Args(const std::string& folder) {
  return {"--address",
          "127.0.0.1",
          "--port",
          "0",
          "--state",
          folder + "/state",
          "--connections-per-address",
          "1000"};
}

// A table of the row level with ANNA (red, the opener) and BOB (purple) seated.
struct RowTable {
  std::string code;
  std::string tokens[3];
  std::unique_ptr<LineClient> players[3];  // [1] red, [2] purple

  explicit RowTable(std::uint16_t port) {
    players[1] = std::make_unique<LineClient>(port);
    players[1]->Say(OpenRow("ANNA"));
    if (const auto opened = players[1]->Next<Opened>()) code = opened->code;
    if (const auto welcome = players[1]->Next<Welcome>()) tokens[1] = welcome->token;
    players[1]->Next<State>();
    players[2] = std::make_unique<LineClient>(port);
    players[2]->Say(HelloFor(code, "BOB"));
    if (const auto welcome = players[2]->Next<Welcome>()) tokens[2] = welcome->token;
    players[2]->Next<State>();
  }

  // Moves `from` up to `to` (the passes included) played, each answered to both players as the
  // hand-worked row says: the move, the board and the player to move after it.
  void Play(std::uint32_t from, std::uint32_t to) {
    for (const std::uint32_t index : Sent) {
      if (index < from || index >= to) continue;
      const std::uint8_t seat = index < 3 ? 1 : 2;
      players[seat]->Say(MoveRequest{index, RowPlay[index].move});
      // The move and any pass after it, to both players.
      const std::uint32_t last = index + (index == 0 || index == 3 ? 1 : 0);
      for (int p = 1; p <= 2; ++p) {
        for (std::uint32_t i = index; i <= last; ++i) {
          const auto moved = players[p]->Next<Moved>();
          ASSERT_TRUE(moved) << "table " << code << ", player " << p << ", move " << i;
          EXPECT_EQ(moved->index, i);
          EXPECT_EQ(moved->move, RowPlay[i].move);
          EXPECT_EQ(moved->hash, BoardHash(RowBoard(RowPlay[i].row), RowPlay[i].turn));
        }
      }
    }
  }
};

TEST(ServerUnderLoad, TablesPlayedAtOnceEachGoToTheirOwnEnd) {
  StateFolder folder;
  Program server(folder.Path(), Args(folder.Path()), "tables");
  const std::uint16_t port = server.Port();
  ASSERT_NE(port, 0) << server.Err();
  constexpr int Tables = 6;
  std::vector<std::unique_ptr<RowTable>> tables;
  for (int i = 0; i < Tables; ++i) tables.push_back(std::make_unique<RowTable>(port));
  // Every table on a thread of its own, its moves mixed with the others' at the server.
  std::vector<std::thread> threads;
  for (auto& table : tables) threads.emplace_back([&table] { table->Play(0, 6); });
  for (auto& thread : threads) thread.join();
  for (auto& table : tables) {
    table->players[2]->Say(StateRequest{});
    const auto state = table->players[2]->Next<State>();
    ASSERT_TRUE(state);
    const auto record = ReadRecord(state->record);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->moves, FirstMoves(6));
    EXPECT_EQ(record->result, ResultPurpleWins);
    EXPECT_EQ(state->hash, BoardHash(RowBoard("RRPPPP"), 0));
  }
}

TEST(ServerUnderLoad, AReaderThatStallsIsClosedAndTheTablesPlayOn) {
  StateFolder folder;
  Program server(folder.Path(), Args(folder.Path()), "stall");
  const std::uint16_t port = server.Port();
  ASSERT_NE(port, 0) << server.Err();
  RowTable first(port), second(port);
  // A player with a small receive buffer opens a table of a long record and asks for the whole
  // table again and again, few enough times not to be a flood, and reads nothing: the kernel's
  // buffers fill (megabytes), then the server's queue for it, and the server closes it.
  LineClient stalled(port, 4096);
  stalled.Say(Open{ProtocolVersion,
                   GameVersion(),
                   WriteRecord(LongRecord()),
                   {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local},
                   "SLOW"});
  const auto closed = [&server] {
    return server.Err().find("reads too slowly") != std::string::npos;
  };
  std::string burst;
  for (int i = 0; i < 80; ++i) burst += Encode(StateRequest{});
  for (int round = 0; round < 3 && !closed(); ++round) {
    stalled.SayRaw(burst);
    // Meanwhile the other tables play, every move answered.
    if (round == 0) {
      first.Play(0, 3);
      second.Play(0, 6);
    }
    // The next round once the server's count of its messages starts again.
    for (int i = 0; i < 550 && !closed(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(closed()) << server.Err();
  EXPECT_TRUE(stalled.Gone());
  first.Play(3, 6);
  // Its players never noticed: still seated, nobody away.
  first.players[1]->Say(StateRequest{});
  const auto state = first.players[1]->Next<State>();
  ASSERT_TRUE(state);
  EXPECT_EQ(ReadRecord(state->record)->moves, FirstMoves(6));
  EXPECT_FALSE(state->seats[1].away);
  EXPECT_FALSE(state->seats[2].away);
}

TEST(ServerUnderLoad, GarbageIsRefusedAndTheTablePlaysOn) {
  StateFolder folder;
  Program server(folder.Path(), Args(folder.Path()), "garbage");
  const std::uint16_t port = server.Port();
  ASSERT_NE(port, 0) << server.Err();
  RowTable table(port);
  // Lines the server can read but are no first line: refused as malformed, then closed.
  const std::string unreadable[] = {
      "\x01\x02\xff{{garbage\x7f\n",
      "{\"t\":\"boom\",\"n\":1}\n",
      "[1,2,3]\n",
      Encode(MoveRequest{0, Clone(4, 5)}),
  };
  for (const auto& line : unreadable) {
    SCOPED_TRACE(line);
    LineClient garbage(port);
    garbage.SayRaw(line);
    const auto refused = garbage.Next<Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, Refusal::Malformed);
    EXPECT_TRUE(garbage.Gone());
  }
  // A line longer than any the protocol has: closed without reading to its end.
  {
    LineClient overlong(port);
    overlong.SayRaw(std::string(LineMaxBytes + 64, 'x'));
    EXPECT_TRUE(overlong.Gone());
  }
  // Half a line, then gone; and nothing at all.
  for (int i = 0; i < 10; ++i) {
    LineClient half(port);
    half.SayRaw(R"({"t":"hello","protocol":1,"gam)");
    LineClient silent(port);
  }
  table.Play(0, 6);
}

TEST(ServerUnderLoad, KilledEveryTableComesBackAtItsLastAnsweredMove) {
  StateFolder folder;
  const std::vector<std::string> args = Args(folder.Path());
  // Three tables stopped at different moves: none played, red's d5 and the pass, and d5-b5 too.
  const std::uint32_t played[] = {0, 2, 3};
  std::vector<std::unique_ptr<RowTable>> tables;
  {
    Program server(folder.Path(), args, "first");
    const std::uint16_t port = server.Port();
    ASSERT_NE(port, 0) << server.Err();
    for (const std::uint32_t moves : played) {
      tables.push_back(std::make_unique<RowTable>(port));
      tables.back()->Play(0, moves);
    }
    server.Signal(SIGKILL);
    EXPECT_EQ(server.Wait(), 128 + SIGKILL);
  }
  Program server(folder.Path(), args, "second");
  const std::uint16_t port = server.Port();
  ASSERT_NE(port, 0) << server.Err();
  EXPECT_NE(server.Err().find("3 tables back"), std::string::npos) << server.Err();
  for (std::size_t t = 0; t < tables.size(); ++t) {
    RowTable& table = *tables[t];
    SCOPED_TRACE(table.code);
    for (int p = 1; p <= 2; ++p) {
      table.players[p] = std::make_unique<LineClient>(port);
      table.players[p]->Say(HelloFor(table.code, "", table.tokens[p]));
      const auto welcome = table.players[p]->Next<Welcome>();
      ASSERT_TRUE(welcome);
      EXPECT_EQ(welcome->seat, p);
      const auto state = table.players[p]->Next<State>();
      ASSERT_TRUE(state);
      const auto record = ReadRecord(state->record);
      ASSERT_TRUE(record);
      EXPECT_EQ(record->moves, FirstMoves(played[t]));
      const Step& last = RowPlay[played[t] == 0 ? 0 : played[t] - 1];
      EXPECT_EQ(state->hash, played[t] == 0 ? BoardHash(RowBoard("REPERP"), 1)
                                            : BoardHash(RowBoard(last.row), last.turn));
    }
  }
  // Each plays on from where it stood to the row's end.
  for (std::size_t t = 0; t < tables.size(); ++t) tables[t]->Play(played[t], 6);
}

}  // namespace
