/*
 * Reads a whole file in binary mode into a byte vector, or nothing when it cannot be opened.
 */
#include "FileBytes.h"

#include <fstream>
#include <iterator>

namespace engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
}

}  // namespace engine
