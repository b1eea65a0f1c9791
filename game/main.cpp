// reefwar: the full-screen game.
#include <cstdio>
#include <exception>

#include "Didada.h"
#include "UnitNiveaux.h"
#include "engine/SdlEngine.h"

int main() {
  // Whatever goes wrong, the program ends with a message, never silently.
  try {
    InitialiseLevelTable();
    engine::SdlEngine display;  // the window carries the application title "KRAKLIN"
    display.LoadCatalogue(engine::Engine::FindAssetsFolder());
    TForm1 form(display);
    return display.Run(form);
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "reefwar: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reefwar: stopped by an unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "reefwar: stopped by an unexpected error\n");
  }
  return 1;
}
