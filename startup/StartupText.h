#pragma once
// The words a program says when it cannot start: one line naming what is wrong and what to do.
#include <string>
#include <vector>

namespace startup {

// Why the display could not be opened, from the variables that chose it (null or empty when
// unset), and what to do; `program` names the program for the person ("the game", "the editor").
std::string DisplayFailureText(const char* qtPlatform, const char* display,
                               const char* waylandDisplay, const std::string& program);

// Whether any variable names a display (or a platform that needs none) to open.
bool DisplayNamed(const char* qtPlatform, const char* display, const char* waylandDisplay);

// A catalogue file missing or damaged (`what` names it with its path), and what to do.
std::string AssetFailureText(const std::string& what);

// No assets folder in any of the places looked in, and what to do.
std::string MissingAssetsText(const std::vector<std::string>& foldersLookedIn);

}  // namespace startup
