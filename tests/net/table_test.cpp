// The host's table on a clock of the test's own: joining, moves checked and refused, passes,
// heartbeats, away players and computers standing in, the kept table.
#include "Table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Computer.h"
#include "NetTestSupport.h"
#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

using namespace net;
using namespace nettest;

// A table and what it has sent to each connection, decoded.
struct Host {
  explicit Host(TableSetup setup) : table(std::move(setup)) { Pump(); }

  void Pump() {
    for (const auto& s : table.TakeSends()) {
      std::string error;
      const auto m = Decode(WithoutNewline(s.line), &error);
      ASSERT_TRUE(m.has_value()) << s.line << error;
      inbox[s.to].push_back(*m);
    }
    for (const auto& d : table.TakeDrops()) {
      EXPECT_FALSE(d.reason.empty());
      dropped.insert(d.id);
    }
    for (auto& e : table.TakeEvents()) events.push_back(std::move(e));
  }
  void Connect(ConnectionId id) {
    table.Connected(id, "peer" + std::to_string(id), now);
    Pump();
  }
  void Say(ConnectionId id, const Message& m) {
    table.Received(id, WithoutNewline(Encode(m)), now);
    Pump();
  }
  void SayLine(ConnectionId id, std::string_view line) {
    table.Received(id, line, now);
    Pump();
  }
  void At(Millis t) {
    now = t;
    table.Tick(now);
    Pump();
  }
  // Connects `id` and says hello; returns the seat it was welcomed to (-1: not welcomed).
  int Join(ConnectionId id, std::string name, std::string token = "", bool watch = false) {
    Connect(id);
    Say(id, Hello{ProtocolVersion, GameVersion(), table.Code(), std::move(name), std::move(token),
                  watch});
    const auto w = Last<Welcome>(id);
    return w ? w->seat : -1;
  }
  template <typename M>
  std::vector<M> All(ConnectionId id) const {
    std::vector<M> out;
    const auto it = inbox.find(id);
    if (it == inbox.end()) return out;
    for (const Message& m : it->second) {
      if (const auto* x = std::get_if<M>(&m)) out.push_back(*x);
    }
    return out;
  }
  template <typename M>
  std::optional<M> Last(ConnectionId id) const {
    const auto all = All<M>(id);
    if (all.empty()) return std::nullopt;
    return all.back();
  }
  void Clear() {
    inbox.clear();
    events.clear();
  }
  std::size_t Count(TableEvent::Kind kind) const {
    std::size_t n = 0;
    for (const auto& e : events) n += e.kind == kind;
    return n;
  }

  Table table;
  Millis now = 0;
  std::map<ConnectionId, std::vector<Message>> inbox;
  std::set<ConnectionId> dropped;
  std::vector<TableEvent> events;
};

TableSetup RowSetup(SeatKind red = SeatKind::Remote, SeatKind purple = SeatKind::Remote) {
  TableSetup setup;
  setup.record = RowLevel();
  setup.kinds[1] = red;
  setup.kinds[2] = purple;
  setup.code = "ROWGAME2";
  setup.watchersMax = 2;
  return setup;
}

// What red (connection 1, ANNA) and purple (connection 2, BOB) see.
struct RowTable : Host {
  RowTable() : Host(RowSetup()) {
    EXPECT_EQ(Join(1, "anna"), 1);
    EXPECT_EQ(Join(2, "Bob"), 2);
    Clear();
  }
};

