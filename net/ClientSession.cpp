/*
 * Runs the client side of a remote table on its own asio thread. Public calls post work to the
 * io_context, so the connection state is touched only on that thread, and events reach the game
 * through a mutex-guarded queue plus an optional wake callback. Each connection attempt gets a
 * number, and every handler compares it with the current one, so work left over from a dropped
 * attempt stops. An attempt resolves, connects, sends Open or Hello, then reads lines, pings every
 * 2 s and watches for 10 s of silence. Any failure retries after 2 s; Refused, HostLeft or Leave
 * closes for good.
 */
#include "ClientSession.h"

#include <asio.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace net {

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds PingEvery{2000};
constexpr std::chrono::milliseconds HostSilentAfter{10000};
constexpr std::chrono::milliseconds RetryAfter{2000};
constexpr std::chrono::milliseconds WatchEvery{500};

}  // namespace

struct ClientSession::Impl {
  asio::io_context io;
  // Keeps io.run from returning while nothing is pending; the destructor resets it so run ends
  // once Close's handlers finish.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  tcp::resolver resolver{io};
  // One connection attempt's socket and input. Each attempt has its own, held by its handlers:
  // an operation of a dropped attempt may still complete (even with data) after the next one
  // began, and must find its own buffer, never the new one's.
  struct Link {
    // Room for a line of LineMaxBytes plus its newline; a longer line makes the read fail with
    // not_found.
    explicit Link(asio::io_context& io) : socket(io), input(LineMaxBytes + 1) {}
    tcp::socket socket;
    asio::streambuf input;
  };
  std::shared_ptr<Link> link;
  std::deque<std::string> output;
  bool writing = false;
  asio::steady_timer pingTimer{io};
  asio::steady_timer watchTimer{io};
  asio::steady_timer retryTimer{io};
  std::thread thread;

  // The network thread's alone.
  JoinRequest request;
  // To a table server: the table to open when the request has no code yet. Once the server has
  // answered with the code, every later connection joins that table like any other player.
  std::optional<Open> open;
  bool connected = false;
  bool closed = false;
  unsigned attempt = 0;  // handlers of an earlier connection see another number and stop
  Clock::time_point heard;

  std::mutex mutex;  // guards what follows
  std::vector<ClientEvent> events;
  // The wake is called with its own lock held, so that once SetWake returns the old one is never
  // called again (its owner may then go).
  std::mutex wakeMutex;
  std::function<void()> wake;  // under wakeMutex

  // The event lock is released before the wake runs, so the game's TakeEvents can take the queue
  // while the wake is called.
  void Push(ClientEvent event) {
    {
      std::lock_guard lock(mutex);
      events.push_back(std::move(event));
    }
    std::lock_guard lock(wakeMutex);
    if (wake) wake();
  }
  void News(ConnectionNews::Kind kind, std::string text) {
    Push(ConnectionNews{kind, std::move(text)});
  }

  void Connect() {
    if (closed) return;
    // Captured as mine by every handler of this attempt; a later Drop raises attempt and silences
    // them all.
    const unsigned mine = ++attempt;
    link = std::make_shared<Link>(io);
    News(ConnectionNews::Kind::Connecting, AddressText(request.address));
    resolver.async_resolve(
        request.address.host, std::to_string(request.address.port),
        [this, mine](const asio::error_code& error, const tcp::resolver::results_type& results) {
          if (mine != attempt || closed) return;
          if (error) {
            Retry(std::string("cannot find ")
                      .append(request.address.host)
                      .append(": ")
                      .append(error.message()));
            return;
          }
          asio::async_connect(
              link->socket, results,
              [this, mine, held = link](const asio::error_code& error, const tcp::endpoint&) {
                if (mine != attempt || closed) return;
                if (error) {
                  Retry(std::string("cannot connect to ")
                            .append(AddressText(request.address))
                            .append(": ")
                            .append(error.message()));
                  return;
                }
                Connected();
              });
        });
  }

