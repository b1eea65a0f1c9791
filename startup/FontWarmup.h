#pragma once
// Reads the font configuration (fontconfig's files and caches, some milliseconds) on a thread of
// its own while Qt opens the display, so that the start window's first text does not wait for it.
#include <thread>

namespace startup {

class FontWarmup {
 public:
  FontWarmup();
  ~FontWarmup();  // Wait
  FontWarmup(const FontWarmup&) = delete;
  FontWarmup& operator=(const FontWarmup&) = delete;
  void Wait();  // until the configuration is read; at once after the first call

 private:
  std::thread thread_;
};

}  // namespace startup