TEST(Table, JoinersTakeTheRemoteSeatsInOrderAndGetTheWholeState) {
  Host host(RowSetup());
  EXPECT_EQ(host.table.Code(), "ROWGAME2");
  EXPECT_EQ(host.Join(1, "anna!"), 1);
  const auto welcome = host.Last<Welcome>(1);
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->token.size(), 32u);
  // The joiner's name reduced to the game's alphabet; an empty one becomes PLAYERn.
  EXPECT_EQ(host.table.Record().seats[1].name, "ANNA");
  EXPECT_EQ(host.Join(2, "?!"), 2);
  EXPECT_EQ(host.table.Record().seats[2].name, "PLAYER2");
  EXPECT_NE(host.Last<Welcome>(2)->token, welcome->token);
  const auto state = host.Last<State>(2);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->record, WriteRecord(host.table.Record()));
  EXPECT_EQ(state->hash, BoardHash(RowBoard("REPERP"), 1));
  EXPECT_TRUE(state->seats[1].taken);
  EXPECT_EQ(state->seats[2].name, "PLAYER2");
  // The first joiner is told of the second.
  const auto seats = host.Last<Seats>(1);
  ASSERT_TRUE(seats);
  EXPECT_TRUE(seats->seats[2].taken);
  EXPECT_GE(host.Count(TableEvent::Kind::SeatsChanged), 2u);
  EXPECT_EQ(host.Count(TableEvent::Kind::KeepChanged), 2u);
  const TableKeep keep = host.table.Keep();
  EXPECT_EQ(keep.tokens[1], welcome->token);
  EXPECT_EQ(keep.names[2], "PLAYER2");
}

TEST(Table, RefusedMovesChangeNothingAndTheSenderGetsTheState) {
  RowTable host;
  EXPECT_EQ(host.Join(3, "EVE", "", true), 0);  // a watcher
  host.Clear();
  const GameRecord before = host.table.Record();
  const struct {
    ConnectionId from;
    MoveRequest request;
    const char* why;
  } cases[] = {
      {2, {0, Clone(2, 5)}, "purple out of turn"},
      {2, {0, Jump(6, 5, 4, 5)}, "purple moving at red's turn"},
      {1, {0, Jump(6, 5, 4, 5)}, "red moving purple's creature"},
      {1, {0, Clone(6, 5)}, "a clone to a taken cell"},
      {1, {0, Jump(1, 5, 4, 5)}, "a jump three cells away"},
      {1, {0, Clone(8, 8)}, "a clone to a hole"},
      {1, {1, Clone(4, 5)}, "an index ahead of the table"},
      {1, {0, Pass()}, "a pass asked for"},
      {3, {0, Clone(4, 5)}, "a watcher's move"},
  };
  for (const auto& c : cases) {
    host.Say(c.from, c.request);
    EXPECT_EQ(host.table.Record(), before) << c.why;
    EXPECT_EQ(host.table.Turn(), 1) << c.why;
    EXPECT_EQ(host.table.Position(), RowBoard("REPERP")) << c.why;
    const auto state = host.Last<State>(c.from);
    ASSERT_TRUE(state) << c.why;
    EXPECT_EQ(state->record, WriteRecord(before)) << c.why;
    for (const ConnectionId other : {1, 2, 3}) {
      if (other != c.from) {
        EXPECT_TRUE(host.inbox[other].empty()) << c.why;
      }
    }
    EXPECT_TRUE(host.dropped.empty()) << c.why;
    host.Clear();
  }
  // A stale index: red's d5 is played, then sent again as move 0.
  host.Say(1, MoveRequest{0, Clone(4, 5)});
  ASSERT_EQ(host.table.Record().moves.size(), 2u);
  const GameRecord after = host.table.Record();
  host.Clear();
  host.Say(1, MoveRequest{0, Clone(4, 5)});
  EXPECT_EQ(host.table.Record(), after);
  EXPECT_TRUE(host.Last<State>(1));
}

