#pragma once
// A game window's own corner of the disk: a fresh temporary folder holding its settings file and
// its program folder (where the user level file is looked for), removed with everything in it at
// the end. No test touches the user's home folder.
#include <string>

#include "Didada.h"
#include "TempFolder.h"

class GameFolders {
 public:
  GameFolders();  // makes the program folder; the settings folder is left to the game

  reefwar::GamePaths Paths() const { return {SettingsFile(), ProgramFolder(), DataFolder()}; }
  std::string SettingsFile() const { return folder_ / "config/DRAVELON/KRAKLIN.ini"; }
  std::string ProgramFolder() const { return folder_ / "bin/"; }
  std::string UserLevelFile() const { return ProgramFolder() + "Levels.vrl"; }
  // Where the game in progress and the records are kept.
  std::string DataFolder() const { return folder_ / "data/DRAVELON/"; }
  // Any other place inside the folder.
  std::string operator/(const std::string& name) const { return folder_ / name; }

 private:
  TempFolder folder_;
};
