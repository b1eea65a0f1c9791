#pragma once
// The options of a table server that a test runs in its own process: on 127.0.0.1 at a port the
// system chooses, its store in the test's folder, a computer's move after 20 ms.
#include <cstddef>
#include <string>

#include "Server.h"

inline server::ServerOptions LoopbackServerOptions(const std::string& stateFolder,
                                                   std::size_t workers = 1) {
  server::ServerOptions options;
  options.address = "127.0.0.1";
  options.port = 0;
  options.stateFolder = stateFolder;
  options.computerDelay = 20;
  options.workers = workers;
  return options;
}