TEST(Table, TheRowLevelPlayedToItsEndWithTheTablesPasses) {
  RowTable host;
  EXPECT_EQ(host.Join(3, "EVE", "", true), 0);
  host.Clear();
  // Each move sent, and what everyone is told after it: the moves with the table's passes, the
  // board (worked out by hand in NetTestSupport.h) and the player to move (0 at the end).
  const struct {
    ConnectionId from;
    MoveRequest request;
    std::vector<RecordMove> told;
    const char* row;
    std::uint8_t turn;
  } steps[] = {
      {1, {0, Clone(4, 5)}, {Clone(4, 5), Pass()}, "RERRRP", 1},
      {1, {2, Jump(4, 5, 2, 5)}, {Jump(4, 5, 2, 5)}, "RRRERP", 2},
      {2, {3, Jump(6, 5, 4, 5)}, {Jump(6, 5, 4, 5), Pass()}, "RRPPPE", 2},
      {2, {5, Clone(6, 5)}, {Clone(6, 5)}, "RRPPPP", 0},
  };
  std::uint32_t index = 0;
  for (const auto& step : steps) {
    host.Clear();
    host.Say(step.from, step.request);
    EXPECT_EQ(host.table.Position(), RowBoard(step.row));
    EXPECT_EQ(host.table.Turn(), step.turn);
    for (const ConnectionId id : {1, 2, 3}) {
      const auto moved = host.All<Moved>(id);
      ASSERT_EQ(moved.size(), step.told.size()) << step.row;
      for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(moved[i].index, index + i);
        EXPECT_EQ(moved[i].move, step.told[i]);
      }
      EXPECT_EQ(moved.back().hash, BoardHash(RowBoard(step.row), step.turn));
      // A player's own replay of the record gives the same hash, the level's end included.
      EXPECT_EQ(moved.back().hash, RecordHash(host.table.Record())) << step.row;
    }
    std::size_t remote = 0;
    std::size_t passes = 0;
    for (const auto& e : host.events) {
      if (e.kind == TableEvent::Kind::RemoteMove) {
        ++remote;
        EXPECT_EQ(e.index, index);
        EXPECT_EQ(e.seat, step.from);
        EXPECT_EQ(e.move, step.request.move);
      }
      if (e.kind == TableEvent::Kind::Pass) {
        ++passes;
        EXPECT_EQ(e.index, index + 1);
        EXPECT_EQ(e.seat, step.from == 1 ? 2 : 1);  // the other player passes
      }
    }
    EXPECT_EQ(remote, 1u);
    EXPECT_EQ(passes, step.told.size() - 1);
    index += static_cast<std::uint32_t>(step.told.size());
  }
  EXPECT_EQ(host.table.Record().result, ResultPurpleWins);
  EXPECT_EQ(host.table.Record().moves,
            (std::vector<RecordMove>{Clone(4, 5), Pass(), Jump(4, 5, 2, 5), Jump(6, 5, 4, 5),
                                     Pass(), Clone(6, 5)}));
  // The record the table keeps is one the reader takes.
  std::string error;
  EXPECT_TRUE(ReadRecord(WriteRecord(host.table.Record()), &error)) << error;
  host.Clear();
  host.Say(2, MoveRequest{6, Clone(2, 5)});
  EXPECT_EQ(host.table.Record().moves.size(), 6u);
  EXPECT_TRUE(host.Last<State>(2));
}

TEST(Table, LocalAndComputerSeatsArePlayedByTheHost) {
  Host host(RowSetup(SeatKind::Local, SeatKind::Remote));
  EXPECT_EQ(host.Join(1, "BOB"), 2);  // the first remote seat is purple's
  EXPECT_TRUE(host.table.HostPlays(1));
  EXPECT_FALSE(host.table.HostPlays(2));
  EXPECT_FALSE(host.table.PlayLocal(2, Jump(6, 5, 4, 5), host.now));  // not the host's seat
  EXPECT_FALSE(host.table.PlayLocal(1, Clone(6, 5), host.now));       // not legal
  EXPECT_FALSE(host.table.PlayLocal(1, Pass(), host.now));            // red can move
  host.Clear();
  EXPECT_TRUE(host.table.PlayLocal(1, Clone(4, 5), host.now));
  host.Pump();
  const auto moved = host.All<Moved>(1);
  ASSERT_EQ(moved.size(), 2u);  // red's clone, purple's pass
  EXPECT_EQ(moved[1].move, Pass());
  EXPECT_EQ(host.Count(TableEvent::Kind::RemoteMove), 0u);
  EXPECT_EQ(host.Count(TableEvent::Kind::Pass), 1u);
  EXPECT_EQ(host.table.Turn(), 1);
}

