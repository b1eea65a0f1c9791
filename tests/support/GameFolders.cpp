/*
 * Makes the bin folder, with any missing parents, inside the fresh temporary folder.
 */
#include "GameFolders.h"

#include <filesystem>

GameFolders::GameFolders() {
  std::filesystem::create_directories(ProgramFolder());
}
