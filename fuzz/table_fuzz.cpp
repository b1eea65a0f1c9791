// Fuzzes the host's message handling: the protocol decoder on the whole input, then a table fed
// the input's lines from three connections (two of them joined with the right code first) with
// the clock moving on between them. Nothing may crash or raise a sanitizer report; every line the
// table sends reads back, fits the size cap, and the table's record always replays by the rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Protocol.h"
#include "Table.h"
#include "UnitNiveaux.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "table_fuzz: %s\n", what);
    std::abort();
  }
}

net::TableSetup Setup(bool threePlayers) {
  net::TableSetup setup;
  setup.code = "FUZZCODE";
  setup.watchersMax = 2;
  if (threePlayers) {
    setup.record.players = 3;
    setup.record.start = BuiltInLevel(2);
    setup.kinds = {net::SeatKind::Local, net::SeatKind::Remote, net::SeatKind::Computer,
                   net::SeatKind::Remote};
  } else {
    // Row 5 only: R E P E R P, so that short move texts ("d5") are often legal.
    setup.record.gameType = RecordGameType::UserLevel;
    setup.record.players = 2;
    const std::uint8_t row[] = {CellRed, CellEmpty, CellPurple, CellEmpty, CellRed, CellPurple};
    for (int c = 1; c <= 6; ++c) setup.record.start[c][5] = row[c - 1];
    setup.kinds = {net::SeatKind::Local, net::SeatKind::Remote, net::SeatKind::Remote,
                   net::SeatKind::Local};
  }
  return setup;
}

void Carry(net::Table& table) {
  for (const auto& send : table.TakeSends()) {
    Check(!send.line.empty() && send.line.back() == '\n', "a line sent without its end");
    Check(send.line.size() <= net::LineMaxBytes + 1, "a line sent over the size cap");
    std::string error;
    Check(net::Decode(std::string_view(send.line).substr(0, send.line.size() - 1), &error)
              .has_value(),
          "a line the table sent does not read back");
  }
  table.TakeDrops();
  table.TakeEvents();
  Check(table.Turn() <= table.Record().players, "a turn past the players");
  Check(table.Record().moves.size() <= RecordMaxMoves, "a record over its move limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!net::Decode(input, &error)) Check(!error.empty(), "a refused line without a reason");

  net::Table table(Setup(size > 0 && (data[0] & 1) != 0));
  net::Millis now = 0;
  for (net::ConnectionId id = 1; id <= 3; ++id) table.Connected(id, "fuzz", now);
  for (net::ConnectionId id = 1; id <= 2; ++id) {
    const std::string hello = net::Encode(
        net::Hello{net::ProtocolVersion, net::GameVersion(), "FUZZCODE", "P", "", false});
    table.Received(id, std::string_view(hello).substr(0, hello.size() - 1), now);
  }
  Carry(table);
  // The input's first byte chooses the level (odd: three players). Then each line's first byte,
  // taken modulo 6 ('0'..'5' in the seeds), says what the rest is: '0'..'2' a line from
  // connection 1..3; '3' the clock moved on a second per byte, then a tick; '4' a connection
  // (the next byte) lost and made again; '5' the host playing a seat (the next byte) a move.
  std::size_t at = size > 0 ? 1 : 0;
  while (at < size) {
    std::size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = size;
    const std::string_view line = input.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    const std::uint8_t who = static_cast<std::uint8_t>(line[0]) % 6;
    const std::string_view rest = line.substr(1);
    if (who < 3) {
      table.Received(who + 1, rest, now);
    } else if (who == 3) {
      now += 1000 * static_cast<net::Millis>(rest.size() + 1);
      table.Tick(now);
    } else if (who == 4) {
      const net::ConnectionId id = rest.empty() ? 1 : static_cast<std::uint8_t>(rest[0]) % 3 + 1;
      table.Disconnected(id, now);
      table.Connected(id, "fuzz", now);
    } else {
      const auto move = ParseRecordMove(rest.substr(rest.empty() ? 0 : 1));
      if (move)
        table.PlayLocal(rest.empty() ? 1 : static_cast<std::uint8_t>(rest[0]) % 4, *move, now);
    }
    Carry(table);
  }
  const auto replay = ReplayRecord(table.Record());
  Check(replay.has_value(), "the table's record does not replay");
  Check(WriteRecord(table.Record()).size() <= RecordMaxBytes, "the table's record over its size");
  table.Close();
  Carry(table);
  return 0;
}
