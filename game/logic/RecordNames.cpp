/*
 * Builds the local date text, a record file name from it, and the list of old record files to
 * delete.
 */
#include "RecordNames.h"

#include <algorithm>

std::string LocalDateTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string RecordFileName(std::string_view dateTime, std::string_view gameType, int level,
                           int serial) {
  std::string name(dateTime);
  // "2026-12-17 14:02:33" becomes "2026-12-17_14-02-33".
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), ':', '-');
  name.append("_").append(gameType).append("-").append(std::to_string(level));
  if (serial > 1) name.append("-").append(std::to_string(serial));
  name.append(".krec");
  return name;
}

std::vector<std::string> RecordsBeyond(std::vector<std::string> names, std::size_t keep) {
  std::erase_if(names, [](const std::string& n) {
    // Hidden names and names not ending in .krec are dropped, so they are neither counted nor
    // removed.
    return n.size() < 6 || !n.ends_with(".krec") || n.front() == '.';
  });
  if (names.size() <= keep) return {};
  // Ascending order is oldest first, and the first size − keep names are returned: five names with
  // keep 2 give the three oldest.
  std::sort(names.begin(), names.end());
  names.resize(names.size() - keep);
  return names;
}