TEST(Table, AComputerTakesASeatNobodyTook) {
  Host host(RowSetup());
  EXPECT_EQ(host.Join(1, "ANNA"), 1);
  EXPECT_FALSE(host.table.ComputerTakes(1));  // taken
  EXPECT_FALSE(host.table.ComputerTakes(3));  // not in a two-player game
  host.Clear();
  EXPECT_TRUE(host.table.ComputerTakes(2));
  host.Pump();
  EXPECT_TRUE(host.table.HostPlays(2));
  EXPECT_EQ(host.table.SeatsView()[2].kind, SeatKind::Computer);
  EXPECT_EQ(host.Last<Seats>(1)->seats[2].kind, SeatKind::Computer);
  EXPECT_TRUE(host.table.Record().seats[2].computer);
  EXPECT_EQ(host.table.Keep().kinds[2], SeatKind::Computer);
  EXPECT_EQ(host.Count(TableEvent::Kind::KeepChanged), 1u);
  // A joiner now finds no seat and watches.
  EXPECT_EQ(host.Join(2, "BOB"), 0);
}

TEST(Table, FiveWrongCodesCloseTheConnection) {
  Host host(RowSetup());
  host.Connect(1);
  for (int attempt = 1; attempt <= 5; ++attempt) {
    host.Say(1, Hello{ProtocolVersion, GameVersion(), "ROWGAME3", "ANNA", "", false});
    EXPECT_EQ(host.All<Refused>(1).size(), static_cast<std::size_t>(attempt));
    EXPECT_EQ(host.Last<Refused>(1)->reason, Refusal::WrongCode);
    EXPECT_EQ(host.dropped.count(1), attempt == 5 ? 1u : 0u) << attempt;
  }
  EXPECT_FALSE(host.table.SeatsView()[1].taken);
  // Four wrong codes, then the right one as typed: small letters and a dash.
  host.Connect(2);
  for (int attempt = 1; attempt <= 4; ++attempt)
    host.Say(2, Hello{ProtocolVersion, GameVersion(), "NOTTHIS2", "ANNA", "", false});
  host.Say(2, Hello{ProtocolVersion, GameVersion(), "rowg-ame2", "ANNA", "", false});
  EXPECT_EQ(host.Last<Welcome>(2)->seat, 1);
  EXPECT_EQ(host.dropped.count(2), 0u);
}

TEST(Table, AConnectionFloodingTheTableIsClosedAndOthersPlayOn) {
  Host host(RowSetup());
  ASSERT_EQ(host.Join(1, "ANNA"), 1);
  ASSERT_EQ(host.Join(2, "BOB"), 2);
  // A hundred messages in 10 s (its hello among them) pass; the next one closes the connection.
  for (int i = 0; i < 99; ++i) host.Say(1, Ping{});
  EXPECT_EQ(host.dropped.count(1), 0u);
  host.At(9999);
  host.Say(1, Ping{});
  EXPECT_EQ(host.dropped.count(1), 1u);
  EXPECT_EQ(host.Last<Refused>(1)->reason, Refusal::RateLimited);
  // Counted for each connection and each 10 s: purple's own hundred go on being read.
  host.At(20000);
  for (int i = 0; i < 99; ++i) host.Say(2, Ping{});
  host.At(30000);
  for (int i = 0; i < 100; ++i) host.Say(2, Ping{});
  EXPECT_EQ(host.dropped.count(2), 0u);
}

