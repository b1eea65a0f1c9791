#include <cstdio>

#include "Didada.h"
#include "SettingsStore.h"
#include "UserLevelFile.h"

void TForm1::FormCreate() {
  // The folder is made now so that the write at close only has the file to create.
  if (!settingsPath.empty()) CreateParentFolders(settingsPath);
  settings = ReadSettings(settingsPath);
  TimerFin.SetInterval(10);
}

void TForm1::FormClose() {
  if (settingsPath.empty()) {
    std::fprintf(stderr, "reefwar: settings not saved: no home folder for KRAKLIN.ini\n");
    return;
  }
  CreateParentFolders(settingsPath);
  const profile::Result result = WriteSettings(settingsPath, settings);
  if (!result.ok()) std::fprintf(stderr, "reefwar: settings not saved: %s\n", result.error.c_str());
}

bool TForm1::UserLevelFileExists() const {
  return FindUserLevelFile(programFolder).has_value();
}

void TForm1::ChargeUserlevel(std::uint8_t level) {
  const LoadedLevelFile levelFile = LoadUserLevelFile(programFolder);
  UserLevelFilePresent = levelFile.exists;
  const UserLevel loaded = ReadUserLevel(levelFile.file, level);
  // A damaged level is played like an undefined one: the menu refuses a board without slots.
  const bool usable = loaded.defined && !loaded.damaged;
  ForEachCell([&](int col, int row) {
    play.UserLevelBoard[col][row] = usable ? loaded.cells[col][row] : std::uint8_t{CellNone};
  });
}
