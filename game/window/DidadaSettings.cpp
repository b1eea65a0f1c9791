#include <cstdio>

#include "Didada.h"
#include "SettingsStore.h"
#include "UserLevelCache.h"
#include "UserLevelFile.h"

namespace reefwar {

void TForm1::FormCreate() {
  // The folder is made now so that the write at close only has the file to create.
  if (!settingsPath.empty()) CreateParentFolders(settingsPath);
  const profile::ProfileFile file = profile::ProfileFile::Load(settingsPath);
  if (!file.Problem().empty()) {
    // A file that cannot be read would refuse every later write too, and every run would lose its
    // settings: it goes aside, whole, and the close writes a fresh one.
    std::string error;
    const std::string aside = MoveDamagedFileAside(settingsPath, error);
    if (!aside.empty()) {
      std::fprintf(stderr, "reefwar: settings file not read, defaults used: %s; moved to %s\n",
                   file.Problem().c_str(), aside.c_str());
      settingsNotice = "Your settings file could not be read. It was moved to " + aside +
                       ", and the game starts from the default settings.";
    } else {
      std::fprintf(stderr, "reefwar: settings file not read, defaults used: %s; %s\n",
                   file.Problem().c_str(), error.c_str());
      settingsNotice = "Your settings file " + settingsPath +
                       " cannot be read or replaced, so nothing will be saved: " + error + ".";
    }
  }
  settings = ReadSettings(file);
  settingsAsRead = settings;
  TimerFin.SetInterval(10);
}

void TForm1::FormClose() {
  EnterCelebratedResult();
  fileWriter.Flush();  // the game in progress and its record are on disk before the game ends
  if (settingsPath.empty()) {
    std::fprintf(stderr, "reefwar: settings not saved: no home folder for KRAKLIN.ini\n");
    return;
  }
  CreateParentFolders(settingsPath);
  const profile::Result result = WriteChangedSettings(settingsPath, settingsAsRead, settings);
  if (!result.ok()) std::fprintf(stderr, "reefwar: settings not saved: %s\n", result.error.c_str());
}

bool TForm1::UserLevelFileExists() const {
  return FindUserLevelFile(programFolder).has_value();
}

void TForm1::ChargeUserlevel(std::uint8_t level) {
  const UserLevelCache::Loaded result = userLevelCache.Load(programFolder, level);
  // Once per problem, not once per frame of the options screen.
  if (!result.newProblem.empty()) {
    std::fprintf(stderr, "reefwar: user levels not read: %s\n", result.newProblem.c_str());
  }
  UserLevelFilePresent = result.exists;
  const UserLevel& loaded = result.level;
  // A damaged level is played like an undefined one: the menu refuses a board without slots.
  const bool usable = loaded.defined && !loaded.damaged;
  ForEachCell([&](int col, int row) {
    play.UserLevelBoard[col][row] = usable ? loaded.cells[col][row] : std::uint8_t{CellNone};
  });
}

}  // namespace reefwar
