// reefwar: the full-screen game.
#include <cstdio>

#include "Didada.h"
#include "UnitNiveaux.h"
#include "engine/SdlEngine.h"

int main() {
  InitialiseLevelTable();
  try {
    engine::SdlEngine display;  // the window carries the application title "KRAKLIN"
    display.LoadCatalogue(engine::Engine::FindAssetsFolder());
    TForm1 form(display);
    return display.Run(form);
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "reefwar: %s\n", e.what());
    return 1;
  }
}
