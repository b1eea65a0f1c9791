/*
 * Process helpers for the tests: running a shell command and keeping its output, spawning a
 * program with extra environment variables, polling for its exit, reading X window properties with
 * xprop, reading keys from desktop entry templates, and running code in a forked child under other
 * ids.
 */
#include "Processes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    // A failing command's output is thrown away, so callers see empty text for failure.
    if (::pclose(pipe) != 0) out.clear();
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool OnPath(const std::string& program) {
  // The shell's command -v exits with zero only when the name resolves.
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            posix_spawn_file_actions_t* actions) {
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool overridden = false;
    // Entries are compared by the text before '='. An inherited entry is dropped when extraEnv
    // names the same variable, so extraEnv replaces it instead of adding a second one.
    for (const std::string& extra : extraEnv) overridden |= nameOf(entry) == nameOf(extra);
    if (!overridden) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argv, envp;
  // The pointers point into args and env, which outlive the posix_spawnp call.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp searches PATH for argv[0]; failure gives -1.
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    // Polls with WNOHANG every 20 ms and returns the raw status once the child is reaped, or -1
    // when the limit passes first.
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string WindowClass(const std::string& windowId) {
  // WM_CLASS(STRING) = "instance", "class"
  const std::string line = Output("xprop -id " + windowId + " WM_CLASS 2>/dev/null");
  // Takes the last quoted value: for = "a", "b" it returns b. A line with fewer than two quotes
  // gives "".
  const std::size_t end = line.rfind('"');
  if (end == std::string::npos || end == 0) return "";
  const std::size_t start = line.rfind('"', end - 1);
  return start == std::string::npos ? "" : line.substr(start + 1, end - start - 1);
}

bool WindowHasIcon(const std::string& windowId) {
  // The game sets its icon just after its window appears: allow it a moment.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The property is read at least once, and then every 100 ms until the five seconds are up.
  do {
    const std::string first =
        Output("xprop -id " + windowId + " _NET_WM_ICON 2>/dev/null | head -n 2");
    if (first.find("Icon (") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

std::string DesktopEntryValue(const std::string& app, const std::string& key) {
  std::ifstream entry(std::string(KRAKLIN_SOURCE_DIR) + "/desktop/" + app + ".desktop.in");
  for (std::string line; std::getline(entry, line);) {
    // The first line starting with key= decides, and the text after '=' is returned; a missing
    // file or key gives "".
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return "";
}

int RunAsOrdinaryUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The group is set before the user, because after setuid the process could no longer change
    // its group. A failure to change either ends the child with 255.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that did not exit normally, such as one ended by a signal, is reported as 254.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}
