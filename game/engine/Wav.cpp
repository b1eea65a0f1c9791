/*
 * Reads only the bytes of a WAV file to learn its format and the size of its sound data, with no
 * sound library. ReadWavInfo checks the RIFF and WAVE tags, then walks the chunks after them. It
 * takes channels, rate and sample width from the fmt chunk and stops at the first data chunk. Any
 * problem throws EngineError through Fail, and LengthMs turns the result into a playing time.
 */
#include "Wav.h"

#include <vector>

#include "FileBytes.h"
#include "Surface.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& path, const char* why) {
  throw EngineError("the sound file " + path + " is damaged: " + why);
}

}  // namespace

std::uint32_t WavInfo::LengthMs() const {
  const std::uint64_t bytesPerSecond =
      std::uint64_t(sampleRate) * channels * ((bitsPerSample + 7u) / 8u);
  if (bytesPerSecond == 0) return 0;
  // Rounds up: 44100 Hz stereo 16-bit makes 176400 bytes a second, so 176401 data bytes give 1001
  // ms.
  return std::uint32_t((std::uint64_t(dataBytes) * 1000 + bytesPerSecond - 1) / bytesPerSecond);
}

WavInfo ReadWavInfo(const std::string& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) throw EngineError("cannot open the sound file " + path);
  const std::vector<std::uint8_t>& d = *bytes;
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
      std::string(d.begin() + 8, d.begin() + 12) != "WAVE") {
    Fail(path, "not a WAV file");
  }
  WavInfo info;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= d.size()) {
    const std::string id(d.begin() + std::ptrdiff_t(at), d.begin() + std::ptrdiff_t(at + 4));
    const std::uint32_t size = U32(d, at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > d.size()) Fail(path, "truncated format");
      if (U16(d, body) != 1) Fail(path, "not PCM");
      info.channels = U16(d, body + 2);
      info.sampleRate = U32(d, body + 4);
      info.bitsPerSample = U16(d, body + 14);
      if (info.channels == 0 || info.sampleRate == 0 ||
          (info.bitsPerSample != 8 && info.bitsPerSample != 16)) {
        Fail(path, "unsupported format");
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) Fail(path, "data before format");
      if (size > d.size() - body) Fail(path, "truncated data");
      info.dataBytes = size;
      return info;
    }
    // A chunk running past the file's end ends the walk, so the file counts as having no sound
    // data.
    if (size > d.size() - body) break;
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  Fail(path, "no sound data");
}

}  // namespace engine
