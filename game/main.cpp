// reefwar: the full-screen game.
#include <cstdio>

#include "Didada.h"
#include "ProgramFolder.h"
#include "SettingsStore.h"
#include "UnitNiveaux.h"
#include "engine/SdlEngine.h"

int main() {
  InitialiseLevelTable();
  try {
    engine::SdlEngine display;  // the window carries the application title "KRAKLIN"
    const std::string programFolder = ProgramFolder();
    display.LoadCatalogue(engine::Engine::FindAssetsFolder(programFolder));
    TForm1 form(display, GamePaths{SettingsFilePath(), programFolder});
    return display.Run(form);
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "reefwar: %s\n", e.what());
    return 1;
  }
}