TEST(Table, VersionsThatDifferAreRefusedWithTheSentence) {
  const Hello hellos[] = {
      {ProtocolVersion, "1.1", "ROWGAME2", "ANNA", "", false},
      {ProtocolVersion + 1, GameVersion(), "ROWGAME2", "ANNA", "", false},
      {ProtocolVersion, "", "", "", "", true},
  };
  ConnectionId id = 1;
  for (const Hello& hello : hellos) {
    Host host(RowSetup());
    host.Connect(id);
    host.Say(id, hello);
    const auto refused = host.Last<Refused>(id);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, Refusal::VersionDiffers);
    EXPECT_EQ(refused->text, "This table runs KRAKLIN 1.0; update to play");
    EXPECT_TRUE(host.dropped.count(id));
    EXPECT_FALSE(host.Last<Welcome>(id));
    ++id;
  }
}

TEST(Table, ATokenRejoinsItsSeatAndReplacesTheOldConnection) {
  RowTable host;
  host.Say(1, MoveRequest{0, Clone(4, 5)});
  const std::string token = host.table.Keep().tokens[1];
  ASSERT_EQ(token.size(), 32u);
  // From another connection while the first is still open, under another name.
  EXPECT_EQ(host.Join(7, "ZED", token), 1);
  EXPECT_TRUE(host.dropped.count(1));
  EXPECT_EQ(host.Last<Welcome>(7)->token, token);
  const auto state = host.Last<State>(7);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->record, WriteRecord(host.table.Record()));
  EXPECT_EQ(host.table.Record().seats[1].name, "ANNA");
  // It plays on where the table stands.
  host.Say(7, MoveRequest{2, Jump(4, 5, 2, 5)});
  EXPECT_EQ(host.table.Record().moves.size(), 3u);
  // A token that is no seat's is a new join: here, every seat taken, a watcher.
  EXPECT_EQ(host.Join(8, "ZED", std::string(32, 'a')), 0);
}

TEST(Table, TheSameNameTakesASeatBackOnlyWhileItIsAway) {
  RowTable host;
  // ANNA is connected: another ANNA is only a watcher, and so is one who asks to watch.
  EXPECT_EQ(host.Join(3, "ANNA"), 0);
  host.table.Disconnected(1, host.now);
  host.Pump();
  EXPECT_TRUE(host.table.SeatsView()[1].away);
  EXPECT_EQ(host.Join(4, "ANNA", "", true), 0);
  EXPECT_EQ(host.Join(5, "BOB"), -1);  // two watchers already: the table is full
  EXPECT_EQ(host.Last<Refused>(5)->reason, Refusal::TableFull);
  EXPECT_TRUE(host.dropped.count(5));
  host.table.Disconnected(4, host.now);
  // From another machine, with the code and the same name as typed.
  EXPECT_EQ(host.Join(6, "anna"), 1);
  EXPECT_EQ(host.Last<Welcome>(6)->token, host.table.Keep().tokens[1]);
  EXPECT_FALSE(host.table.SeatsView()[1].away);
  bool announced = false;
  for (const auto& e : host.events)
    announced |= e.kind == TableEvent::Kind::Log && e.text.find("by its name") != std::string::npos;
  EXPECT_TRUE(announced);
}

TEST(Table, WatchersSeeEveryMoveAndHaveNoSeat) {
  RowTable host;
  EXPECT_EQ(host.Join(3, "", "", true), 0);
  EXPECT_TRUE(host.Last<Welcome>(3)->token.empty());
  EXPECT_TRUE(host.Last<State>(3));
  host.Say(1, MoveRequest{0, Clone(4, 5)});
  EXPECT_EQ(host.All<Moved>(3).size(), 2u);
}

