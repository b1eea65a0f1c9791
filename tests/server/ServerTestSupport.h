#pragma once
// What the table server's tests share: a connection that speaks the protocol one line at a time
// (an opener, a rejoining player), a level of one row whose play is worked out by hand,
// temporary state folders, and the server program started as a process of its own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameRecord.h"
#include "NetTestSupport.h"
#include "Protocol.h"

namespace servertest {

// A blocking connection to 127.0.0.1 whose reads give up after 10 s, so that a test that waits
// for a line the server never sends fails instead of hanging.
class LineClient {
 public:
  // `receiveBuffer` non-zero: the kernel's receive buffer made that small (a reader that stalls).
  explicit LineClient(std::uint16_t port, int receiveBuffer = 0) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0)
      setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    timeval wait{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~LineClient() { Close(); }
  LineClient(const LineClient&) = delete;
  LineClient& operator=(const LineClient&) = delete;

  bool Connected() const { return connected_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  void Say(const net::Message& message) { SayRaw(net::Encode(message)); }
  // False when not all of it could be sent: the connection was closed, or nothing was taken
  // for 10 s.
  bool SayRaw(const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
      const ssize_t n = send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // The next message other than a ping or a seats; nothing when the connection closed, the wait
  // ran out or the line could not be read.
  std::optional<net::Message> Next() {
    for (;;) {
      const auto line = Line();
      if (!line) return std::nullopt;
      auto message = net::Decode(*line);
      if (!message) return std::nullopt;
      if (std::holds_alternative<net::Ping>(*message) ||
          std::holds_alternative<net::Seats>(*message))
        continue;
      return message;
    }
  }
  template <typename M>
  std::optional<M> Next() {
    auto message = Next();
    if (!message || !std::holds_alternative<M>(*message)) return std::nullopt;
    return std::get<M>(*message);
  }
  // True once the server has closed the connection (after any lines still to read).
  bool ClosedByServer() {
    for (;;) {
      const auto line = Line();
      if (!line) return eof_;
    }
  }
  // True once the server has closed the connection, cleanly or with a reset (it closed with
  // lines of ours unread); false when it is still open after 10 s of silence.
  bool Gone() {
    char chunk[65536];
    for (;;) {
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n == 0) return true;
      if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    }
  }

 private:
  std::optional<std::string> Line() {
    for (;;) {
      const auto end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      char chunk[65536];
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) {
        eof_ = n == 0;
        return std::nullopt;
      }
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  int fd_ = -1;
  bool connected_ = false;
  bool eof_ = false;
  std::string buffer_;
};

inline net::Hello HelloFor(const std::string& code, const std::string& name,
                           const std::string& token = "") {
  return net::Hello{net::ProtocolVersion, net::GameVersion(), code, name, token, false};
}

// The row-5 boards and the hand-played row level of the network library's tests; a table opened
// on a server brings its players' names with it, so the level here has none of its own.
using nettest::RowBoard;
inline GameRecord RowLevel() {
  GameRecord r = nettest::RowLevel();
  r.seats[1] = {};
  r.seats[2] = {};
  return r;
}

inline RecordMove Clone(std::uint8_t col, std::uint8_t row) {
  return {RecordMove::Kind::Clone, {}, {col, row}};
}
inline RecordMove Jump(std::uint8_t c1, std::uint8_t r1, std::uint8_t c2, std::uint8_t r2) {
  return {RecordMove::Kind::Jump, {c1, r1}, {c2, r2}};
}

// A folder of its own under the system's temporary folder, removed at the end.
class StateFolder {
 public:
  StateFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kraklin-server-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~StateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The server program started with `args`, its standard output and error in files of `folder`.
class Program {
 public:
  // `notifySocket` non-empty: started as systemd starts a Type=notify service, told where to
  // say it is ready.
  Program(const std::string& folder, std::vector<std::string> args, const std::string& name,
          const std::string& notifySocket = "")
      : out_(folder + "/" + name + ".out"), err_(folder + "/" + name + ".err") {
    pid_ = fork();
    if (pid_ == 0) {
      if (notifySocket.empty())
        unsetenv("NOTIFY_SOCKET");
      else
        setenv("NOTIFY_SOCKET", notifySocket.c_str(), 1);
      const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<char*> argv;
      std::string path = KRAKLIN_SERVER_PATH;
      argv.push_back(path.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  // Its exit status (the signal's number plus 128 when a signal ended it).
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void Signal(int signal) { kill(pid_, signal); }
  std::string Out() const { return Read(out_); }
  std::string Err() const { return Read(err_); }
  // The port it listens on, from its log; 0 when it said nothing of it within 20 s.
  std::uint16_t Port() const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
      const std::string log = Err();
      const auto at = log.find(", port ");
      if (at != std::string::npos && log.find(';', at) != std::string::npos)
        return static_cast<std::uint16_t>(std::stoi(log.substr(at + 7)));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

 private:
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string out_, err_;
  pid_t pid_ = -1;
  bool waited_ = false;
};

}  // namespace servertest
