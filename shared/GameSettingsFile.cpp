/*
 * Finds where the settings file lies and reads the MARKS flag from it. FilePath without arguments
 * falls back to the password database for the home folder, then passes both values to the
 * two-argument form. That form drops trailing slashes and appends the fixed name. ReadMarks treats
 * a missing value as off and otherwise applies MarksValueOn.
 */
#include "GameSettingsFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace gamesettings {

std::string FilePath(const char* xdgConfigHome, const char* home) {
  std::string folder;
  // A relative $XDG_CONFIG_HOME is invalid and ignored, as the XDG base directory rules ask.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    folder = xdgConfigHome;
  } else if (home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.config";
  } else {
    return {};
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder != "/") folder += '/';
  return folder + "DRAVELON/KRAKLIN.ini";
}

std::string FilePath() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return FilePath(std::getenv("XDG_CONFIG_HOME"), home);
}

bool MarksValueOn(std::string_view value) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
  if (value.empty()) return false;
  bool nonZero = false;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    // "-000" has only zeros, so it is off, while "+07" is on.
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

std::string MarksValueText(bool on) {
  return on ? "1" : "0";
}

bool ReadMarks(const profile::ProfileFile& file) {
  const auto value = file.Find(Section, MarksKey);
  return value && MarksValueOn(*value);
}

bool ReadMarks(const std::string& path) {
  return ReadMarks(profile::ProfileFile::Load(path));
}

}  // namespace gamesettings