TEST(Table, APlayerSilentTenSecondsIsAway) {
  RowTable host;
  for (Millis t = 500; t < 10000; t += 500) {
    host.At(t);
    if (t % 2000 == 0) host.Say(2, Ping{});  // purple keeps its heartbeat, red says nothing
  }
  host.At(9999);
  EXPECT_FALSE(host.table.SeatsView()[1].away);
  EXPECT_GE(host.All<Ping>(1).size(), 4u);  // the host's heartbeat, every 2 s
  host.Clear();
  host.At(10000);
  EXPECT_TRUE(host.table.SeatsView()[1].away);
  EXPECT_FALSE(host.table.SeatsView()[2].away);
  EXPECT_TRUE(host.Last<Seats>(2)->seats[1].away);
  EXPECT_EQ(host.Count(TableEvent::Kind::SeatsChanged), 1u);
  EXPECT_FALSE(host.table.HostPlays(1));
  // Heard again: back.
  host.Clear();
  host.Say(1, Ping{});
  EXPECT_FALSE(host.table.SeatsView()[1].away);
  EXPECT_FALSE(host.Last<Seats>(2)->seats[1].away);
}

TEST(Table, AComputerStandsInAfterTheWaitAndThePlayerTakesTheSeatBackAtItsTurn) {
  RowTable host;
  host.table.Disconnected(1, 1000);  // red's connection lost at 1 s: away at once
  host.Pump();
  EXPECT_TRUE(host.table.SeatsView()[1].away);
  for (Millis t = 2000; t <= 120000; t += 2000) {
    host.now = t;
    host.Say(2, Ping{});  // purple keeps its heartbeat
    host.At(t);
  }
  host.At(120999);
  EXPECT_FALSE(host.table.SeatsView()[1].standIn);
  EXPECT_FALSE(host.table.HostPlays(1));
  host.Clear();
  host.At(121000);
  EXPECT_TRUE(host.table.SeatsView()[1].standIn);
  EXPECT_TRUE(host.table.HostPlays(1));
  EXPECT_TRUE(host.Last<Seats>(2)->seats[1].standIn);
  // Red comes back with its token in the middle of its turn: the computer still plays it.
  const std::string token = host.table.Keep().tokens[1];
  EXPECT_EQ(host.Join(9, "ANNA", token), 1);
  EXPECT_FALSE(host.table.SeatsView()[1].away);
  EXPECT_TRUE(host.table.SeatsView()[1].standIn);
  host.Say(9, MoveRequest{0, Clone(4, 5)});
  EXPECT_TRUE(host.table.Record().moves.empty());
  EXPECT_TRUE(host.table.PlayLocal(1, Clone(4, 5), host.now));
  host.Pump();
  // Purple passed and red's next turn began: red is its player's again.
  EXPECT_EQ(host.table.Turn(), 1);
  EXPECT_FALSE(host.table.SeatsView()[1].standIn);
  EXPECT_FALSE(host.table.HostPlays(1));
  EXPECT_FALSE(host.table.PlayLocal(1, Jump(4, 5, 2, 5), host.now));
  host.Say(9, MoveRequest{2, Jump(4, 5, 2, 5)});
  EXPECT_EQ(host.table.Record().moves.size(), 3u);
}

TEST(Table, ASilentPlayerWaitsTheWholeWaitAfterBeingShownAway) {
  RowTable host;
  host.Say(2, Ping{});
  for (Millis t = 0; t <= 130000; t += 250) {
    if (t % 2000 == 0) host.Say(2, Ping{});
    host.At(t);
    EXPECT_EQ(host.table.SeatsView()[1].away, t >= 10000) << t;
    EXPECT_EQ(host.table.SeatsView()[1].standIn, t >= 130000) << t;
    EXPECT_FALSE(host.table.SeatsView()[2].away) << t;
  }
}

