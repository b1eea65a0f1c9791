/*
 * Hosts a network table. An asio thread accepts connections, reads lines and hands them to a
 * Table; Carry then sends the lines the table queued, closes the connections it dropped, and
 * publishes its events and a snapshot under a mutex for the game thread. Public methods post onto
 * that thread, so the Table and the connection map are touched only there. A 250 ms tick drives
 * the table's own timing, and new connections are limited per address. Stop closes the table and
 * the listening port, and gives queued lines up to 1 s before cutting the connections.
 */
#include "HostSession.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "Address.h"
#include "Listener.h"

namespace net {

namespace {

using asio::ip::tcp;

constexpr std::chrono::milliseconds TickEvery{250};
// How long a closing table gives its last lines to leave before the connections are cut.
constexpr std::chrono::milliseconds FlushFor{1000};
constexpr Millis RateWindow = 10000;

Millis SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct HostSession::Impl {
  struct Conn {
    explicit Conn(asio::io_context& io) : socket(io), input(LineMaxBytes + 1) {}
    ConnectionId id = 0;
    std::string peer;
    tcp::socket socket;
    asio::streambuf input;
    std::deque<std::string> output;
    bool writing = false;
    // Set when the table drops a connection, on a refusal, or on a loss; reads stop and the socket
    // is shut once output is empty.
    bool closing = false;  // close once the lines queued are written
  };

  asio::io_context io;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  tcp::acceptor acceptor{io};
  asio::steady_timer ticker{io};
  asio::steady_timer flushTimer{io};
  std::thread thread;
  std::unique_ptr<Table> table;  // the network thread's alone
  // Connections the table knows, by id. A dropped one moves from here to closing, where it stays
  // until Shut.
  std::map<ConnectionId, std::shared_ptr<Conn>> conns;
  std::vector<std::shared_ptr<Conn>> closing;  // writing their last lines
  std::map<std::string, std::deque<Millis>> recentConnections;
  // Ids start at 1; 0 marks a refused connection the table was never told about.
  ConnectionId nextId = 1;
  std::size_t perAddress = 10;
  bool stopping = false;
  // Atomic: written by Listen on the caller's thread and read by Port from any thread.
  std::atomic<std::uint16_t> port{0};

  mutable std::mutex mutex;  // guards what follows
  std::vector<TableEvent> events;
  // The wake is called with its own lock held, so that once SetWake returns the old one is never
  // called again (its owner may then go).
  std::mutex wakeMutex;
  std::function<void()> wake;  // under wakeMutex
  Snapshot snapshot;

  // --- the network thread ---

  void Accept() {
    auto conn = std::make_shared<Conn>(io);
    acceptor.async_accept(conn->socket, [this, conn](const asio::error_code& error) {
      if (error) {
        // Errors other than cancellation keep accepting while the acceptor is open; the acceptor's
        // close in Stop aborts the accept and ends the loop.
        if (error != asio::error::operation_aborted && acceptor.is_open()) Accept();
        return;
      }
      asio::error_code ignored;
      const tcp::endpoint remote = conn->socket.remote_endpoint(ignored);
      conn->peer = PeerText(remote);
      // A refused connection gets one refusal line and is closed after it is written; the table
      // never hears of it.
      if (!Admit(PlainAddress(remote.address()))) {
        Event(std::string("refused ").append(conn->peer).append(": too many connections"));
        conn->output.push_back(Encode(Refused{Refusal::RateLimited, "TOO MANY CONNECTIONS"}));
        conn->closing = true;
        // Id 0 keeps Lost from telling the table about this connection.
        conn->id = 0;
        closing.push_back(conn);
        Write(conn);
      } else {
        conn->id = nextId++;
        conns[conn->id] = conn;
        conn->socket.set_option(tcp::no_delay(true), ignored);
        table->Connected(conn->id, conn->peer, SteadyNow());
        Carry();
        Read(conn);
      }
      Accept();
    });
  }

  // A sliding window per address: with perAddress 10 and the 10 s window, a connection arriving
  // while ten others from that address are under 10 s old is refused. Refusals are not recorded,
  // so they do not lengthen the wait.
  bool Admit(const std::string& address) {
    const Millis now = SteadyNow();
    auto& times = recentConnections[address];
    while (!times.empty() && now - times.front() >= RateWindow) times.pop_front();
    if (times.size() >= perAddress) return false;
    times.push_back(now);
    // Forget addresses quiet for the whole window.
    for (auto it = recentConnections.begin(); it != recentConnections.end();) {
      it = !it->second.empty() && now - it->second.back() >= RateWindow
               ? recentConnections.erase(it)
               : std::next(it);
    }
    return true;
  }

  void Read(const std::shared_ptr<Conn>& conn) {
    asio::async_read_until(conn->socket, conn->input, '\n',
                           [this, conn](const asio::error_code& error, std::size_t size) {
                             // A connection already closing or shut ignores what its read returns,
                             // such as one the table dropped meanwhile.
                             if (conn->socket.is_open() == false || conn->closing) return;
                             if (error) {
                               std::string why = error == asio::error::not_found
                                                     ? std::string("a line longer than ")
                                                           .append(std::to_string(LineMaxBytes))
                                                           .append(" bytes")
                                                 : error == asio::error::eof
                                                     ? std::string("closed by the other side")
                                                     : error.message();
                               Lost(conn, why);
                               return;
                             }
                             // size counts the newline, so size - 1 drops it; the table receives
                             // the line without it.
                             std::string line(asio::buffers_begin(conn->input.data()),
                                              asio::buffers_begin(conn->input.data()) +
                                                  static_cast<std::ptrdiff_t>(size - 1));
                             conn->input.consume(size);
                             table->Received(conn->id, line, SteadyNow());
                             Carry();
                             // Read again only if the table did not drop this connection during
                             // Carry.
                             if (!conn->closing && conn->socket.is_open()) Read(conn);
                           });
  }

  void Write(const std::shared_ptr<Conn>& conn) {
    // One async_write per connection at a time; the handler starts the next line.
    if (conn->writing) return;
    if (conn->output.empty()) {
      // With the queue empty, a closing connection is shut now, so a refusal or a farewell goes
      // out before the socket closes.
      if (conn->closing) Shut(conn);
      return;
    }
    conn->writing = true;
    // The line being written lives with its handler, whatever happens to the queue meanwhile.
    auto line = std::make_shared<std::string>(std::move(conn->output.front()));
    conn->output.pop_front();
    asio::async_write(conn->socket, asio::buffer(*line),
                      [this, conn, line](const asio::error_code& error, std::size_t) {
                        conn->writing = false;
                        if (error) {
                          // After a failed write the rest of the queue is discarded; the table
                          // hears of the loss only if it had not dropped the connection itself.
                          conn->output.clear();
                          if (!conn->closing) Lost(conn, error.message());
                          Shut(conn);
                          return;
                        }
                        Write(conn);
                      });
  }

  // The connection is gone from the other side (or unreadable): the table is told.
  void Lost(const std::shared_ptr<Conn>& conn, const std::string& why) {
    // The erase succeeds only once, so the table is told once even if both the read and the write
    // fail.
    if (conn->id != 0 && conns.erase(conn->id) > 0) {
      Event(std::string(conn->peer).append(": ").append(why));
      table->Disconnected(conn->id, SteadyNow());
      Carry();
    }
    conn->closing = true;
    conn->output.clear();
    Shut(conn);
  }

  // Taking a reference instead would let the erase below destroy the element it points to.
  void Shut(std::shared_ptr<Conn> conn) {  // a copy: `conn` may be an element of `closing`
    asio::error_code ignored;
    if (conn->socket.is_open()) {
      conn->socket.shutdown(tcp::socket::shutdown_both, ignored);
      conn->socket.close(ignored);
    }
    std::erase(closing, conn);
    // Once every connection is gone, Stop's flush wait ends early.
    if (stopping && closing.empty() && conns.empty()) flushTimer.cancel();
  }

  // Carries out what the table asked for, and shows the game what changed.
  void Carry() {
    for (auto& send : table->TakeSends()) {
      const auto it = conns.find(send.to);
      // Lines for a connection that is no longer in conns are discarded.
      if (it == conns.end()) continue;
      it->second->output.push_back(std::move(send.line));
      Write(it->second);
    }
    for (const auto& drop : table->TakeDrops()) {
      const auto it = conns.find(drop.id);
      if (it == conns.end()) continue;
      const auto conn = it->second;
      conns.erase(it);
      conn->closing = true;
      closing.push_back(conn);
      Write(conn);  // the lines queued first (a refusal, the host leaving), then closed
    }
    auto news = table->TakeEvents();
    bool waiting = false;
    {
      std::lock_guard lock(mutex);
      for (auto& e : news) events.push_back(std::move(e));
      // The snapshot is replaced on every Carry, so Look returns the table as of the latest
      // change.
      snapshot.record = table->Record();
      snapshot.seats = table->SeatsView();
      snapshot.code = table->Code();
      snapshot.keep = table->Keep();
      snapshot.open = !table->Closed();
      waiting = !events.empty();
    }
    // The wake is called only when events are waiting, after the event lock is released and with
    // wakeMutex held.
    if (!waiting) return;
    std::lock_guard lock(wakeMutex);
    if (wake) wake();
  }

  // Queues a log line without waking the game; the next Carry's wake lets it be seen.
  void Event(std::string text) {
    TableEvent e;
    e.kind = TableEvent::Kind::Log;
    e.text = std::move(text);
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
  }

  void Tick() {
    ticker.expires_after(TickEvery);
    ticker.async_wait([this](const asio::error_code& error) {
      // Once stopping is set, the tick chain ends.
      if (error || stopping) return;
      table->Tick(SteadyNow());
      Carry();
      Tick();
    });
  }

  // The table ends: everyone told, the port closed, the connections cut once their last lines
  // are written (or after FlushFor).
  void Stop() {
    if (stopping) return;
    stopping = true;
    // Close and Carry come before the acceptor closes, so the table's last lines and drops are
    // queued for every connection.
    table->Close();
    Carry();
    asio::error_code ignored;
    acceptor.close(ignored);
    ticker.cancel();
    flushTimer.expires_after(FlushFor);
    // The handler ignores the error, so it runs both when FlushFor expires and when the wait is
    // cancelled; either way every remaining connection is shut.
    flushTimer.async_wait([this](const asio::error_code&) {
      for (auto& [id, conn] : conns) closing.push_back(conn);
      conns.clear();
      while (!closing.empty()) Shut(closing.back());
    });
    // With nothing left to flush, the cancel runs the handler at once.
    if (closing.empty() && conns.empty()) flushTimer.cancel();
  }

  bool Listen(const HostOptions& options, std::string& error) {
    if (!ListenOn(acceptor, options.address, options.port, error)) return false;
    asio::error_code ec;
    // Read back from the socket, so a port the system chose is known to Port.
    port = acceptor.local_endpoint(ec).port();
    return true;
  }
};

HostSession::HostSession() : impl_(std::make_unique<Impl>()) {}

HostSession::~HostSession() {
  Impl& s = *impl_;
  if (s.thread.joinable()) {
    asio::post(s.io, [&s] { s.Stop(); });
    s.work.reset();
    s.thread.join();
  }
}

// Listen runs on the caller's thread before any thread starts, so a failure returns its error with
// nothing to clean up.
bool HostSession::Open(TableSetup setup, const HostOptions& options, std::string& error) {
  Impl& s = *impl_;
  if (s.thread.joinable()) {
    error = "The table is already open";
    return false;
  }
  if (!s.Listen(options, error)) return false;
  s.perAddress = options.newConnectionsPerAddress;
  s.table = std::make_unique<Table>(std::move(setup));
  // A first Carry publishes the snapshot before the game's first Look.
  s.Carry();
  s.work.emplace(s.io.get_executor());
  // Accept and Tick only queue their waits; they run once the thread calls io.run.
  s.Accept();
  s.Tick();
  s.thread = std::thread([&s] { s.io.run(); });
  return true;
}

std::uint16_t HostSession::Port() const {
  return impl_->port;
}

void HostSession::SetWake(std::function<void()> wake) {
  std::lock_guard lock(impl_->wakeMutex);
  impl_->wake = std::move(wake);
}

void HostSession::PlayLocal(std::uint8_t seat, const RecordMove& move) {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  asio::post(s.io, [&s, seat, move] {
    if (s.stopping) return;
    // A move the table refuses is only logged; Carry still runs so the game sees the log line.
    if (!s.table->PlayLocal(seat, move, SteadyNow())) {
      s.Event(std::string("the table refused the host's move ")
                  .append(RecordMoveText(move))
                  .append(" for seat ")
                  .append(std::to_string(seat)));
    }
    s.Carry();
  });
}

void HostSession::ComputerTakes(std::uint8_t seat) {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  asio::post(s.io, [&s, seat] {
    if (s.stopping) return;
    s.table->ComputerTakes(seat);
    s.Carry();
  });
}

void HostSession::Close() {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  asio::post(s.io, [&s] { s.Stop(); });
}

std::vector<TableEvent> HostSession::TakeEvents() {
  std::lock_guard lock(impl_->mutex);
  return std::exchange(impl_->events, {});
}

HostSession::Snapshot HostSession::Look() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->snapshot;
}

// Lists the addresses of interfaces that are up, leaving out loopback and IPv6 link-local ones,
// sorted and without duplicates. The list is empty if getifaddrs fails.
std::vector<std::string> LocalAddresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || (a->ifa_flags & IFF_LOOPBACK) != 0 ||
        (a->ifa_flags & IFF_UP) == 0)
      continue;
    if (a->ifa_addr->sa_family == AF_INET) {
      asio::ip::address_v4::bytes_type bytes;
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      // Copies the raw address bytes, in network order, into asio's byte array.
      std::memcpy(bytes.data(), &in->sin_addr, bytes.size());
      const asio::ip::address_v4 v4(bytes);
      if (!v4.is_loopback()) out.push_back(v4.to_string());
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      asio::ip::address_v6::bytes_type bytes;
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      std::memcpy(bytes.data(), &in6->sin6_addr, bytes.size());
      const asio::ip::address_v6 v6(bytes);
      if (!v6.is_loopback() && !v6.is_link_local()) out.push_back(v6.to_string());
    }
  }
  freeifaddrs(list);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace net
