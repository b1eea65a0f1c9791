/*
 * One network thread runs an asio io_context that accepts connections, reads newline-ended lines
 * and hands each one either to routing (a connection's first lines) or to the net::Table of its
 * join code. After every change to a table, Carry writes it to the Store, logs its events,
 * delivers its sends, closes the connections it dropped and, when a seat the server plays has the
 * turn, asks for a computer move. Computer moves come back through timers and posts on the same
 * io_context, so tables, conns and the rate maps are touched only by that thread. A periodic tick
 * advances table clocks, closes idle tables and silent connections, and prunes the rate counters.
 * Start restores the tables before the thread runs; Stop posts the shutdown onto that thread and
 * joins it.
 */
#include "Server.h"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "Computer.h"
#include "ComputerPool.h"
#include "Listener.h"
#include "Rules.h"
#include "Search.h"
#include "Secrets.h"
#include "Store.h"

namespace server {

namespace {

using asio::ip::tcp;
using net::Millis;

// The tick runs every quarter second, so table clocks, idle closing and the first-line limit act
// with at most that lag.
constexpr std::chrono::milliseconds TickEvery{250};
// The sliding window for newConnectionsPerAddress: accept times older than this are dropped, both
// in Admit and in the tick's pruning.
constexpr Millis RateWindow = 10000;
// A connection still without a table this long after its accept is closed by the tick.
constexpr Millis FirstLineWithin = 10000;
// Wrong join codes are counted per connection: the first four get a reply and may try again, the
// fifth refuses and closes it.
constexpr int WrongCodesMax = 5;
// Indexed by the numeric value of net::SeatKind, so its order must follow that enum's.
constexpr const char* KindWords[] = {"local", "computer", "remote"};

// Monotonic milliseconds, for every time compared in this file; only differences between two
// values carry meaning.
Millis SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A clone keeps only its target, a jump both squares; any other kind becomes a default RecordMove.
RecordMove ToRecordMove(const ComputerMove& m) {
  if (m.kind == MoveClone) return {RecordMove::Kind::Clone, {}, m.target};
  if (m.kind == MoveJump) return {RecordMove::Kind::Jump, m.source, m.target};
  return {};
}

// Seats are numbered from 1, so kinds[0] is skipped: three players with computer, remote, remote
// give "computer,remote,remote".
std::string KindsText(const std::array<net::SeatKind, 4>& kinds, int players) {
  std::string text;
  for (int s = 1; s <= players; ++s) {
    if (s > 1) text += ',';
    text += KindWords[static_cast<int>(kinds[s])];
  }
  return text;
}

// Encoded lines end in a newline, while Read strips it from received lines; this makes an encoded
// hello look like one received.
std::string WithoutNewline(std::string line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace

// Only port and tableCount are atomics, because Port and Tables read them from other threads;
// everything else belongs to the network thread once Start has run.
struct Server::Impl {
  struct Conn {
    // The buffer holds one byte more than LineMaxBytes, so a longest allowed line plus its newline
    // fits; a longer line makes async_read_until fail with not_found.
    explicit Conn(asio::io_context& io) : socket(io), input(net::LineMaxBytes + 1) {}
    net::ConnectionId id = 0;
    std::string peer;     // address and port, for the log
    std::string address;  // without the port: what the limits count
    tcp::socket socket;
    asio::streambuf input;
    std::deque<std::string> output;
    // Raised in Send and lowered only when a write completes, so it counts the lines waiting plus
    // the one being written; sendQueueBytes limits it.
    std::size_t queued = 0;  // bytes in output
    // At most one async_write is in flight per connection; its handler starts the next.
    bool writing = false;
    // Set once the connection is on its way out: Write shuts the socket when output drains, and
    // Lost shuts it at once.
    bool closing = false;
    std::string table;  // the join code of its table, once routed
    int wrongCodes = 0;
    // The accept time, checked by the tick against FirstLineWithin while table is still empty.
    Millis since = 0;
  };
  struct Hosted {
    std::unique_ptr<net::Table> table;
    std::string openedBy;
    // The last keep text, move count and result written to the store; Persist skips a write while
    // all three still match an open table.
    std::string keepWritten;
    std::size_t movesWritten = 0;
    std::uint8_t resultWritten = ResultUndecided;
    // True from asking for a computer move until its timer fires, so one turn is never asked for
    // twice.
    bool computerPending = false;
    // Connections seated here and still in conns; at zero the idle clock starts.
    std::size_t connections = 0;
    // Zero means not idle; set on the first tick with nobody connected and cleared again by Seat.
    Millis idleSince = 0;
  };

  Impl(ServerOptions o, Log l) : options(std::move(o)), log(std::move(l)) {}

  ServerOptions options;
  Log log;
  asio::io_context io;
  // Keeps io.run from returning while there is no pending work; Server::Stop resets it.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  tcp::acceptor acceptor{io};
  asio::steady_timer ticker{io};
  std::thread thread;
  Store store;
  std::unique_ptr<ComputerPool> pool;
  std::map<std::string, Hosted> tables;  // by join code; the network thread's alone
  // Erased by Refuse, Lost and a table's drops; a Conn erased here lives on in the handlers that
  // still capture it until its socket's operations end.
  std::map<net::ConnectionId, std::shared_ptr<Conn>> conns;
  // Accept times per address within RateWindow, for Admit.
  std::map<std::string, std::deque<Millis>> recentConnections;
  net::ConnectionId nextId = 1;
  bool stopping = false;
  std::atomic<std::uint16_t> port{0};
  std::atomic<std::size_t> tableCount{0};

  // --- connections ---

  void Accept() {
    // Each accept gets a fresh Conn, held by the handler until it is put into conns.
    auto conn = std::make_shared<Conn>(io);
    acceptor.async_accept(conn->socket, [this, conn](const asio::error_code& error) {
      if (error) {
        // An aborted accept comes from Stop closing the acceptor; any other error accepts again
        // while the acceptor is open.
        if (error != asio::error::operation_aborted && acceptor.is_open()) Accept();
        return;
      }
      asio::error_code ignored;
      const tcp::endpoint remote = conn->socket.remote_endpoint(ignored);
      conn->peer = net::PeerText(remote);
      conn->address = net::PlainAddress(remote.address());
      conn->id = nextId++;
      conn->since = SteadyNow();
      // Put into conns before Admit, so that Refuse's erase finds it.
      conns[conn->id] = conn;
      if (!Admit(conn->address)) {
        Refuse(conn, net::Refused{net::Refusal::RateLimited, "TOO MANY CONNECTIONS"},
               "too many connections from its address");
      } else {
        conn->socket.set_option(tcp::no_delay(true), ignored);
        Read(conn);
      }
      // The next accept is queued whether this connection was refused or admitted.
      Accept();
    });
  }

  // With the limit 10, an address that connected 10 times in the last 10 s is refused; a refusal
  // is not recorded, so it is let in again 10 s after the oldest of those.
  bool Admit(const std::string& address) {
    const Millis now = SteadyNow();
    auto& times = recentConnections[address];
    while (!times.empty() && now - times.front() >= RateWindow) times.pop_front();
    if (times.size() >= options.newConnectionsPerAddress) return false;
    times.push_back(now);
    return true;
  }

  void Read(const std::shared_ptr<Conn>& conn) {
    asio::async_read_until(
        conn->socket, conn->input, '\n',
        [this, conn](const asio::error_code& error, std::size_t size) {
          // A handler for a connection already lost, refused or dropped ends the read chain.
          if (!conn->socket.is_open() || conn->closing) return;
          if (error) {
            // not_found is how async_read_until reports a full buffer with no newline in it.
            Lost(conn, error == asio::error::not_found
                           ? std::string("a line longer than ")
                                 .append(std::to_string(net::LineMaxBytes))
                                 .append(" bytes")
                       : error == asio::error::eof ? std::string("closed by the other side")
                                                   : error.message());
            return;
          }
          // size counts the newline, so size - 1 bytes form the line; consume then removes the
          // newline too, and bytes read past it stay for the next read.
          std::string line(
              asio::buffers_begin(conn->input.data()),
              asio::buffers_begin(conn->input.data()) + static_cast<std::ptrdiff_t>(size - 1));
          conn->input.consume(size);
          // Until routed, every line goes to Route; a ping or a wrong code leaves table empty, so
          // the next line is routed as well.
          if (conn->table.empty()) {
            Route(conn, line);
          } else if (const auto it = tables.find(conn->table); it != tables.end()) {
            it->second.table->Received(conn->id, line, SteadyNow());
            Carry(conn->table);
          }
          // Reading goes on only while the connection stays open, since Route or the table may
          // have closed it.
          if (!conn->closing && conn->socket.is_open()) Read(conn);
        });
  }

  // `conn` by value here and below: it may be the element of `conns` that Lost erases.
  void Send(std::shared_ptr<Conn> conn, std::string line) {
    // A closing connection with nothing left to flush drops the line; while its output still
    // drains, the line is queued and goes out before the shutdown.
    if (conn->closing && conn->output.empty() && !conn->writing) return;
    // A slow reader is cut off rather than queued without bound; the count includes the line in
    // flight.
    if (conn->queued + line.size() > options.sendQueueBytes) {
      Lost(conn, "it reads too slowly (its send queue is full)");
      return;
    }
    conn->queued += line.size();
    conn->output.push_back(std::move(line));
    Write(conn);
  }

  void Write(std::shared_ptr<Conn> conn) {
    if (conn->writing) return;
    if (conn->output.empty()) {
      // A refusal or a drop reaches this branch once its last line is written, and only then is
      // the socket shut.
      if (conn->closing) Shut(conn);
      return;
    }
    conn->writing = true;
    // asio::buffer does not own its bytes, so the line moves into a shared_ptr the handler keeps
    // alive until the write ends.
    auto line = std::make_shared<std::string>(std::move(conn->output.front()));
    conn->output.pop_front();
    asio::async_write(conn->socket, asio::buffer(*line),
                      [this, conn, line](const asio::error_code& error, std::size_t) {
                        conn->writing = false;
                        // min keeps the count from wrapping below zero after Lost reset it to 0
                        // while this write was in flight.
                        conn->queued -= std::min(conn->queued, line->size());
                        if (error) {
                          // A write error on a connection not already closing counts as lost, so
                          // its table hears of it; the socket is shut either way.
                          if (!conn->closing) Lost(conn, error.message());
                          Shut(conn);
                          return;
                        }
                        Write(conn);
                      });
  }

  // Refused before it reached a table: the refusal written, then the connection closed.
  void Refuse(std::shared_ptr<Conn> conn, const net::Refused& refusal, const std::string& why) {
    log(std::string("refused ").append(conn->peer).append(": ").append(why));
    // Send runs before closing is set, so the refusal is queued; Write then shuts the socket once
    // it has gone out.
    Send(conn, net::Encode(refusal));
    conns.erase(conn->id);
    conn->closing = true;
    Write(conn);
  }

  // Gone from the other side, unreadable or too slow: its table is told.
  void Lost(std::shared_ptr<Conn> conn, const std::string& why) {
    // Only the first report for a connection reaches its table: once erased, here or by Refuse or
    // a drop, later calls skip the table.
    if (conns.erase(conn->id) > 0) {
      const auto it = tables.find(conn->table);
      if (it != tables.end()) {
        log(std::string("table ")
                .append(conn->table)
                .append(": ")
                .append(conn->peer)
                .append(": ")
                .append(why));
        --it->second.connections;
        it->second.table->Disconnected(conn->id, SteadyNow());
        Carry(conn->table);
      }
    }
    conn->closing = true;
    // Unsent output is discarded and the count reset, so nothing more is written before the
    // shutdown.
    conn->output.clear();
    conn->queued = 0;
    Shut(conn);
  }

  void Shut(const std::shared_ptr<Conn>& conn) {
    asio::error_code ignored;
    if (conn->socket.is_open()) {
      conn->socket.shutdown(tcp::socket::shutdown_both, ignored);
      // Closing the socket ends pending reads and writes; their handlers see the closed socket or
      // an error.
      conn->socket.close(ignored);
    }
  }

  // --- the first line ---

  void Route(const std::shared_ptr<Conn>& conn, const std::string& line) {
    std::string why;
    const auto message = net::Decode(line, &why);
    if (!message) {
      Refuse(conn, net::Refused{net::Refusal::Malformed, why},
             std::string("an unreadable line: ").append(why));
      return;
    }
    // A ping before the hello gets no answer and leaves the connection unrouted.
    if (std::holds_alternative<net::Ping>(*message)) return;
    if (const auto* hello = std::get_if<net::Hello>(&*message)) {
      // SameVersion sends its own refusal on a mismatch.
      if (!SameVersion(conn, hello->protocol, hello->game)) return;
      const std::string code = net::NormaliseJoinCode(hello->code);
      if (!tables.contains(code)) {
        // Only the connection's own count is raised; the address's rate counter is untouched by
        // wrong codes.
        ++conn->wrongCodes;
        if (conn->wrongCodes >= WrongCodesMax) {
          Refuse(conn, net::Refused{net::Refusal::WrongCode, "WRONG JOIN CODE"},
                 std::to_string(WrongCodesMax).append(" wrong join codes"));
        } else {
          log(std::string(conn->peer).append(": a wrong join code"));
          Send(conn, net::Encode(net::Refused{net::Refusal::WrongCode, "WRONG JOIN CODE"}));
        }
        return;
      }
      // The table receives the hello line itself, exactly as it arrived.
      Seat(conn, code, line);
      return;
    }
    if (const auto* open = std::get_if<net::Open>(&*message)) {
      OpenTable(conn, *open);
      return;
    }
    Refuse(conn, net::Refused{net::Refusal::Malformed, "a hello or an open comes first"},
           "a message before its hello");
  }

  bool SameVersion(const std::shared_ptr<Conn>& conn, int protocol, const std::string& game) {
    // Both the protocol number and the game version text must match exactly.
    if (protocol == net::ProtocolVersion && game == net::GameVersion()) return true;
    Refuse(conn,
           net::Refused{net::Refusal::VersionDiffers, net::VersionRefusalText(net::GameVersion())},
           std::string("it runs KRAKLIN ")
               .append(game.substr(0, 16))
               .append(" (protocol ")
               .append(std::to_string(protocol))
               .append(")"));
    return false;
  }

  // Hands the connection and its hello to the table of `code`.
  void Seat(const std::shared_ptr<Conn>& conn, const std::string& code, const std::string& hello) {
    Hosted& h = tables.at(code);
    conn->table = code;
    // A seated connection counts toward the table and stops its idle clock.
    ++h.connections;
    h.idleSince = 0;
    const Millis now = SteadyNow();
    // Connected comes before Received, so the table knows the connection when its hello arrives;
    // Carry then sends the answer.
    h.table->Connected(conn->id, conn->peer, now);
    h.table->Received(conn->id, hello, now);
    Carry(code);
  }

  void OpenTable(const std::shared_ptr<Conn>& conn, const net::Open& open) {
    if (!SameVersion(conn, open.protocol, open.game)) return;
    // The server-wide limit is checked before the per-address one.
    if (tables.size() >= options.maxTables) {
      Refuse(conn, net::Refused{net::Refusal::ServerFull, "THE SERVER IS FULL"},
             std::string("the server holds ")
                 .append(std::to_string(tables.size()))
                 .append(" tables, all it may"));
      return;
    }
    // Only tables still hosted count, so one closed and erased by the tick no longer counts
    // against its address.
    const auto mine =
        static_cast<std::size_t>(std::count_if(tables.begin(), tables.end(), [&](const auto& t) {
          return t.second.openedBy == conn->address;
        }));
    if (mine >= options.tablesPerAddress) {
      Refuse(conn, net::Refused{net::Refusal::RateLimited, "TOO MANY TABLES FROM ONE ADDRESS"},
             std::string("its address opened ")
                 .append(std::to_string(mine))
                 .append(" tables still open"));
      return;
    }
    std::string why;
    auto record = ReadRecord(open.record, &why);
    // The record's own player count must lie between 2 and PlayerCountMax.
    if (record && (record->players < 2 || record->players > PlayerCountMax))
      why = "a table is for 2 or 3 players";
    bool remote = false;
    // Each of seats 1 to players must be a computer or remote seat, and at least one remote:
    // computer, remote is accepted, computer, computer refused.
    for (int s = 1; record && why.empty() && s <= record->players; ++s) {
      if (open.kinds[s] == net::SeatKind::Local) why = "a table server has no seat of its own";
      remote = remote || open.kinds[s] == net::SeatKind::Remote;
    }
    if (record && why.empty() && !remote) why = "the opener needs a remote seat";
    // StartRecordPlay runs only when every earlier check passed, and may itself set why.
    if (!record || !why.empty() || !StartRecordPlay(*record, &why)) {
      Refuse(conn, net::Refused{net::Refusal::Malformed, std::string("open: ").append(why)},
             std::string("a table it cannot open: ").append(why));
      return;
    }
    // Computer seats are marked in the record, and remote seats start without a name.
    for (int s = 1; s <= record->players; ++s) {
      record->seats[s].computer = open.kinds[s] == net::SeatKind::Computer;
      if (open.kinds[s] == net::SeatKind::Remote) record->seats[s].name.clear();
    }
    // New codes are drawn until one is not in use, so tables[code] below always makes a new entry.
    std::string code;
    do code = net::NewJoinCode();
    while (tables.contains(code));
    net::TableSetup setup;
    setup.record = std::move(*record);
    setup.kinds = open.kinds;
    setup.code = code;
    setup.times.waitForReturn = options.computerWait;
    setup.times.messagesPer10s = options.messagesPer10s;
    const int players = setup.record.players;
    Hosted& h = tables[code];
    h.table = std::make_unique<net::Table>(std::move(setup));
    h.openedBy = conn->address;
    tableCount = tables.size();
    log(std::string("table ")
            .append(code)
            .append(" opened by ")
            .append(conn->peer)
            .append(": ")
            .append(KindsText(open.kinds, players)));
    // Opened is queued before anything Seat produces, so the opener learns the code first.
    Send(conn, net::Encode(net::Opened{code}));
    // The opener is seated through the same path as a joining client, with a hello made for it
    // from the new code and its open's name.
    Seat(conn, code,
         WithoutNewline(net::Encode(
             net::Hello{net::ProtocolVersion, net::GameVersion(), code, open.name, "", false})));
  }

  // --- tables ---

  // Carries out what the table of `code` asked for: written to the store first, then sent.
  void Carry(const std::string& code) {
    const auto it = tables.find(code);
    if (it == tables.end()) return;
    Hosted& h = it->second;
    net::Table& t = *h.table;
    // Written before anything is sent, so what a client is told is already in the store; a closed
    // table writes its row as closed.
    Persist(code, h, !t.Closed());
    for (auto& event : t.TakeEvents()) {
      if (event.kind == net::TableEvent::Kind::Log)
        log(std::string("table ").append(code).append(": ").append(event.text));
    }
    for (auto& send : t.TakeSends()) {
      const auto c = conns.find(send.to);
      if (c != conns.end()) Send(c->second, std::move(send.line));
    }
    // Drops leave conns first, so a later Lost does not tell the table again; closing plus Write
    // flushes what is queued, then shuts.
    for (const auto& drop : t.TakeDrops()) {
      const auto c = conns.find(drop.id);
      if (c == conns.end()) continue;
      const auto conn = c->second;
      conns.erase(c);
      --h.connections;
      conn->closing = true;
      Write(conn);
    }
    // Last, because the sends and moves above may have given the turn to a seat the server plays.
    PlayComputer(code, h);
  }

  void Persist(const std::string& code, Hosted& h, bool open) {
    const net::Table& t = *h.table;
    std::string keep = net::WriteTableKeep(t.Keep());
    // Moves are compared by count only; a closed table is always written, so its row is marked
    // closed.
    if (open && t.Record().moves.size() == h.movesWritten && keep == h.keepWritten &&
        t.Record().result == h.resultWritten)
      return;
    // A failed write is logged and the written marks still advance, so it is written again only
    // when something changes.
    if (!store.Write({code, keep, WriteRecord(t.Record()), h.openedBy}, open))
      log(std::string("table ").append(code).append(": cannot be written to the database"));
    h.keepWritten = std::move(keep);
    h.movesWritten = t.Record().moves.size();
    h.resultWritten = t.Record().result;
  }

  // A seat the server plays has the turn: its move after the computer's delay, MASTER's from
  // the pool of workers.
  void PlayComputer(const std::string& code, Hosted& h) {
    const net::Table& t = *h.table;
    // Turn 0 means no seat has the turn; HostPlays says whether the server plays that seat.
    if (h.computerPending || stopping || t.Closed() || t.Turn() == 0 || !t.HostPlays(t.Turn()))
      return;
    h.computerPending = true;
    // index and seat identify the turn being answered; After plays the move only if both are still
    // current.
    const auto index = t.Record().moves.size();
    const std::uint8_t seat = t.Turn();
    const std::uint8_t colour = CreatureCodeOf(seat);
    const int strength = t.Record().strength;
    const Millis asked = SteadyNow();
    if (strength >= DifficultyMaster) {
      // The callback runs on a worker thread, so it only posts the result back to io, where table
      // state is touched.
      pool->Search(t.Position(), colour, t.Record().players,
                   [this, code, index, seat, asked](const ComputerMove& move) {
                     asio::post(io, [this, code, index, seat, asked, move] {
                       After(code, index, seat, ToRecordMove(move),
                             std::max<Millis>(0, options.computerDelay - (SteadyNow() - asked)));
                     });
                   });
      return;
    }
    // Lower strengths choose at once on this thread, clamped to 1..3, and wait the full delay.
    After(code, index, seat,
          ToRecordMove(ChooseComputerMove(t.Position(), colour, std::clamp(strength, 1, 3))),
          options.computerDelay);
  }

  void After(const std::string& code, std::size_t index, std::uint8_t seat, RecordMove move,
             Millis wait) {
    // The timer lives as long as the shared_ptr its own handler captures.
    auto timer = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(wait));
    timer->async_wait([this, timer, code, index, seat, move](const asio::error_code& error) {
      if (error || stopping) return;
      const auto it = tables.find(code);
      if (it == tables.end()) return;
      Hosted& h = it->second;
      // Cleared before the checks, so the Carry below may ask for the next turn.
      h.computerPending = false;
      net::Table& t = *h.table;
      // The table has moved on meanwhile (its player came back): the move is no longer asked for.
      if (t.Record().moves.size() == index && t.Turn() == seat &&
          !t.PlayLocal(seat, move, SteadyNow()))
        log(std::string("table ").append(code).append(": the computer's move was refused"));
      // Carry runs even when the move was stale, which writes the table and asks again if the turn
      // is still the server's.
      Carry(code);
    });
  }

  void Tick() {
    // Rescheduled only at the end of each run, so ticks never overlap.
    ticker.expires_after(TickEvery);
    ticker.async_wait([this](const asio::error_code& error) {
      if (error || stopping) return;
      const Millis now = SteadyNow();
      std::vector<std::string> idle;
      for (auto& [code, h] : tables) {
        h.table->Tick(now);
        Carry(code);
        // Tables with players are ticked and carried too; only empty ones advance toward idle
        // closing.
        if (h.connections > 0) continue;
        if (h.idleSince == 0) h.idleSince = now;
        if (now - h.idleSince >= options.idleClose) idle.push_back(code);
      }
      // Idle tables are erased after the loop, since erasing during the range loop would break its
      // iteration.
      for (const auto& code : idle) {
        Hosted& h = tables.at(code);
        // Close then Carry writes the row as closed and delivers any last messages before the
        // entry goes.
        h.table->Close();
        Carry(code);
        log(std::string("table ")
                .append(code)
                .append(": closed, nobody connected for ")
                .append(std::to_string(options.idleClose / 1000))
                .append(" s; its record is kept"));
        tables.erase(code);
      }
      tableCount = tables.size();
      // Connections that never said where they go.
      std::vector<std::shared_ptr<Conn>> silent;
      for (const auto& [id, conn] : conns)
        if (conn->table.empty() && now - conn->since >= FirstLineWithin) silent.push_back(conn);
      for (const auto& conn : silent) Lost(conn, "no hello in time");
      // An address whose newest accept is out of the window has nothing Admit would still count,
      // so its entry goes.
      for (auto it = recentConnections.begin(); it != recentConnections.end();)
        it = it->second.empty() || now - it->second.back() >= RateWindow
                 ? recentConnections.erase(it)
                 : std::next(it);
      Tick();
    });
  }

  void BringBack() {
    // Only rows still marked open come back.
    for (const auto& kept : store.OpenTables()) {
      const auto keep = net::ReadTableKeep(kept.keep);
      // The reason when the keep cannot be read; ReadRecord overwrites it when the record is what
      // fails.
      std::string why = "its seats cannot be read";
      auto record = keep ? ReadRecord(kept.record, &why) : std::nullopt;
      // Nothing is written for a table left closed, so its row stays as stored and is tried again
      // at the next start.
      if (!keep || !record || keep->code != kept.code) {
        log(std::string("table ").append(kept.code).append(" left closed: ").append(why));
        continue;
      }
      net::TableSetup setup;
      setup.record = std::move(*record);
      setup.kinds = keep->kinds;
      setup.code = keep->code;
      setup.tokens = keep->tokens;
      setup.times.waitForReturn = options.computerWait;
      setup.times.messagesPer10s = options.messagesPer10s;
      Hosted& h = tables[kept.code];
      h.table = std::make_unique<net::Table>(std::move(setup));
      h.openedBy = kept.openedBy;
      // Set to now, so a restored table nobody joins closes idleClose after start rather than at
      // the first tick.
      h.idleSince = SteadyNow();
      // Set to what is stored, so the first Persist writes only on a change.
      h.keepWritten = kept.keep;
      h.movesWritten = h.table->Record().moves.size();
      h.resultWritten = h.table->Record().result;
      for (auto& event : h.table->TakeEvents()) {
        if (event.kind == net::TableEvent::Kind::Log)
          log(std::string("table ").append(kept.code).append(": ").append(event.text));
      }
    }
    // Published for Tables, which reads it from other threads.
    tableCount = tables.size();
    if (!tables.empty())
      log(std::to_string(tables.size()).append(" tables back from ").append(store.Path()));
  }

  void Stop() {
    // Makes pending After timers and the tick do nothing, and stops new computer asks.
    stopping = true;
    asio::error_code ignored;
    acceptor.close(ignored);
    ticker.cancel();
    // Every table is written as open, so all of them come back at the next start.
    for (auto& [code, h] : tables) Persist(code, h, true);
    for (auto& [id, conn] : conns) {
      conn->closing = true;
      // Sockets close without flushing, and tables are not told.
      Shut(conn);
    }
    conns.clear();
    store.Close();
  }
};

Server::Server(ServerOptions options, Log log)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(log))) {}

