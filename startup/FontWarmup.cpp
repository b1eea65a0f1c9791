#include "FontWarmup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace startup {

FontWarmup::FontWarmup() {
  try {
    // Fontconfig is safe to use from several threads: whoever asks next finds it read.
    thread_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread: the configuration is read when the first text needs it, as without this.
  }
}

FontWarmup::~FontWarmup() {
  Wait();
}

void FontWarmup::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace startup
