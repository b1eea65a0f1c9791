#pragma once
// The table server: many tables on one port, each a net::Table (the same rules as the game's
// embedded host), served by one network thread. A connection's first line says where it goes: a
// hello goes to the table with its join code, an open makes a new table and seats its opener.
// Computer seats and stand-ins are played by the server; MASTER's searches run on a pool of
// workers, never on the network thread. Every table is kept in a database in the state folder
// and comes back when the server starts again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Protocol.h"
#include "Table.h"

namespace server {

struct ServerOptions {
  std::string address;                    // where to listen; empty: every address
  std::uint16_t port = net::DefaultPort;  // 0: a free port (tests)
  std::string stateFolder;                // the database's folder
  std::size_t maxTables = 1000;
  std::size_t tablesPerAddress = 20;           // tables opened from one address and still open
  net::Millis computerWait = 120000;           // before a computer plays an absent player's seat
  net::Millis idleClose = 24LL * 3600 * 1000;  // a table nobody is connected to is closed
  net::Millis computerDelay = 600;             // before a computer's move is played
  std::size_t newConnectionsPerAddress = 10;   // per 10 s
  int messagesPer10s = 100;                    // from one connection; more closes it
  std::size_t sendQueueBytes = 1 << 20;        // a connection that falls further behind is closed
  std::size_t workers = 0;                     // MASTER's searches; 0: one a core
};

class Server {
 public:
  using Log = std::function<void(const std::string&)>;  // one line, from any thread
  Server(ServerOptions options, Log log);
  ~Server();  // Stop
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the store, brings its tables back, listens and starts the network thread. False, with
  // a sentence in `error`, when it cannot listen or has nowhere to keep its tables.
  bool Start(std::string& error);
  std::uint16_t Port() const;
  std::size_t Tables() const;  // open now
  // Every table written, every connection closed, the threads ended. The tables stay open in the
  // store and come back at the next start.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