  void Connected() {
    asio::error_code ignored;
    link->socket.set_option(tcp::no_delay(true), ignored);
    connected = true;
    heard = Clock::now();
    News(ConnectionNews::Kind::Connected, AddressText(request.address));
    // With no code yet and an Open given, the server is asked to open the table. Once Opened has
    // filled request.code, each reconnect sends Hello instead.
    if (request.code.empty() && open) {
      Send(*open);
    } else {
      Send(Hello{ProtocolVersion, GameVersion(), request.code, request.name, request.token,
                 request.watch});
    }
    Read(attempt);
    Heartbeat(attempt);
    Watch(attempt);
  }

  void Read(unsigned mine) {
    asio::async_read_until(
        link->socket, link->input, '\n',
        [this, mine, held = link](const asio::error_code& error, std::size_t size) {
          if (mine != attempt || closed) return;
          if (error) {
            Retry(error == asio::error::not_found ? std::string("the host sent a line too long")
                  : error == asio::error::eof     ? std::string("the host closed the connection")
                                                  : error.message());
            return;
          }
          // size counts the newline, so size - 1 drops it. consume(size) leaves any bytes past the
          // newline for the next read.
          const std::string line(
              asio::buffers_begin(held->input.data()),
              asio::buffers_begin(held->input.data()) + static_cast<std::ptrdiff_t>(size - 1));
          held->input.consume(size);
          heard = Clock::now();
          std::string why;
          auto message = Decode(line, &why);
          if (!message) {
            Retry(std::string("an unreadable message from the host: ").append(why));
            return;
          }
          if (const auto* welcome = std::get_if<Welcome>(&*message)) {
            // The token is kept so that a reconnect through Retry sends it in Hello and asks for
            // the same seat.
            if (!welcome->token.empty()) request.token = welcome->token;
          }
          if (const auto* opened = std::get_if<Opened>(&*message)) request.code = opened->code;
          // A Ping only refreshes heard, set above; it is not handed to the game.
          if (std::holds_alternative<Ping>(*message)) {
            Read(mine);
            return;
          }
          const bool refused = std::holds_alternative<Refused>(*message);
          const bool hostLeft = std::holds_alternative<HostLeft>(*message);
          const Refused* refusal = std::get_if<Refused>(&*message);
          // The refusal text is copied before the message is moved into the queue.
          const std::string refusalText = refusal != nullptr ? refusal->text : std::string();
          Push(std::move(*message));
          if (refused || hostLeft) {
            // Final: a refused join is not tried again (the player types a new one).
            Close(hostLeft ? std::string("THE HOST HAS LEFT") : refusalText);
            return;
          }
          Read(mine);
        });
  }

  void Send(const Message& message) {
    // Messages sent while disconnected are dropped, and Drop clears anything still queued.
    if (!connected) return;
    output.push_back(Encode(message));
    Write(attempt);
  }

  void Write(unsigned mine) {
    // One write at a time keeps the lines in order; each finished write starts the next.
    if (writing || output.empty()) return;
    writing = true;
    // The line lives with its handler: a dropped connection clears `output` at any time.
    auto line = std::make_shared<std::string>(std::move(output.front()));
    output.pop_front();
    asio::async_write(link->socket, asio::buffer(*line),
                      [this, mine, line, held = link](const asio::error_code& error, std::size_t) {
                        // A stale handler leaves writing alone, since Drop has already reset it
                        // for the new attempt.
                        if (mine != attempt || closed) return;  // a newer connection's turn
                        writing = false;
                        if (error) {
                          Retry(error.message());
                          return;
                        }
                        Write(mine);
                      });
  }

  void Heartbeat(unsigned mine) {
    pingTimer.expires_after(PingEvery);
    pingTimer.async_wait([this, mine](const asio::error_code& error) {
      // Cancelling the timer in Drop completes the wait with an error, which ends the ping chain.
      if (error || mine != attempt || closed) return;
      Send(Ping{});
      Heartbeat(mine);
    });
  }

