#pragma once
// The format and length of a PCM WAV file, read without any sound library so that sound state can
// follow the clock with no sound device.
#include <cstdint>
#include <string>

namespace engine {

struct WavInfo {
  std::uint32_t sampleRate = 0;
  std::uint16_t channels = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t dataBytes = 0;
  // Playing time, rounded up to whole milliseconds so a sound never ends early.
  std::uint32_t LengthMs() const;
};

// Throws EngineError naming the file when it is missing or not a PCM WAV file.
WavInfo ReadWavInfo(const std::string& path);

}  // namespace engine
