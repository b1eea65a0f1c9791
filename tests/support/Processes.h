#pragma once
// Starting and waiting for the real programs in end-to-end tests; running a check as another user.
#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Runs a shell command to its end and returns what it printed, without the final line ends; empty
// when it failed.
std::string Output(const std::string& command);

// Whether a program of that name is on the PATH.
bool OnPath(const std::string& program);

// Starts a program with this process's environment, where `extraEnv` entries ("NAME=value")
// replace or add variables; returns its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
            posix_spawn_file_actions_t* actions = nullptr);

// Waits up to `limit` for the process; returns its wait status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit);

// What the window system knows of an X window (through xprop): the class part of WM_CLASS, which
// docks match against a desktop entry's StartupWMClass, and whether it has an icon (once it has
// one, waiting up to five seconds).
std::string WindowClass(const std::string& windowId);
bool WindowHasIcon(const std::string& windowId);

// The value of `key` in the desktop entry template desktop/<app>.desktop.in of the source tree.
std::string DesktopEntryValue(const std::string& app, const std::string& key);

// Runs `body` in a child process as the ordinary user "nobody" (65534), so that permissions hold
// that root would pass by; the result is the child's exit code (the number of failed checks), 255
// when the user could not be changed, 254 when the child did not exit normally. Needs root.
int RunAsOrdinaryUser(const std::function<int()>& body);
