#pragma once
// A player's (or a watcher's) side of a table on another machine: connects, says hello, keeps the
// heartbeat, rejoins with its seat token when the connection drops, and hands every message the
// host sends to the game through a queue. A network thread of its own; nothing here blocks the
// caller.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Address.h"
#include "Protocol.h"

namespace net {

struct JoinRequest {
  Address address;
  std::string code;
  std::string name;
  std::string token;  // from an earlier join of this table; empty: a new join
  bool watch = false;
};

// What the game learns from the connection besides the host's messages.
struct ConnectionNews {
  enum class Kind : std::uint8_t {
    Connecting,        // trying (again)
    Connected,         // hello sent
    HostNotAnswering,  // no connection, or the host silent 10 s; trying again
    Closed,            // given up: refused, the host left, or Leave was called
  };
  Kind kind = Kind::Connecting;
  std::string text;  // for the log and the screen: the reason (system font)
};

using ClientEvent = std::variant<Message, ConnectionNews>;

class ClientSession {
 public:
  ClientSession();
  ~ClientSession();  // leaves and joins the network thread
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  void SetWake(std::function<void()> wake);  // called from the network thread when events wait
  void Join(JoinRequest request);            // starts the network thread
  // To a table server: asks it to open `open`'s table and seat this player (the request's
  // address and name; no code yet). The server's Opened brings the code, which the game shows
  // for the others and which every later connection joins with, as Join's would.
  void OpenOnServer(JoinRequest request, Open open);
  // The seat's move at record index `index`. Not sent while the connection is down: after a
  // rejoin the host's State says where the table stands, and the game plays its turn from there.
  void SendMove(std::uint32_t index, const RecordMove& move);
  void AskState();  // the table here differs from the host's
  void Leave();     // closes; no more rejoining

  std::vector<ClientEvent> TakeEvents();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net
