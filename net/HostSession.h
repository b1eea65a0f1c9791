#pragma once
// A table hosted on this machine: a Table served over TCP (IPv6 and IPv4) by a network thread of
// its own. The game's frame loop never waits on it: what the game does is posted to the network
// thread, what the table tells the game waits in a queue the frame loop empties.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Table.h"

namespace net {

struct HostOptions {
  std::string address;               // where to listen; empty: every address (IPv6 and IPv4)
  std::uint16_t port = DefaultPort;  // 0: a free port (tests)
  std::size_t newConnectionsPerAddress = 10;  // per 10 s; more are closed at once
};

class HostSession {
 public:
  HostSession();
  ~HostSession();  // closes the table (HostLeft to everyone) and joins the network thread
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Starts listening and the network thread. False, with a sentence in `error` ("Port 28437 is
  // in use"), when it cannot listen.
  bool Open(TableSetup setup, const HostOptions& options, std::string& error);
  std::uint16_t Port() const;  // the port listened on, once open

  // Called from the network thread whenever events wait (wakes the frame loop); may be empty.
  void SetWake(std::function<void()> wake);

  // --- from the game's thread; each returns at once ---
  void PlayLocal(std::uint8_t seat, const RecordMove& move);
  void ComputerTakes(std::uint8_t seat);  // a remote seat nobody took: a computer plays it
  void Close();                           // the table ends: HostLeft to everyone, the port closed

  // What happened since the last call, in order.
  std::vector<TableEvent> TakeEvents();
  // A copy of the table as it stands (seats, code, record), safe to read on the game's thread.
  struct Snapshot {
    GameRecord record;
    SeatViews seats;
    std::string code;
    TableKeep keep;
    bool open = false;
  };
  Snapshot Look() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// This machine's addresses worth telling a friend (not loopback), for the host's screen.
std::vector<std::string> LocalAddresses();

}  // namespace net
