// Screenshots of a three-player game with MARKS on, as the player sees it and as seen in
// greyscale and through the protanopia, deuteranopia and tritanopia simulations (ColourVision.h).
// Run by hand when the art changes: marks_screenshots <folder> writes marks.png,
// marks-greyscale.png, marks-protanopia.png, marks-deuteranopia.png and marks-tritanopia.png.
// The game runs headless on the committed art with a fixed random seed, so the pictures repeat.
#include <QImage>
#include <cstdio>
#include <string>

#include "ColourVision.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "GameFolders.h"
#include "SourceTree.h"
#include "engine/HeadlessEngine.h"

namespace {

void Press(engine::HeadlessEngine& engine, int key) {
  engine.KeyDown(key);
  engine.KeyUp(key);
}

void Run(engine::HeadlessEngine& engine, std::uint32_t ms) {
  for (std::uint32_t t = 0; t < ms; t += 16) {
    engine.Frame();
    engine.Advance(16);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  GameFolders folders;
  engine::HeadlessEngine engine;
  reefwar::TForm1 form(engine, folders.Paths());
  engine.LoadCatalogue(SourceAssetsFolder(), GameCatalogue());
  engine.Attach(form);
  engine.Frame();
  Press(engine, engine::vk::Space);
  engine.Frame();
  Press(engine, engine::vk::Space);
  engine.Frame();

  // A free game on level 2: red a human, purple and blue computers; the human's moves are made by
  // the hint (H), so all three colours spread over the board.
  form.settings.marks = true;
  GameOptions& o = form.settings.options;
  o = {};
  o.gameType = GameTypeFree;
  o.playerCount = 3;
  o.startLevel = 2;
  o.playerType = {0, PlayerTypeHuman, PlayerTypeComputer, PlayerTypeComputer};
  form.phase.MenuShown = true;
  form.phase.OptionsShown = false;
  form.menu.MenuCursor = 1;
  form.menu.MenuSelectPending = true;
  engine.Frame();
  Run(engine, 6000);
  for (int move = 0; move < 6; ++move) {
    Run(engine, 3000);
    if (form.play.turn != 1) continue;
    Press(engine, 'H');
    Run(engine, 1500);
    // The hint selects the creature and blinks its target: click there.
    const CellPos target = form.coach.hintTarget;
    if (target.col != 0) {
      form.play.HoveredCell = target;
      form.Cliquesouris();
    }
  }
  Run(engine, 2500);
  form.pointerX = 600;
  form.pointerY = 300;
  form.blink.BlinkPhase = true;
  engine.Frame();

  const engine::Surface& screen = engine.BackSurface();
  const engine::Palette& palette = engine.GetPalette();
  using colourvision::Vision;
  const std::pair<Vision, const char*> outputs[] = {
      {Vision::Normal, "marks.png"},
      {Vision::Greyscale, "marks-greyscale.png"},
      {Vision::Protanopia, "marks-protanopia.png"},
      {Vision::Deuteranopia, "marks-deuteranopia.png"},
      {Vision::Tritanopia, "marks-tritanopia.png"}};
  for (const auto& [vision, name] : outputs) {
    QImage image(screen.Width(), screen.Height(), QImage::Format_RGB32);
    for (int y = 0; y < screen.Height(); ++y) {
      for (int x = 0; x < screen.Width(); ++x) {
        const engine::Rgb c = palette[screen.At(x, y)];
        const colourvision::Rgb8 seen = colourvision::Simulate(vision, {c.r, c.g, c.b});
        image.setPixel(x, y, qRgb(seen.r, seen.g, seen.b));
      }
    }
    const std::string path = std::string(argv[1]) + "/" + name;
    if (!image.save(QString::fromStdString(path))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
