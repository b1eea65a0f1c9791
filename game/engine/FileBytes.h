#pragma once
// Reading the little-endian binary files of the catalogue (BMP, WAV).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The whole file, or nothing when it cannot be opened.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

// Little-endian values at a byte offset; the caller has checked the size.
inline std::uint32_t U32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
         std::uint32_t(d[at + 3]) << 24;
}
inline std::uint16_t U16(const std::vector<std::uint8_t>& d, std::size_t at) {
  return std::uint16_t(d[at] | d[at + 1] << 8);
}

}  // namespace engine