// Stop does nothing when the server never started.
Server::~Server() {
  Stop();
}

bool Server::Start(std::string& error) {
  Impl& s = *impl_;
  // A joinable thread means Start already succeeded.
  if (s.thread.joinable()) {
    error = "The server is already running";
    return false;
  }
  if (!s.store.Open(s.options.stateFolder, s.log, error)) return false;
  if (!net::ListenOn(s.acceptor, s.options.address, s.options.port, error)) {
    // The store is closed again when the server cannot listen, so a later Start can open it.
    s.store.Close();
    return false;
  }
  asio::error_code ec;
  // The bound port is read back, so a port of 0 reports the one chosen.
  s.port = s.acceptor.local_endpoint(ec).port();
  // The pool exists before the tables come back, since a restored MASTER seat asks it for a search
  // at once.
  s.pool = std::make_unique<ComputerPool>(s.options.workers);
  s.BringBack();
  s.store.StartCheckpoints();
  // The tables brought back whose turn is the server's.
  for (auto& [code, h] : s.tables) s.PlayComputer(code, h);
  // Without the guard, run could return as soon as it finds no work.
  s.work.emplace(s.io.get_executor());
  s.Accept();
  s.Tick();
  // Captures Impl by reference; it outlives the thread, since Stop joins before Impl is destroyed.
  s.thread = std::thread([&s] { s.io.run(); });
  return true;
}

std::uint16_t Server::Port() const {
  return impl_->port;
}

std::size_t Server::Tables() const {
  return impl_->tableCount;
}

void Server::Stop() {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  // The shutdown runs on the network thread, which alone touches tables and conns; io.stop then
  // ends run.
  asio::post(s.io, [&s] {
    s.Stop();
    s.io.stop();
  });
  s.work.reset();
  s.thread.join();
  // The pool goes only after the join; its destructor stops the running searches and drops the
  // waiting ones.
  s.pool.reset();
}

}  // namespace server