  void Watch(unsigned mine) {
    watchTimer.expires_after(WatchEvery);
    watchTimer.async_wait([this, mine](const asio::error_code& error) {
      if (error || mine != attempt || closed) return;
      // heard is set on connecting and on every line read, so 10 s without any line from the host
      // starts a retry.
      if (Clock::now() - heard >= HostSilentAfter) {
        Retry("the host has been silent 10 s");
        return;
      }
      Watch(mine);
    });
  }

  void Drop() {
    // Raising attempt first makes every pending handler of this connection see a stale number.
    ++attempt;
    connected = false;
    writing = false;
    output.clear();
    asio::error_code ignored;
    resolver.cancel();
    if (link) {
      link->socket.shutdown(tcp::socket::shutdown_both, ignored);
      link->socket.close(ignored);
      link.reset();
    }
    pingTimer.cancel();
    watchTimer.cancel();
    retryTimer.cancel();
  }

  // The connection lost or never made: tell the game, try again in 2 s with the seat's token.
  void Retry(std::string why) {
    if (closed) return;
    Drop();
    News(ConnectionNews::Kind::HostNotAnswering, std::move(why));
    // Read after Drop, so this is the retry's own number; a Close or another Drop before the wait
    // ends stops it.
    const unsigned mine = attempt;
    retryTimer.expires_after(RetryAfter);
    retryTimer.async_wait([this, mine](const asio::error_code& error) {
      if (error || mine != attempt || closed) return;
      Connect();
    });
  }

  void Close(std::string why) {
    if (closed) return;
    Drop();
    // Set after Drop, so a later Retry or Close returns at once and no handler reconnects.
    closed = true;
    News(ConnectionNews::Kind::Closed, std::move(why));
  }
};

ClientSession::ClientSession() : impl_(std::make_unique<Impl>()) {}

ClientSession::~ClientSession() {
  Impl& s = *impl_;
  if (s.thread.joinable()) {
    // Close runs on the network thread. Releasing work lets run return once the cancelled handlers
    // finish, and the join completes before impl_, which the handlers reference, is destroyed.
    asio::post(s.io, [&s] { s.Close("left"); });
    s.work.reset();
    s.thread.join();
  }
}

void ClientSession::SetWake(std::function<void()> wake) {
  std::lock_guard lock(impl_->wakeMutex);
  impl_->wake = std::move(wake);
}

void ClientSession::Join(JoinRequest request) {
  Impl& s = *impl_;
  // A second Join or OpenOnServer does nothing while the thread exists.
  if (s.thread.joinable()) return;
  s.request = std::move(request);
  s.work.emplace(s.io.get_executor());
  // Posted before the thread starts, so Connect is the first thing the thread runs.
  asio::post(s.io, [&s] { s.Connect(); });
  s.thread = std::thread([&s] { s.io.run(); });
}

void ClientSession::OpenOnServer(JoinRequest request, Open open) {
  Impl& s = *impl_;
  if (s.thread.joinable()) return;
  // Code, token and watch are cleared so that Connected sends Open rather than Hello.
  request.code.clear();
  request.token.clear();
  request.watch = false;
  s.open = std::move(open);
  Join(std::move(request));
}

void ClientSession::SendMove(std::uint32_t index, const RecordMove& move) {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  // index and move are copied into the lambda, so the caller's move may go once this returns.
  asio::post(s.io, [&s, index, move] { s.Send(MoveRequest{index, move}); });
}

void ClientSession::AskState() {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  asio::post(s.io, [&s] { s.Send(StateRequest{}); });
}

void ClientSession::Leave() {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  asio::post(s.io, [&s] { s.Close("left"); });
}

std::vector<ClientEvent> ClientSession::TakeEvents() {
  std::lock_guard lock(impl_->mutex);
  // Hands over every queued event and leaves the queue empty.
  return std::exchange(impl_->events, {});
}

}  // namespace net
