// kraklin-server as a program: its options, and a table that outlives the server killed at once
// (SIGKILL) and started again: the table comes back at the last move it answered and the players
// rejoin with their tokens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Rules.h"
#include "ServerTestSupport.h"

namespace {

using namespace net;
using namespace servertest;
using namespace std::chrono_literals;

TEST(ServerProgram, HelpVersionAndOptionsItDoesNotTake) {
  StateFolder folder;
  const struct {
    std::vector<std::string> args;
    int status;
    const char* out;  // a part of its standard output
    const char* err;  // a part of its standard error
  } cases[] = {
      {{"--help"}, 0, "--computer-wait SECONDS", ""},
      {{"--help"}, 0, "--idle-close SECONDS", ""},
      {{"--help"}, 0, "--tables-per-address N", ""},
      {{"--help"}, 0, "--connections-per-address N", ""},
      {{"--version"}, 0, "kraklin-server 1.0", ""},
      {{"--port", "65536"}, 2, "", "--port takes 0 to 65535, not 65536"},
      {{"--max-tables", "0"}, 2, "", "--max-tables takes 1 to 1000000"},
      {{"--state"}, 2, "", "--state needs a value"},
      {{"--tables-per-address", "0"}, 2, "", "--tables-per-address takes 1 to 1000000, not 0"},
      {{"--connections-per-address", "ten"},
       2,
       "",
       "--connections-per-address takes 1 to 1000000, not ten"},
      {{"--players", "3"}, 2, "", "unknown option --players"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Program program(folder.Path(), c.args, std::to_string(n++));
    EXPECT_EQ(program.Wait(), c.status);
    EXPECT_NE(program.Out().find(c.out), std::string::npos) << program.Out();
    EXPECT_NE(program.Err().find(c.err), std::string::npos) << program.Err();
  }
}

// One address given one table and two new connections in 10 s: its second open and its third
// connection are refused with the limits' own sentences.
TEST(ServerProgram, TakesTheLimitsPerAddressItIsGiven) {
  StateFolder folder;
  Program server(folder.Path(),
                 {"--address", "127.0.0.1", "--port", "0", "--state", folder.Path() + "/state",
                  "--tables-per-address", "1", "--connections-per-address", "2"},
                 "limits");
  const std::uint16_t port = server.Port();
  ASSERT_NE(port, 0) << server.Err();
  const Open open{ProtocolVersion,
                  GameVersion(),
                  WriteRecord(RowLevel()),
                  {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local},
                  "ANNA"};
  LineClient first(port);
  first.Say(open);
  ASSERT_TRUE(first.Next<Opened>());
  LineClient second(port);
  second.Say(open);
  const auto tooManyTables = second.Next<Refused>();
  ASSERT_TRUE(tooManyTables);
  EXPECT_EQ(tooManyTables->reason, Refusal::RateLimited);
  EXPECT_EQ(tooManyTables->text, "TOO MANY TABLES FROM ONE ADDRESS");
  LineClient third(port);
  const auto tooManyConnections = third.Next<Refused>();
  ASSERT_TRUE(tooManyConnections);
  EXPECT_EQ(tooManyConnections->reason, Refusal::RateLimited);
  EXPECT_EQ(tooManyConnections->text, "TOO MANY CONNECTIONS");
  EXPECT_TRUE(third.ClosedByServer());
}

TEST(ServerProgram, KilledAndStartedAgainTheTableGoesOnWhereItWas) {
  StateFolder folder;
  const std::vector<std::string> args = {
      "--address",       "127.0.0.1", "--port", "0", "--state", folder.Path() + "/state",
      "--computer-wait", "600"};
  std::string code, annaToken, bobToken;
  {
    Program server(folder.Path(), args, "first");
    const std::uint16_t port = server.Port();
    ASSERT_NE(port, 0) << server.Err();
    LineClient anna(port);
    anna.Say(Open{ProtocolVersion,
                  GameVersion(),
                  WriteRecord(RowLevel()),
                  {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local},
                  "ANNA"});
    const auto opened = anna.Next<Opened>();
    ASSERT_TRUE(opened);
    code = opened->code;
    annaToken = anna.Next<Welcome>()->token;
    ASSERT_TRUE(anna.Next<State>());
    LineClient bob(port);
    bob.Say(HelloFor(code, "BOB"));
    const auto welcome = bob.Next<Welcome>();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->seat, 2);
    bobToken = welcome->token;
    ASSERT_TRUE(bob.Next<State>());
    // Red clones to d5, purple passes, red jumps d5 to b5: each answered, then the server is
    // killed at once.
    const RecordMove played[] = {Clone(4, 5), RecordMove{}, Jump(4, 5, 2, 5)};
    anna.Say(MoveRequest{0, played[0]});
    for (std::uint32_t i = 0; i < 2; ++i) {
      const auto moved = anna.Next<Moved>();
      ASSERT_TRUE(moved);
      EXPECT_EQ(moved->index, i);
      EXPECT_EQ(moved->move, played[i]);
    }
    anna.Say(MoveRequest{2, played[2]});
    const auto moved = anna.Next<Moved>();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->move, played[2]);
    server.Signal(SIGKILL);
    EXPECT_EQ(server.Wait(), 128 + SIGKILL);
  }

