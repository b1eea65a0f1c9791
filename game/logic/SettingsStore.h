#pragma once
// The per-user settings file: the eighteen settings as text in the section "KRAKLIN" of
// $XDG_CONFIG_HOME/DRAVELON/KRAKLIN.ini (~/.config/DRAVELON/KRAKLIN.ini by default).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Profile.h"
#include "Settings.h"

inline constexpr std::string_view SettingsSection = "KRAKLIN";

// A stored number: "0x"/"0X" followed by hexadecimal digits (a text longer than two characters);
// otherwise, after leading blanks, "$" and hexadecimal digits, or decimal digits with an optional
// sign. Hexadecimal takes up to 32 bits (so "$FFFFFFFF" is -1); decimal must fit a 32-bit signed
// integer. Anything else, the empty text included, is no number.
std::optional<std::int32_t> ParseSettingNumber(std::string_view text);
// The number, or the default when the text is no number.
std::int32_t ReadSettingNumber(std::string_view text, std::int32_t defaultValue);
// An option byte: the low 8 bits of the number read.
std::uint8_t ReadOptionByte(std::string_view text, std::uint8_t defaultValue);

// The settings in the profile; the default of each value that is missing. A value that exists but
// is empty reads as the empty text for names and high-score lines and as the default for numbers.
Settings ReadSettings(const profile::ProfileFile& file);
Settings ReadSettings(const std::string& path);

// Writes all eighteen values in one atomic replacement of the file; on failure the file keeps its
// old content and the result names it.
profile::Result WriteSettings(const std::string& path, const Settings& settings);

// The write at exit, made so that two copies of the game running at once never undo each other:
// `asRead` is what this run read at its start, `now` what it holds at exit. A value is written
// when this run changed it, when the file lacks it, or when the file holds the same value in
// another form than the game writes (a number as "0x0A", say); a value that another copy changed
// meanwhile and this run did not is left as the file holds it. The best list is merged with the
// file's own (MergeHighScores). One atomic replacement; on failure the file keeps its old content.
profile::Result WriteChangedSettings(const std::string& path, const Settings& asRead,
                                     const Settings& now);

// The settings file for these environment values (null when unset): $XDG_CONFIG_HOME when it is
// an absolute path, else $HOME/.config; empty when neither gives a folder.
std::string SettingsFilePath(const char* xdgConfigHome, const char* home);
// The same from the process environment (and the password database when $HOME is unset).
std::string SettingsFilePath();

// Moves a settings file that cannot be used out of the way, keeping its bytes, to a free name
// beside it that says so: "KRAKLIN.ini.damaged", else "KRAKLIN.ini.damaged-2", -3, ... Returns the
// new name; empty when nothing could be moved (the reason in `error`).
std::string MoveDamagedFileAside(const std::string& path, std::string& error);

// Creates the folder of the file and its missing parents, each with mode 0700; false when that
// fails.
bool CreateParentFolders(const std::string& filePath);
