#include "UserLevelFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

// Whether the folder belongs to the effective user (not the real one, as access() would ask), who
// may also create files there. A folder that merely lets the user write (one shared with others,
// or a system folder seen by root) is not the user's to fill with level files.
bool UsersOwnFolder(const std::string& folder) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 &&
         !SystemSoftwareFolder(folder);
}

std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

bool SystemSoftwareFolder(const std::string& folder) {
  for (const char* system :
       {"/usr/", "/opt/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/snap/", "/app/"}) {
    const std::string_view root(system);
    if (folder.starts_with(root) || folder == root.substr(0, root.size() - 1)) return true;
  }
  return false;
}

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  std::string data;
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    data = WithoutTrailingSlashes(xdgDataHome);
  } else if (home != nullptr && home[0] == '/') {
    data = WithoutTrailingSlashes(home);
    if (data == "/") data.clear();
    data += "/.local/share";
  } else {
    return "";
  }
  if (data == "/") data.clear();
  return data + "/DRAVELON/";
}

std::string UserLevelFolder(const std::string& programFolder, const char* xdgDataHome,
                            const char* home) {
  if (UsersOwnFolder(programFolder)) return programFolder;
  const std::string data = UserDataFolder(xdgDataHome, home);
  // Nowhere better: a save then says why it failed.
  return data.empty() ? programFolder : data;
}

namespace {
const char* HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = ::getpwuid(::geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return home;
}
}  // namespace

std::string UserLevelFolder(const std::string& programFolder) {
  return UserLevelFolder(programFolder, std::getenv("XDG_DATA_HOME"), HomeFolder());
}

std::string UserDataFolder() {
  return UserDataFolder(std::getenv("XDG_DATA_HOME"), HomeFolder());
}

bool CreateUserLevelFolder(const std::string& folder) {
  const std::string path = WithoutTrailingSlashes(folder);
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
