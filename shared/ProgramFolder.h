#pragma once
// The folder of the running program, where the user level file lives.
#include <string>

// The folder part of the program's own full path, with its trailing "/"; "./" when the path of
// the program cannot be found.
std::string ProgramFolder();
