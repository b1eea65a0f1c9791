#pragma once
// The source tree's assets, for tests that run the real catalogue. The programs themselves look
// only beside themselves; tests pass this folder in.
#include <string>

inline std::string SourceAssetsFolder() {
  return std::string(KRAKLIN_SOURCE_DIR) + "/game/assets";
}
