#pragma once
// The game's per-user settings file as far as both programs need it: where it lies, and the one
// value the editor reads from it, MARKS (each player's creatures carry a mark of their own shape,
// so that the players differ without colour). The editor only ever reads the file; the game reads
// and writes it through its settings store.
#include <string>
#include <string_view>

#include "Profile.h"

namespace gamesettings {

inline constexpr std::string_view Section = "KRAKLIN";
inline constexpr std::string_view MarksKey = "MARKS";

// $XDG_CONFIG_HOME/DRAVELON/KRAKLIN.ini when $XDG_CONFIG_HOME is an absolute path, else
// $HOME/.config/DRAVELON/KRAKLIN.ini; empty when neither gives a folder (null: unset).
std::string FilePath(const char* xdgConfigHome, const char* home);
// The same from the process environment (and the password database when $HOME is unset).
std::string FilePath();

// A stored MARKS value: on when it is a decimal number other than 0 (blanks around it and a sign
// allowed); anything else, the empty text included, is off, the default.
bool MarksValueOn(std::string_view value);
// How the game writes it.
std::string MarksValueText(bool on);

// MARKS in the settings file; off when the file, the section or the value is missing.
bool ReadMarks(const profile::ProfileFile& file);
bool ReadMarks(const std::string& path);

}  // namespace gamesettings
