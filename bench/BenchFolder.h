#pragma once
// Temporary program folders for the benchmarks, and a user level file with all fifty levels.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "UserLevelFile.h"

// A temporary folder, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "kraklin-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern + "/";
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A level with every kind of cell, different for each n.
inline Board BenchLevelBoard(int n) {
  Board b{};
  const std::uint8_t codes[] = {CellNone, CellEmpty, CellRed, CellPurple, CellBlue};
  ForEachCell([&](int col, int row) { b[col][row] = codes[(col * 7 + row * 3 + n) % 5]; });
  return b;
}

// All fifty levels, in the file name the editor creates or in another.
inline void WriteAllLevels(const std::string& folder, std::string_view name = EditorLevelFileName) {
  const std::string path = folder + std::string(name);
  for (int n = 1; n <= UserLevelCount; ++n) {
    if (!WriteUserLevel(path, n, BenchLevelBoard(n), "12/05/2025").ok()) std::abort();
  }
}
