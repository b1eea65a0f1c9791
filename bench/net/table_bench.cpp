// What a table costs per move: the bytes sent (the whole-state line a joiner gets, the line each
// move is told in) and the host's handling of a move line (read, checked by the rules, applied,
// told to every connection). Level 1, three players, played to its end by NORMAL computers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Computer.h"
#include "Protocol.h"
#include "Rules.h"
#include "Table.h"
#include "UnitNiveaux.h"

namespace {

RecordMove Choose(const Board& board, std::uint8_t seat) {
  const ComputerMove m = ChooseComputerMove(board, CreatureCodeOf(seat), DifficultyNormal);
  return m.kind == MoveClone ? RecordMove{RecordMove::Kind::Clone, {}, m.target}
                             : RecordMove{RecordMove::Kind::Jump, m.source, m.target};
}

net::TableSetup Setup(net::SeatKind kind) {
  net::TableSetup setup;
  setup.record.date = "2026-12-17 20:45";
  setup.record.players = 3;
  setup.record.level = 1;
  setup.record.start = BuiltInLevel(1);
  setup.record.seats[1] = {false, "HOST"};
  setup.kinds = {kind, kind, kind, kind};
  return setup;
}

// The level played to its end at the host's machine alone; the lines it sent.
GameRecord WholeLevel() {
  net::Table table(Setup(net::SeatKind::Local));
  while (table.Turn() != 0)
    table.PlayLocal(table.Turn(), Choose(table.Position(), table.Turn()), 0);
  return table.Record();
}

void BM_BytesPerMove(benchmark::State& state) {
  const GameRecord record = WholeLevel();
  GameRecord half = record;
  half.moves.resize(record.moves.size() / 2);
  half.result = ResultUndecided;
  net::SeatViews seats{};
  for (int s = 1; s <= 3; ++s) seats[s] = {net::SeatKind::Remote, "PLAYER", true, false, false};
  std::size_t stateBytes = 0;
  for (auto _ : state) {
    const std::string line = net::Encode(net::State{WriteRecord(half), seats, 0x1234});
    stateBytes = line.size();
    benchmark::DoNotOptimize(line.data());
  }
  std::size_t movedBytes = 0;
  for (std::size_t i = 0; i < record.moves.size(); ++i) {
    movedBytes += net::Encode(net::Moved{static_cast<std::uint32_t>(i), record.moves[i],
                                         0xfedcba9876543210ULL})
                      .size();
  }
  state.counters["moves"] = static_cast<double>(record.moves.size());
  state.counters["state_bytes_mid_level"] = static_cast<double>(stateBytes);
  state.counters["state_bytes_at_end"] =
      static_cast<double>(net::Encode(net::State{WriteRecord(record), seats, 1}).size());
  state.counters["moved_bytes_per_move"] =
      static_cast<double>(movedBytes) / static_cast<double>(record.moves.size());
  state.counters["move_request_bytes"] = static_cast<double>(
      net::Encode(net::MoveRequest{42, RecordMove{RecordMove::Kind::Jump, {6, 5}, {4, 5}}}).size());
}
BENCHMARK(BM_BytesPerMove);

// One iteration: the whole level's move lines handled by a table with three remote players
// (and so three connections told each move). Items: the moves handled.
void BM_TableHandlesMoveLines(benchmark::State& state) {
  const GameRecord record = WholeLevel();
  std::vector<std::pair<std::uint8_t, std::string>> lines;  // (seat, line) of each move, no passes
  {
    auto play = StartRecordPlay(record);
    for (std::size_t i = 0; i < record.moves.size(); ++i) {
      if (record.moves[i].kind != RecordMove::Kind::Pass) {
        std::string line =
            net::Encode(net::MoveRequest{static_cast<std::uint32_t>(i), record.moves[i]});
        line.pop_back();
        lines.emplace_back(play->turn, std::move(line));
      }
      PlayRecordMove(*play, record.moves[i]);
    }
  }
  std::size_t sent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    net::Table table(Setup(net::SeatKind::Remote));
    for (net::ConnectionId id = 1; id <= 3; ++id) {
      table.Connected(id, "bench", 0);
      std::string hello = net::Encode(
          net::Hello{net::ProtocolVersion, net::GameVersion(), table.Code(), "P", "", false});
      hello.pop_back();
      table.Received(id, hello, 0);
    }
    table.TakeSends();
    table.TakeEvents();
    state.ResumeTiming();
    for (const auto& [seat, line] : lines) {
      table.Received(seat, line, 0);
      sent += table.TakeSends().size();
      table.TakeEvents();
    }
    if (table.Turn() != 0) state.SkipWithError("the level did not end");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
  state.counters["lines_sent_per_move"] =
      static_cast<double>(sent) / static_cast<double>(state.iterations() * lines.size());
}
BENCHMARK(BM_TableHandlesMoveLines)->Unit(benchmark::kMicrosecond);

}  // namespace
