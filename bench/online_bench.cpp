// The hosting game's frame with three players of other machines connected (their heartbeats
// arriving, the table's network thread running beside the frames), against the same game with
// three players at this machine and no table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ClientSession.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "engine/HeadlessEngine.h"

namespace {

struct HostedGame {
  engine::HeadlessEngine engine;
  // No settings file and no data folder: nothing is read or written.
  reefwar::TForm1 form{engine, reefwar::GamePaths{"", ProgramFolder(), ""}};
  std::vector<std::unique_ptr<net::ClientSession>> players;

  explicit HostedGame(bool remote) {
    engine.LoadCatalogue(engine::Engine::FindAssetsFolder(ProgramFolder()), GameCatalogue());
    engine.Attach(form);
    form.TimerPresent.SetEnabled(false);
    form.phase.TitleReached = true;
    GameOptions& o = form.settings.options;
    o.gameType = GameTypeFree;
    o.playerCount = 3;
    o.startLevel = 1;
    const std::uint8_t type = remote ? PlayerTypeRemote : PlayerTypeHuman;
    o.playerType = {0, type, type, type};
    form.hostOptions.port = 0;
    form.phase.MenuShown = true;
    form.menu.MenuCursor = 1;
    form.menu.MenuSelectPending = true;
    form.EcranFlip();
    if (!remote) return;
    for (int p = 0; p < 3; ++p) {
      players.push_back(std::make_unique<net::ClientSession>());
      players.back()->Join({{"127.0.0.1", form.online.port}, form.online.code, "P", {}, false});
    }
    // Until every seat is taken.
    for (int i = 0; i < 5000; ++i) {
      form.EcranFlip();
      bool all = true;
      for (int p = 1; p <= 3; ++p) all &= form.online.seats[p].taken;
      if (all) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

void BM_HostingFrame(benchmark::State& state) {
  HostedGame game(state.range(0) != 0);
  for (auto _ : state) {
    game.form.EcranFlip();
    for (auto& p : game.players) p->TakeEvents();
    benchmark::DoNotOptimize(game.engine.BackSurface().Row(0));
  }
  state.counters["seats_taken"] =
      double(game.form.online.seats[1].taken + game.form.online.seats[2].taken +
             game.form.online.seats[3].taken);
}
BENCHMARK(BM_HostingFrame)->Arg(0)->Arg(3)->ArgName("remote")->Unit(benchmark::kMicrosecond);

}  // namespace
