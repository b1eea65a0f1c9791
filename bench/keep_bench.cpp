// What keeping the game in progress costs the frame loop at each move: the kept game and the
// level's record made as text (the writing itself is done on the file writer's thread).
#include <benchmark/benchmark.h>

#include "Computer.h"
#include "KeptGame.h"
#include "UnitNiveaux.h"

namespace {

// Level 39 for three, `moves` moves of EXPERT players kept, a turn start for each of red's turns.
KeptGame KeptMidGame(int moves) {
  KeptGame kept;
  GameRecord& r = kept.record;
  r.date = "2026-12-17 14:02";
  r.level = 39;
  r.players = 3;
  r.strength = DifficultyExpert;
  for (int p = 1; p <= 3; ++p) r.seats[p] = {p != 1, "PLAYER" + std::to_string(p)};
  r.start = BuiltInLevel(39);
  Board board = r.start;
  for (int i = 0; i < moves; ++i) {
    const int player = i % 3 + 1;
    const std::uint8_t colour = CreatureCodeOf(player);
    if (player == 1) kept.undo.push_back({board, 1, std::uint32_t(i)});
    const ComputerMove m = ChooseComputerMove(board, colour, DifficultyExpert);
    if (m.kind == MoveNone) break;
    r.moves.push_back({m.kind == MoveJump ? RecordMove::Kind::Jump : RecordMove::Kind::Clone,
                       m.kind == MoveJump ? m.source : CellPos{}, m.target});
    PlayMove(board, m, colour);
  }
  kept.recordFile = "2026-12-17_14-02-00_free-39.krec";
  return kept;
}

void BM_KeepAMove(benchmark::State& state) {
  const KeptGame kept = KeptMidGame(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string keptText = WriteKeptGame(kept);
    const std::string recordText = WriteRecord(kept.record);
    bytes = keptText.size() + recordText.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["moves"] = static_cast<double>(kept.record.moves.size());
}
BENCHMARK(BM_KeepAMove)->Arg(10)->Arg(60)->ArgName("moves")->Unit(benchmark::kMicrosecond);

}  // namespace
