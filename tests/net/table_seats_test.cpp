// The host letting the computer take the seats nobody has taken.
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "Table.h"

namespace {

using namespace net;
using namespace nettest;

// Checks that a three-player table with two remote seats hands only the still-open remote seat to
// the computer once BOB has joined. The host then plays that seat, and the change reaches the game
// record, the kept table, a KeepChanged event and a Seats message to connected players. A second
// call finds nothing open and raises no events.
TEST(TableSeats, TheComputerTakesOnlyTheRemoteSeatsNobodyTook) {
  TableSetup setup;
  setup.record = RowLevel();
  setup.record.players = 3;
  // Seat 3 carries a name but no computer flag; the name alone does not make it taken, so the
  // computer still gets it.
  setup.record.seats[3] = {false, "CARL"};
  setup.kinds = {SeatKind::Local, SeatKind::Local, SeatKind::Remote, SeatKind::Remote};
  setup.code = "ROWGAME2";
  Table table(setup);
  table.Connected(1, "peer", 0);
  table.Received(
      1,
      WithoutNewline(Encode(Hello{ProtocolVersion, GameVersion(), "ROWGAME2", "BOB", {}, false})),
      0);
  ASSERT_TRUE(table.SeatsView()[2].taken);
  // The join's events and sends are drained here so the checks below see only what
  // ComputerTakesOpenSeats produced.
  table.TakeEvents();
  table.TakeSends();

  table.ComputerTakesOpenSeats();
  EXPECT_EQ(table.SeatsView()[2].kind, SeatKind::Remote) << "BOB's seat stays his";
  EXPECT_EQ(table.SeatsView()[3].kind, SeatKind::Computer);
  EXPECT_TRUE(table.HostPlays(3));
  EXPECT_FALSE(table.HostPlays(2));
  EXPECT_TRUE(table.Record().seats[3].computer);
  EXPECT_EQ(table.Keep().kinds[3], SeatKind::Computer) << "a table opened again keeps it so";
  bool keepChanged = false;
  for (const TableEvent& e : table.TakeEvents())
    keepChanged |= e.kind == TableEvent::Kind::KeepChanged;
  EXPECT_TRUE(keepChanged);
  bool seatsSent = false;
  for (const Table::Send& s : table.TakeSends()) {
    const auto m = Decode(WithoutNewline(s.line));
    ASSERT_TRUE(m.has_value());
    if (const auto* seats = std::get_if<Seats>(&*m))
      seatsSent |= seats->seats[3].kind == SeatKind::Computer;
  }
  EXPECT_TRUE(seatsSent) << "everyone at the table is told";

  // Again: nothing left to take, nothing changes.
  table.ComputerTakesOpenSeats();
  EXPECT_TRUE(table.TakeEvents().empty());
}

}  // namespace
