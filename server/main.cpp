// kraklin-server: the table server, as a program. Options, the state folder, the log on standard
// error, readiness told to systemd, and SIGTERM or SIGINT ending it with every table written.
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Server.h"

#ifndef KRAKLIN_VERSION
// Used by --version only when the build defines no KRAKLIN_VERSION of its own.
#define KRAKLIN_VERSION "1.0.0"
#endif

namespace {

constexpr const char* Usage =
    "Usage: kraklin-server [OPTION]...\n"
    "Holds tables of KRAKLIN for players who connect to it from anywhere.\n"
    "\n"
    "  --address ADDRESS     listen on this address only (default: every IPv6 and IPv4 address)\n"
    "  --port PORT           listen on this TCP port (default: 28437)\n"
    "  --state DIR           keep the tables in DIR (default: $STATE_DIRECTORY, else\n"
    "                        $XDG_STATE_HOME/kraklin-server, else ~/.local/state/kraklin-server)\n"
    "  --max-tables N        hold at most N tables (default: 1000)\n"
    "  --tables-per-address N\n"
    "                        one address may hold at most N tables open (default: 20)\n"
    "  --connections-per-address N\n"
    "                        one address may make at most N new connections in 10 s\n"
    "                        (default: 10; more are refused)\n"
    "  --computer-wait SECONDS\n"
    "                        a computer plays the seat of a player away this long (default: 120)\n"
    "  --idle-close SECONDS  close a table nobody is connected to after this long\n"
    "                        (default: 86400, one day; its record is kept)\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n";

// Serialises LogLine, so that lines from two callers never interleave on standard error.
std::mutex logMutex;

void LogLine(const std::string& line) {
  std::lock_guard lock(logMutex);
  std::fprintf(stderr, "kraklin-server: %s\n", line.c_str());
  std::fflush(stderr);
}

// Only plain decimal digits are accepted, at most 12 of them, so stoll can neither throw nor
// overflow, and signs, blanks and hex are refused. For example, "65536" with high 65535 gives
// nullopt, and "-1" already fails the digit check.
std::optional<long long> Number(std::string_view text, long long low, long long high) {
  if (text.empty() || text.size() > 12 ||
      text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const long long n = std::stoll(std::string(text));
  if (n < low || n > high) return std::nullopt;
  return n;
}

// Tries $STATE_DIRECTORY, then an absolute $XDG_STATE_HOME, then an absolute $HOME; a relative
// path is skipped. Empty when none applies, which main then reports as a usage error.
std::string DefaultStateFolder() {
  if (const char* state = std::getenv("STATE_DIRECTORY"); state != nullptr && *state != '\0') {
    // systemd may give several, separated by colons: the first is this service's.
    const std::string_view all(state);
    // "/var/lib/a:/var/lib/b" gives "/var/lib/a"; without a colon, find returns npos and the whole
    // value is kept.
    return std::string(all.substr(0, all.find(':')));
  }
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::string(xdg).append("/kraklin-server");
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::string(home).append("/.local/state/kraklin-server");
  return {};
}

// Tells systemd (Type=notify) with a datagram of its own protocol to $NOTIFY_SOCKET, as
// sd_notify does; nothing when not started by systemd.
void Notify(const char* state) {
  const char* path = std::getenv("NOTIFY_SOCKET");
  // Only an absolute path or an abstract name marked by a leading '@' is used.
  if (path == nullptr || (path[0] != '/' && path[0] != '@')) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::strlen(path);
  // Keeps the copy inside sun_path and leaves at least one zero byte after a path name, since the
  // address was zero-filled.
  if (length >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path, length);
  if (path[0] == '@') address.sun_path[0] = '\0';  // an abstract socket
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // The size counts only the name's bytes. An abstract name has no terminator, so any further byte
  // would become part of it.
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
  // MSG_NOSIGNAL keeps a closed socket from raising SIGPIPE; the result is ignored, so a failed
  // notice does not stop the server.
  sendto(fd, state, std::strlen(state), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address), size);
  close(fd);
}

// As many connections as the hard limit allows: three players and some watchers a table.
void RaiseFileLimit() {
  rlimit limit{};
  // Nothing changes when the limits cannot be read or the soft limit already equals the hard one.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// Exit status 2 marks a usage error, apart from the 1 that main returns when the server cannot
// start.
int Fail(const std::string& text) {
  std::fprintf(stderr, "kraklin-server: %s\nTry 'kraklin-server --help'.\n", text.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  server::ServerOptions options;
  options.stateFolder = DefaultStateFolder();
  // Options are handled in order, so an error earlier on the line is reported before a later
  // --help, and a repeated option keeps its last value.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("kraklin-server %s\n", KRAKLIN_VERSION);
      return 0;
    }
    const bool takesValue = arg == "--address" || arg == "--port" || arg == "--state" ||
                            arg == "--max-tables" || arg == "--tables-per-address" ||
                            arg == "--connections-per-address" || arg == "--computer-wait" ||
                            arg == "--idle-close";
    // A value joined by "=" (such as --port=80) is not recognised and counts as an unknown option.
    if (!takesValue) return Fail(std::string("unknown option ").append(arg));
    if (i + 1 >= argc) return Fail(std::string(arg).append(" needs a value"));
    const std::string_view value = argv[++i];
    if (arg == "--address") {
      options.address = value;
    } else if (arg == "--state") {
      if (value.empty()) return Fail("--state needs a folder");
      options.stateFolder = value;
    } else if (arg == "--port") {
      const auto n = Number(value, 0, 65535);
      if (!n) return Fail(std::string("--port takes 0 to 65535, not ").append(value));
      // Port 0 passes the check; the log line below prints server.Port() rather than this value.
      options.port = static_cast<std::uint16_t>(*n);
    } else if (arg == "--max-tables") {
      const auto n = Number(value, 1, 1000000);
      if (!n) return Fail(std::string("--max-tables takes 1 to 1000000, not ").append(value));
      options.maxTables = static_cast<std::size_t>(*n);
    } else if (arg == "--tables-per-address" || arg == "--connections-per-address") {
      const auto n = Number(value, 1, 1000000);
      if (!n) return Fail(std::string(arg).append(" takes 1 to 1000000, not ").append(value));
      (arg == "--tables-per-address" ? options.tablesPerAddress
                                     : options.newConnectionsPerAddress) =
          static_cast<std::size_t>(*n);
    } else {
      // Both timing options take up to a year in seconds and are stored in milliseconds: 120
      // becomes 120000, and the largest, 31536000, becomes 31536000000.
      const auto n = Number(value, 0, 365LL * 86400);
      if (!n) return Fail(std::string(arg).append(" takes seconds, not ").append(value));
      (arg == "--computer-wait" ? options.computerWait : options.idleClose) = *n * 1000;
    }
  }
  // Empty only when no --state was given and none of the environment variables gave a usable
  // folder.
  if (options.stateFolder.empty())
    return Fail("no folder for the tables: give --state DIR (HOME is not set)");

  // The database holds the seat tokens: its files are the owner's alone.
  umask(077);
  // Only the soft limit is raised, to the hard one; any failure is ignored.
  RaiseFileLimit();
  // SIGTERM and SIGINT wait for this thread alone: blocked before any other thread starts.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Blocked before the Server exists, so every thread it starts inherits the mask and the signals
  // stay pending for sigwait below instead of ending the process.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A write to a socket whose peer has gone then fails with an error instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  server::Server server(options, LogLine);
  std::string error;
  // A failed start is logged with its reason and ends with status 1 before readiness is ever sent.
  if (!server.Start(error)) {
    LogLine(error);
    return 1;
  }
  LogLine(std::string("listening on ")
              .append(options.address.empty() ? "every address" : options.address)
              .append(", port ")
              .append(std::to_string(server.Port()))
              .append("; tables kept in ")
              .append(options.stateFolder));
  Notify("READY=1");
  int signal = 0;
  // Returns once SIGTERM or SIGINT is pending; the other signals in the set stay blocked.
  sigwait(&stopSignals, &signal);
  // Sent before the tables are written, so systemd knows the stop has begun while Stop runs.
  Notify("STOPPING=1");
  LogLine(std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT")
              .append(": writing ")
              .append(std::to_string(server.Tables()))
              .append(" tables and stopping"));
  // The table count in the line above is read before Stop runs.
  server.Stop();
  LogLine("stopped");
  return 0;
}
