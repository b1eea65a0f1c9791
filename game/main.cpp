// reefwar: the start window, then the full-screen game.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "Didada.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "SettingsStore.h"
#include "StartWindow.h"
#include "UnitNiveaux.h"
#include "UserLevelFolder.h"
#include "engine/SdlEngine.h"

namespace {

// Qt aborts when it finds no display; the game says so and ends as it does for its own display.
bool DisplayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

// Shows the start window modally; true when the player chose QUIT there, after the game window's
// close has written the settings. Qt lives only this long: the display opens afterwards.
bool StartWindowQuits(char* programName, TForm1& form) {
  // Qt takes the user's locale for the whole process; the game runs in the one it had before.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  bool quit = false;
  {
    int argc = 1;  // the program takes no arguments, and Qt is given none
    char* argv[] = {programName, nullptr};
    QApplication application(argc, argv);
    TForm2 start([&form] { form.FormClose(); });
    start.exec();
    quit = start.QuitChosen();
  }
  std::setlocale(LC_ALL, locale.c_str());
  return quit;
}

}  // namespace

int main(int, char** argv) {
  // Whatever goes wrong, the program ends with a message, never silently.
  try {
    InitialiseLevelTable();
    engine::SdlEngine display;  // opens its window only in Run; the title is "KRAKLIN"
    const std::string programFolder = ProgramFolder();
    display.LoadCatalogue(engine::Engine::FindAssetsFolder(programFolder), GameCatalogue());
    // Reads the settings; the user level file is looked for where the editor keeps it.
    TForm1 form(display, GamePaths{SettingsFilePath(), UserLevelFolder(programFolder)});
    if (!DisplayAvailable()) throw engine::EngineError("Cannot open the display: no DISPLAY");
    if (StartWindowQuits(argv[0], form)) return 0;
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
