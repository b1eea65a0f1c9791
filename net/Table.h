#pragma once
// A table as its host keeps it: the level being played (the one authority on it), its seats, who
// is connected, the join code and the seat tokens, the heartbeats. Pure: the host's network
// thread hands it what arrives and the time, and carries out what it asks (lines to send,
// connections to close); the game or the table server is told what changed through events.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameRecord.h"
#include "Protocol.h"

namespace net {

using ConnectionId = std::uint64_t;
using Millis = std::int64_t;  // a steady clock's milliseconds

struct TableTimes {
  Millis heartbeat = 2000;        // a ping at least this often, both ways
  Millis awayAfter = 10000;       // silence after which a player is shown as away
  Millis waitForReturn = 120000;  // then a computer plays the seat until its player comes back
  // A player's game sends a ping every 2 s and a move now and then; more messages than this from
  // one connection within 10 s is a program flooding the table, closed before it costs the others.
  int messagesPer10s = 100;
};

// What the table is and who sits where when it opens; also how a closed table opens again
// (CONTINUE): the record so far, the same code and tokens.
struct TableSetup {
  GameRecord record;                  // seats' names, players, strength, start, moves so far
  std::array<SeatKind, 4> kinds{};    // [1..players]
  std::string code;                   // empty: a new one is drawn
  std::array<std::string, 4> tokens;  // remote seats taken before; empty: not yet taken
  TableTimes times;
  std::size_t watchersMax = 16;
};

// The part of a table that must outlive the host's game: written with the kept game.
struct TableKeep {
  std::string code;
  std::array<SeatKind, 4> kinds{};
  std::array<std::string, 4> tokens;
  std::array<std::string, 4> names;
  friend bool operator==(const TableKeep&, const TableKeep&) = default;
};
std::string WriteTableKeep(const TableKeep& keep);
std::optional<TableKeep> ReadTableKeep(std::string_view text);

// What the host's game (or the server) learns from the table.
struct TableEvent {
  enum class Kind : std::uint8_t {
    RemoteMove,    // a remote player's move was applied: `move` at `index`
    Pass,          // the table passed for `seat` (it could not move) at `index`
    SeatsChanged,  // someone joined, went away, came back; a computer stands in or steps down
    KeepChanged,   // the code, a token or a name changed: write the kept table again
    Log,           // a line worth logging (`text`): refused connections and why, joins, aways
  };
  Kind kind = Kind::SeatsChanged;
  std::uint8_t seat = 0;
  std::uint32_t index = 0;
  RecordMove move;
  std::string text;
};

class Table {
 public:
  explicit Table(TableSetup setup);

  // --- from the network ---
  void Connected(ConnectionId id, std::string peer, Millis now);
  void Received(ConnectionId id, std::string_view line, Millis now);  // one line, no '\n'
  void Disconnected(ConnectionId id, Millis now);
  void Tick(Millis now);  // heartbeats, away, stand-ins: call at least once a second

  // --- from the host's own game ---
  // A move of a seat played at the host's machine: a local human, a computer, or a computer
  // standing in for an away player. Refused (false, nothing changes) when it is not that seat's
  // turn or not legal; passes that follow are made by the table.
  bool PlayLocal(std::uint8_t seat, const RecordMove& move, Millis now);
  // A remote seat nobody has taken yet becomes a computer seat played by the host (the host's
  // key for a seat nobody took). False, nothing changed, for any other seat.
  bool ComputerTakes(std::uint8_t seat);
  // The host ends the table: everyone is told, every connection closed.
  void Close();

  // --- what to carry out ---
  struct Send {
    ConnectionId to;
    std::string line;  // with its '\n'
  };
  struct Drop {
    ConnectionId id;
    std::string reason;  // for the log
  };
  std::vector<Send> TakeSends();
  std::vector<Drop> TakeDrops();
  std::vector<TableEvent> TakeEvents();

  // --- the table as it stands ---
  const GameRecord& Record() const { return record_; }
  const Board& Position() const { return board_; }
  std::uint8_t Turn() const { return turn_; }  // 0 once the level is over
  const SeatViews& SeatsView() const { return views_; }
  // Whether the host must play `seat` now: a local or computer seat, or a remote seat a computer
  // stands in for. A player who came back takes the seat again when its next turn begins.
  bool HostPlays(std::uint8_t seat) const;
  const std::string& Code() const { return code_; }
  TableKeep Keep() const;
  bool Closed() const { return closed_; }

 private:
  struct Connection {
    std::string peer;
    Millis heard = 0;   // the last line received
    Millis pinged = 0;  // the last ping sent
    int wrongCodes = 0;
    Millis windowStart = 0;    // of the 10 s its messages are counted in
    int messagesInWindow = 0;  // more than TableTimes::messagesPer10s closes the connection
    bool welcomed = false;
    std::uint8_t seat = 0;  // 1..3 once seated; 0 watching (or not yet welcomed)
  };
  struct SeatState {
    std::optional<ConnectionId> connection;  // the seat's player's connection, while connected
    std::optional<Millis> awaySince;         // shown away since (a table opened again: first Tick)
    bool back = false;  // its player came back while a computer stands in: steps down at its turn
  };

  void OnHello(ConnectionId id, Connection& c, const net::Hello& hello, Millis now);
  void Seat(ConnectionId id, Connection& c, std::uint8_t seat, Millis now, const char* how);
  void OnMove(ConnectionId id, const Connection& c, const MoveRequest& request);
  bool Legal(std::uint8_t seat, const RecordMove& move, std::string& why) const;
  void Apply(std::uint8_t seat, const RecordMove& move, bool remote);
  void PassWhileStuck();
  void TurnBegins();
  void Back(std::uint8_t seat);
  void Away(std::uint8_t seat, Millis since, const std::string& why);
  void SendTo(ConnectionId id, const Message& message);
  void SendAll(const Message& message);
  void SendState(ConnectionId id);
  void DropConnection(ConnectionId id, std::string reason, Millis now);
  void Log(std::string text);
  void Event(TableEvent::Kind kind, std::uint8_t seat = 0, std::uint32_t index = 0,
             RecordMove move = {});
  void Settle();  // the seats shown to everyone when they changed
  std::string SeatWord(std::uint8_t seat) const;

  GameRecord record_;
  RecordPlay play_;
  Board board_{};
  std::uint8_t turn_ = 1;
  SeatViews views_{};
  SeatViews viewsSent_{};
  std::array<SeatKind, 4> kinds_{};
  std::array<std::string, 4> tokens_;
  std::array<SeatState, 4> seats_{};
  std::string code_;
  TableTimes times_;
  std::size_t watchersMax_ = 16;
  std::map<ConnectionId, Connection> connections_;
  std::vector<Send> sends_;
  std::vector<Drop> drops_;
  std::vector<TableEvent> events_;
  bool closed_ = false;
};

}  // namespace net
