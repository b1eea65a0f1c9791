#pragma once
// Where both programs keep the user level file: beside the programs when that folder is the
// user's own (a build folder, an install in the home folder), else in the user's data folder,
// $XDG_DATA_HOME/DRAVELON/ (a system-wide install: its folder belongs to root or to the system,
// and is never written, not even by root).
#include <string>

// Whether `folder` (absolute) lies where the system keeps installed software (/usr, /opt, ...),
// which the programs never write, whoever runs them.
bool SystemSoftwareFolder(const std::string& folder);

// The folder, with its trailing "/", that holds the user level file of programs in
// `programFolder`: `programFolder` itself when it is the effective user's own (owned by that user,
// writable and enterable, and not a system software folder), else
// `xdgDataHome` + "/DRAVELON/". An empty or relative `xdgDataHome` is ignored, as the XDG base
// directory rules ask, and `home` + "/.local/share" taken instead; with neither, `programFolder`.
std::string UserLevelFolder(const std::string& programFolder, const char* xdgDataHome,
                            const char* home);
// The same with $XDG_DATA_HOME and $HOME (the password database's home when HOME is unset).
std::string UserLevelFolder(const std::string& programFolder);

// The user's data folder for the game, with its trailing "/": `xdgDataHome` + "/DRAVELON/" (an
// empty or relative `xdgDataHome` ignored, `home` + "/.local/share" taken instead); empty with
// neither. The game keeps its game in progress and its game records there.
std::string UserDataFolder(const char* xdgDataHome, const char* home);
// The same with $XDG_DATA_HOME and $HOME (the password database's home when HOME is unset).
std::string UserDataFolder();

// Creates `folder` and its missing parents, new ones private to the user (0700) as the XDG rules
// ask; folders that exist are left as they are. True when the folder exists afterwards.
bool CreateUserLevelFolder(const std::string& folder);