  Program server(folder.Path(), args, "second");
  const std::uint16_t port = server.Port();
  ASSERT_NE(port, 0) << server.Err();
  EXPECT_NE(server.Err().find("1 tables back"), std::string::npos) << server.Err();
  // Both rejoin with their tokens: the table stands after red's jump, purple to move.
  LineClient bob(port);
  bob.Say(HelloFor(code, "", bobToken));
  const auto welcome = bob.Next<Welcome>();
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->seat, 2);
  const auto state = bob.Next<State>();
  ASSERT_TRUE(state);
  const auto record = ReadRecord(state->record);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->moves, (std::vector<RecordMove>{Clone(4, 5), RecordMove{}, Jump(4, 5, 2, 5)}));
  EXPECT_EQ(record->seats[1].name, "ANNA");
  EXPECT_EQ(record->seats[2].name, "BOB");
  LineClient anna(port);
  anna.Say(HelloFor(code, "", annaToken));
  EXPECT_EQ(anna.Next<Welcome>()->seat, 1);
  ASSERT_TRUE(anna.Next<State>());
  // Purple jumps f5 to d5 taking c5 and e5, red passes, purple clones to f5: the row is full,
  // purple wins 4 to 2.
  bob.Say(MoveRequest{3, Jump(6, 5, 4, 5)});
  EXPECT_EQ(bob.Next<Moved>()->index, 3u);
  EXPECT_EQ(bob.Next<Moved>()->move, RecordMove{});
  bob.Say(MoveRequest{5, Clone(6, 5)});
  EXPECT_EQ(bob.Next<Moved>()->index, 5u);
  bob.Say(StateRequest{});
  const auto end = bob.Next<State>();
  ASSERT_TRUE(end);
  const auto ended = ReadRecord(end->record);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->result, ResultPurpleWins);
  // SIGTERM: every table written, and the program ends by itself.
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
  EXPECT_NE(server.Err().find("stopped"), std::string::npos);
}

TEST(ServerProgram, TellsSystemdWhenItIsReadyAndWhenItStops) {
  StateFolder folder;
  const std::string path = folder.Path() + "/notify";
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  timeval wait{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  const auto said = [fd] {
    char text[256];
    const ssize_t n = recv(fd, text, sizeof text, 0);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
  };
  Program server(folder.Path(),
                 {"--address", "127.0.0.1", "--port", "0", "--state", folder.Path() + "/state"},
                 "notified", path);
  EXPECT_EQ(said(), "READY=1");
  // Ready means listening.
  LineClient client(server.Port());
  EXPECT_TRUE(client.Connected());
  server.Signal(SIGTERM);
  EXPECT_EQ(said(), "STOPPING=1");
  EXPECT_EQ(server.Wait(), 0);
  close(fd);
}

}  // namespace