TEST(Table, BadLinesCloseOnlyTheirConnection) {
  RowTable host;
  const char* lines[] = {
      "not json", "{\"t\":\"chat\"}", "{\"t\":\"welcome\",\"seat\":1,\"token\":\"\"}",
      ("{\"t\":\"hello\",\"protocol\":1,\"game\":\"1.0\",\"code\":\"ROWGAME2\","
       "\"name\":\"X\",\"token\":\"\",\"watch\":false}"),  // a second hello
      ("{\"t\":\"open\",\"protocol\":1,\"game\":\"1.0\",\"record\":\"\","
       "\"kinds\":[\"remote\",\"remote\",\"local\"],\"name\":\"X\"}")};  // an open
  ConnectionId id = 10;
  for (const char* line : lines) {
    EXPECT_EQ(host.Join(id, "", "", true), 0);
    host.events.clear();
    host.SayLine(id, line);
    EXPECT_TRUE(host.dropped.count(id)) << line;
    bool logged = false;
    for (const auto& e : host.events) logged |= e.kind == TableEvent::Kind::Log;
    EXPECT_TRUE(logged) << line;
    ++id;
  }
  // Before its hello a connection may only say hello (or ping), and must say it within 10 s.
  host.Connect(20);
  host.Say(20, StateRequest{});
  EXPECT_TRUE(host.dropped.count(20));
  host.Connect(21);
  host.At(host.now + 9999);
  EXPECT_FALSE(host.dropped.count(21));
  host.At(host.now + 1);
  EXPECT_TRUE(host.dropped.count(21));
  // The table goes on.
  host.Say(1, MoveRequest{0, Clone(4, 5)});
  EXPECT_EQ(host.table.Record().moves.size(), 2u);
}

TEST(Table, ClosingTellsEveryoneTheHostLeft) {
  RowTable host;
  EXPECT_EQ(host.Join(3, "", "", true), 0);
  host.Connect(4);  // not welcomed yet
  host.table.Close();
  host.Pump();
  for (const ConnectionId id : {1, 2, 3}) EXPECT_TRUE(host.Last<HostLeft>(id)) << id;
  EXPECT_FALSE(host.Last<HostLeft>(4));
  EXPECT_EQ(host.dropped, (std::set<ConnectionId>{1, 2, 3, 4}));
  EXPECT_TRUE(host.table.Closed());
  host.Say(1, MoveRequest{0, Clone(4, 5)});
  EXPECT_TRUE(host.table.Record().moves.empty());
}

TEST(Table, TwoRemoteSeatsPlayABuiltInLevelToItsEnd) {
  // Each player keeps its own copy of the table from the messages alone and chooses its move on
  // it as a computer player would; the hash of its copy agrees with the host's at every move.
  TableSetup setup;
  setup.record.players = 2;
  setup.record.level = 1;
  setup.record.start = BuiltInLevel(1);
  setup.kinds = {SeatKind::Local, SeatKind::Remote, SeatKind::Remote, SeatKind::Local};
  Host host(std::move(setup));
  ASSERT_EQ(host.Join(1, "ANNA"), 1);
  ASSERT_EQ(host.Join(2, "BOB"), 2);
  std::map<ConnectionId, RecordPlay> copies;
  std::map<ConnectionId, std::size_t> read;
  for (const ConnectionId id : {1, 2}) {
    const auto record = ReadRecord(host.Last<State>(id)->record);
    ASSERT_TRUE(record);
    copies[id] = *StartRecordPlay(*record);
    read[id] = 0;
  }
  std::size_t checked = 0;
  const auto catchUp = [&] {
    for (const ConnectionId id : {1, 2}) {
      const auto& box = host.inbox[id];
      for (; read[id] < box.size(); ++read[id]) {
        const auto* moved = std::get_if<Moved>(&box[read[id]]);
        if (moved == nullptr) continue;
        RecordPlay& copy = copies[id];
        ASSERT_TRUE(PlayRecordMove(copy, moved->move)) << moved->index;
        const std::uint8_t turn = copy.result != ResultUndecided ? 0 : copy.turn;
        ASSERT_EQ(BoardHash(copy.board, turn), moved->hash) << moved->index;
        ++checked;
      }
    }
  };
  for (int guard = 0; guard < 4000 && host.table.Turn() != 0; ++guard) {
    catchUp();
    const ConnectionId mover = host.table.Turn();
    const RecordPlay& mine = copies[mover];
    ASSERT_EQ(mine.turn, mover);
    const ComputerMove m = ChooseComputerMove(mine.board, CreatureCodeOf(mover), DifficultyNormal);
    ASSERT_NE(m.kind, MoveNone);
    const RecordMove move = m.kind == MoveClone
                                ? RecordMove{RecordMove::Kind::Clone, {}, m.target}
                                : RecordMove{RecordMove::Kind::Jump, m.source, m.target};
    const auto index = static_cast<std::uint32_t>(host.table.Record().moves.size());
    host.Say(mover, MoveRequest{index, move});
    ASSERT_GT(host.table.Record().moves.size(), index) << "a legal move was refused";
  }
  catchUp();
  EXPECT_EQ(host.table.Turn(), 0);
  EXPECT_NE(host.table.Record().result, ResultUndecided);
  EXPECT_GT(host.table.Record().moves.size(), 20u);
  EXPECT_EQ(checked, host.table.Record().moves.size() * 2);  // every move, by both players
  std::string error;
  const auto back = ReadRecord(WriteRecord(host.table.Record()), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->result, host.table.Record().result);
}

