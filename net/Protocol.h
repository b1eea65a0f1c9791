#pragma once
// The table protocol: JSON lines between a table's host and the players and watchers connected to
// it (docs/PROTOCOL.md). One message a line, each a JSON object with its kind in "t"; a line is
// never longer than LineMaxBytes. Encoding and decoding only: no sockets, no clock.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Board.h"
#include "GameRecord.h"

namespace net {

// The TCP port a table listens on unless told otherwise (the game and the table server alike).
constexpr std::uint16_t DefaultPort = 28437;
// Raised whenever a message changes meaning; both sides must speak the same.
constexpr int ProtocolVersion = 1;
// A whole-state message carries a record of up to 64 KiB whose line breaks JSON writes as two
// characters; every other message is far shorter.
constexpr std::size_t LineMaxBytes = 3 * RecordMaxBytes;

// The game's version as a table compares it ("1.0").
std::string GameVersion();
// "This table runs KRAKLIN 1.0; update to play": the sentence both sides show when the versions
// or protocols differ.
std::string VersionRefusalText(std::string_view hostVersion);

// How a seat of a table is played.
enum class SeatKind : std::uint8_t {
  Local,     // a human at the host's own machine
  Computer,  // a computer player of the table's strength, played by the host
  Remote,    // a player on another machine
};

// A seat as everyone at the table sees it.
struct SeatView {
  SeatKind kind = SeatKind::Local;
  std::string name;      // the game's alphabet, up to 7
  bool taken = false;    // a remote seat: someone has joined it
  bool away = false;     // a remote seat: its player has been silent 10 s or has gone
  bool standIn = false;  // a remote seat played by a computer until its player comes back
  friend bool operator==(const SeatView&, const SeatView&) = default;
};
using SeatViews = std::array<SeatView, 4>;  // [1..3]

// Why a join was refused.
enum class Refusal : std::uint8_t {
  WrongCode,       // "WRONG JOIN CODE"
  TableFull,       // every seat taken and no room to watch
  VersionDiffers,  // text: VersionRefusalText
  Malformed,       // a message the host could not read; the connection closes
  RateLimited,     // too many connections from one address, or messages from one connection
  ServerFull,      // a table server holds all the tables it may: "THE SERVER IS FULL"
};

// --- player to host ---
struct Hello {
  int protocol = ProtocolVersion;
  std::string game;   // GameVersion()
  std::string code;   // the table's join code
  std::string name;   // reduced to the game's alphabet by the host
  std::string token;  // a seat token from an earlier join of this table; empty: a new join
  bool watch = false;
  friend bool operator==(const Hello&, const Hello&) = default;
};
struct MoveRequest {
  std::uint32_t index = 0;  // the number of moves the record holds before this one
  RecordMove move;          // a clone, a jump (never a pass: the host passes for a seat itself)
  friend bool operator==(const MoveRequest&, const MoveRequest&) = default;
};
// To a table server instead of a hello: open a table of this level and seat me. Answered with
// Opened, then as a hello with that code would be (Welcome, State).
struct Open {
  int protocol = ProtocolVersion;
  std::string game;                 // GameVersion()
  std::string record;               // WriteRecord's text of the level to play (moves so far too)
  std::array<SeatKind, 4> kinds{};  // [1..players]: remote or computer
  std::string name;                 // the opener's, reduced by the server
  friend bool operator==(const Open&, const Open&) = default;
};
struct StateRequest {  // the player's table differs from the host's: send the whole state again
  friend bool operator==(const StateRequest&, const StateRequest&) = default;
};

// --- host to player ---
struct Welcome {
  std::uint8_t seat = 0;  // 1..3; 0: watching
  std::string token;      // the seat's token, to rejoin with; empty for a watcher
  friend bool operator==(const Welcome&, const Welcome&) = default;
};
struct Opened {  // a table server opened the table asked for: its join code, to give to the others
  std::string code;
  friend bool operator==(const Opened&, const Opened&) = default;
};
struct Refused {
  Refusal reason = Refusal::WrongCode;
  std::string text;  // the sentence to show
  friend bool operator==(const Refused&, const Refused&) = default;
};
struct State {
  std::string record;  // WriteRecord's text, unchanged: level cells, seats, names, moves so far
  SeatViews seats;
  std::uint64_t hash = 0;  // BoardHash of the position after the record's moves
  friend bool operator==(const State&, const State&) = default;
};
struct Moved {
  std::uint32_t index = 0;  // the move's number in the record, from 0
  RecordMove move;          // passes included
  std::uint64_t hash = 0;   // BoardHash after it
  friend bool operator==(const Moved&, const Moved&) = default;
};
struct Seats {
  SeatViews seats;
  friend bool operator==(const Seats&, const Seats&) = default;
};
struct HostLeft {  // the host closed the table; the record stays with each player
  friend bool operator==(const HostLeft&, const HostLeft&) = default;
};

// --- both ways ---
struct Ping {
  friend bool operator==(const Ping&, const Ping&) = default;
};

using Message = std::variant<Hello, MoveRequest, StateRequest, Welcome, Refused, State, Moved,
                             Seats, HostLeft, Ping, Open, Opened>;

// The message as one line, its '\n' included.
std::string Encode(const Message& message);
// The message of one line (without its '\n'); nothing, with the reason in `error` when given, for
// a line that is too long, not JSON, of an unknown kind, or with a field missing, of the wrong
// type or out of range.
std::optional<Message> Decode(std::string_view line, std::string* error = nullptr);

// A hash of the position both sides compare after every move: the cells and the player to move.
std::uint64_t BoardHash(const Board& board, std::uint8_t turn);
// The hash of a level as played so far: its board, and the player to move, 0 once it is decided.
std::uint64_t PlayHash(const RecordPlay& play);
// PlayHash of the record's moves played from its start; 0 for a record that does not play.
std::uint64_t RecordHash(const GameRecord& record);

}  // namespace net
