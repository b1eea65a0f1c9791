// Screenshots of what the board shows a player besides the creatures: the hint on a crowded board
// (hint.png, the target lit under the creatures), the keys' cursor on a slot behind a creature
// (cursor.png) and the line of a player who cannot move (pass.png). Run by hand:
// cue_screenshots <folder>. The game runs headless on the committed art with a fixed seed.
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "Didada.h"
#include "GameCatalogue.h"
#include "GameFolders.h"
#include "Rules.h"
#include "SourceTree.h"
#include "engine/HeadlessEngine.h"

namespace {

void Press(engine::HeadlessEngine& engine, int key) {
  engine.KeyDown(key);
  engine.KeyUp(key);
}

// Frames until MASTER's hint, worked out on its own thread in real time, is shown.
void WaitForHint(engine::HeadlessEngine& engine, const reefwar::TForm1& form) {
  for (int i = 0; i < 3000 && form.coach.hintTarget.col == 0; ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Run(engine::HeadlessEngine& engine, std::uint32_t ms) {
  for (std::uint32_t t = 0; t < ms; t += 16) {
    engine.Frame();
    engine.Advance(16);
  }
}

bool Save(const engine::Engine& engine, const std::string& path) {
  const engine::Surface& screen = const_cast<engine::Engine&>(engine).BackSurface();
  QImage image(screen.Width(), screen.Height(), QImage::Format_RGB32);
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      const engine::Rgb c = engine.GetPalette()[screen.At(x, y)];
      image.setPixel(x, y, qRgb(c.r, c.g, c.b));
    }
  }
  if (image.save(QString::fromStdString(path))) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// A window past its title, on the main menu.
struct Window {
  Window() : form(engine, folders.Paths()) {
    engine.LoadCatalogue(SourceAssetsFolder(), GameCatalogue());
    engine.Attach(form);
    engine.Frame();
    Press(engine, engine::vk::Space);
    engine.Frame();
    Press(engine, engine::vk::Space);
    engine.Frame();
  }
  void StartFree(int level, int players) {
    GameOptions& o = form.settings.options;
    o = {};
    o.gameType = GameTypeFree;
    o.playerCount = std::uint8_t(players);
    o.startLevel = std::uint8_t(level);
    o.difficulty = 3;
    o.playerType = {0, PlayerTypeHuman, PlayerTypeComputer, PlayerTypeComputer};
    form.phase.MenuShown = true;
    form.phase.OptionsShown = false;
    form.menu.MenuCursor = 1;
    form.menu.MenuSelectPending = true;
    engine.Frame();
    Run(engine, 6000);
  }
  GameFolders folders;
  engine::HeadlessEngine engine;
  reefwar::TForm1 form;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];

  {
    // A crowded level 39 after some moves of three players, red asking for the hint.
    Window w;
    w.StartFree(39, 3);
    for (int round = 0; round < 14; ++round) {
      Run(w.engine, 3000);
      if (w.form.play.turn != 1) continue;
      Press(w.engine, 'H');
      WaitForHint(w.engine, w.form);
      const CellPos target = w.form.coach.hintTarget;
      if (target.col != 0) {
        w.form.play.HoveredCell = target;
        w.form.Cliquesouris();
      }
    }
    Run(w.engine, 3000);
    Press(w.engine, 'H');
    WaitForHint(w.engine, w.form);
    w.form.pointerX = 620;
    w.form.pointerY = 300;
    w.form.blink.BlinkPhase = true;
    w.engine.Frame();
    if (!Save(w.engine, folder + "/hint.png")) return 1;

    // The cursor on the keys, on an empty slot above a creature.
    Press(w.engine, 'H');  // the hint hidden again
    w.form.blink.BlinkPhase = true;
    w.form.cursor.keysDriving = true;
    CellPos behind;
    ForEachCell([&](int c, int r) {
      if (behind.col == 0 && r < BoardSide && w.form.play.board[c][r] == CellEmpty &&
          IsCreature(w.form.play.board[c][r + 1])) {
        behind = {std::uint8_t(c), std::uint8_t(r)};
      }
    });
    if (behind.col != 0) w.form.PlaceBoardCursor(behind);
    w.engine.Frame();
    if (!Save(w.engine, folder + "/cursor.png")) return 1;
  }
  {
    // Level 1 for two: every slot purple's but red's one creature and one empty slot out of its
    // reach; red cannot move.
    Window w;
    w.StartFree(1, 2);
    Board& b = w.form.play.board;
    ForEachCell([&](int c, int r) {
      if (b[c][r] != CellNone) b[c][r] = CellPurple;
    });
    b[5][5] = CellRed;
    bool emptied = false;
    ForEachCell([&](int c, int r) {
      if (!emptied && b[c][r] == CellPurple && (std::abs(c - 5) > 2 || std::abs(r - 5) > 2)) {
        b[c][r] = CellEmpty;
        emptied = true;
      }
    });
    w.form.play.turn = 1;
    w.engine.Frame();
    Run(w.engine, 200);
    if (!Save(w.engine, folder + "/pass.png")) return 1;
  }
  return 0;
}
