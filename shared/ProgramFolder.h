#pragma once
// The folder of the running program, where its assets lie and, when the user may write there, the
// user level file (UserLevelFolder).
#include <string>

// The folder part of the program's own full path, with its trailing "/"; "./" when the path of
// the program cannot be found.
std::string ProgramFolder();
