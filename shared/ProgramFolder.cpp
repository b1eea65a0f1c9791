/*
 * Finds the running program's folder from the /proc/self/exe link, keeping the trailing slash, or
 * "./" when that fails.
 */
#include "ProgramFolder.h"

#include <unistd.h>

#include <climits>

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return "./";
  std::string full(path, static_cast<std::size_t>(n));
  const std::size_t slash = full.rfind('/');
  if (slash == std::string::npos) return "./";
  return full.substr(0, slash + 1);
}