TEST(Table, KeptTableReadsBack) {
  TableKeep keep;
  keep.code = "ABCD2345";
  keep.kinds = {SeatKind::Local, SeatKind::Local, SeatKind::Remote, SeatKind::Computer};
  keep.tokens[2] = "0123456789abcdef0123456789abcdef";
  keep.names = {"", "ANNA", "BOB 2", ""};
  const std::string text = WriteTableKeep(keep);
  EXPECT_EQ(text,
            "code ABCD2345\n"
            "seat 1 local \"ANNA\" -\n"
            "seat 2 remote \"BOB 2\" 0123456789abcdef0123456789abcdef\n"
            "seat 3 computer \"\" -\n");
  EXPECT_EQ(ReadTableKeep(text), keep);
  const char* damaged[] = {
      "",
      "seat 1 local \"ANNA\" -\n",
      "code ABCD2345\nseat 4 local \"A\" -\n",
      "code ABCD2345\nseat 1 alien \"A\" -\n",
      "code ABCD2345\nseat 1 local \"anna\" -\n",
      "code ABCD2345\nseat 1 local \"ANNA -\n",
      "code ABCD2345\nseat 1 remote \"A\" 0123\n",
      "code ABCD2345\nseat 1 local \"A\" -\nseat 1 local \"B\" -\n",
      "code ABCD2345\ncode ABCD2345\n",
      "code ab\n",
      "code ABCD2345\nwhat\n",
  };
  for (const char* t : damaged) EXPECT_FALSE(ReadTableKeep(t)) << t;
}

TEST(Table, AKeptTableOpensAgainWithItsSeatsAwayUntilTheyRejoin) {
  RowTable first;
  first.Say(1, MoveRequest{0, Clone(4, 5)});
  const TableKeep keep = first.table.Keep();
  TableSetup setup = RowSetup();
  setup.record = first.table.Record();
  setup.code = keep.code;
  setup.tokens = keep.tokens;
  Host again(std::move(setup));
  EXPECT_EQ(again.table.Record(), first.table.Record());
  EXPECT_EQ(again.table.Position(), first.table.Position());
  EXPECT_TRUE(again.table.SeatsView()[1].taken);
  EXPECT_TRUE(again.table.SeatsView()[1].away);
  EXPECT_EQ(again.Join(1, "", keep.tokens[2]), 2);
  EXPECT_EQ(again.Join(2, "", keep.tokens[1]), 1);
  EXPECT_FALSE(again.table.SeatsView()[1].away);
  EXPECT_EQ(again.Last<State>(1)->hash, first.Last<Moved>(1)->hash);
}

}  // namespace
