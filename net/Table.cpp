/*
 * Keeps the one authoritative copy of a hosted level with its seats and connections, fed from two
 * sides: the network thread passes in connections, lines and clock ticks, and the host's game
 * passes in local moves, seat takeovers and closing. Nothing is carried out directly: lines to
 * send, connections to close and events for the game collect in three queues that the caller
 * empties with the Take methods. A hello is tried in a fixed order: version, join code, seat
 * token, a free remote seat, an away seat by name, then watching. Seat changes are compared with
 * the last broadcast and sent once by Settle.
 */
#include "Table.h"

#include <algorithm>
#include <utility>

#include "Rules.h"
#include "Secrets.h"

namespace net {

namespace {

// A connection may send this many wrong join codes; each earlier one is only refused, and the
// fifth also closes it.
constexpr int WrongCodesMax = 5;
constexpr Millis MessageWindow = 10000;
// Ordered as SeatKind's values: the kept table writes a kind by indexing with its cast and reads
// it back from its position here.
constexpr const char* KindWords[] = {"local", "computer", "remote"};
constexpr const char* ColourWords[] = {"", "RED", "PURPLE", "BLUE"};

// Strips spaces only, from both ends; all spaces gives an empty string.
std::string Trimmed(std::string s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool Hex32(std::string_view s) {
  return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

Table::Table(TableSetup setup)
    : record_(std::move(setup.record)),
      kinds_(setup.kinds),
      tokens_(std::move(setup.tokens)),
      times_(setup.times),
      watchersMax_(setup.watchersMax) {
  // A given code goes through the same normalisation as typed codes in OnHello, so both sides
  // compare in one form.
  code_ = setup.code.empty() ? NewJoinCode() : NormaliseJoinCode(setup.code);
  std::string why;
  auto play = StartRecordPlay(record_, &why);
  // An unplayable record is replaced by an empty two-player board with no moves, so the table can
  // still open.
  if (!play) {
    Log(std::string("the table's record cannot be played (")
            .append(why)
            .append("): an empty "
                    "board instead"));
    record_.players = 2;
    record_.start = Board{};
    record_.moves.clear();
    play = StartRecordPlay(record_);
  }
  play_ = *play;
  // Replays the kept moves; the first that fails cuts the record to the moves before it. Example:
  // if the third move fails at i = 2, two moves stay and the log names move 3.
  for (std::size_t i = 0; i < record_.moves.size(); ++i) {
    if (!PlayRecordMove(play_, record_.moves[i], &why)) {
      Log(std::string("the table's record stops at move ")
              .append(std::to_string(i + 1))
              .append(": ")
              .append(why));
      record_.moves.resize(i);
      break;
    }
  }
  for (int s = 1; s <= PlayerCountMax; ++s) {
    SeatView& v = views_[s];
    v.kind = kinds_[s];
    v.name = record_.seats[s].name;
    // Only a remote seat within the player count that keeps a well-formed token stays taken; every
    // other token is cleared so no hello can rejoin with it.
    if (s > record_.players || kinds_[s] != SeatKind::Remote || !Hex32(tokens_[s])) {
      tokens_[s].clear();
      continue;
    }
    // Taken before the table closed: away until its player rejoins.
    v.taken = true;
    v.away = true;
  }
  // Passes for players who cannot move at the start, as Apply does after each move.
  PassWhileStuck();
  board_ = play_.board;
  turn_ = play_.result != ResultUndecided ? 0 : play_.turn;
  record_.result = play_.result;
  viewsSent_ = views_;
}

// --- from the network ---

void Table::Connected(ConnectionId id, std::string peer, Millis now) {
  if (closed_) {
    drops_.push_back({id, "the table is closed"});
    return;
  }
  Connection c;
  c.peer = std::move(peer);
  c.heard = now;
  c.pinged = now;
  connections_[id] = std::move(c);
}

void Table::Received(ConnectionId id, std::string_view line, Millis now) {
  const auto it = connections_.find(id);
  if (closed_ || it == connections_.end()) return;
  Connection& c = it->second;
  c.heard = now;
  // A fixed 10 s window per connection, restarted by the first message after it runs out. Example
  // with 100 allowed: the 101st message inside one window closes the connection.
  if (now - c.windowStart >= MessageWindow) {
    c.windowStart = now;
    c.messagesInWindow = 0;
  }
  if (++c.messagesInWindow > times_.messagesPer10s) {
    SendTo(id, Refused{Refusal::RateLimited, "TOO MANY MESSAGES"});
    DropConnection(id,
                   std::string("more than ")
                       .append(std::to_string(times_.messagesPer10s))
                       .append(" messages in 10 s"),
                   now);
    Settle();
    return;
  }
  // Any line from the current connection of an away seat brings the seat back, even a ping or one
  // that fails to decode.
  if (c.seat != 0 && seats_[c.seat].connection == id && views_[c.seat].away) {
    Log(SeatWord(c.seat).append(" is heard again"));
    Back(c.seat);
  }
  std::string why;
  const auto message = Decode(line, &why);
  if (!message) {
    SendTo(id, Refused{Refusal::Malformed, why});
    DropConnection(id, std::string("an unreadable line: ").append(why), now);
    Settle();
    return;
  }
  if (const auto* hello = std::get_if<net::Hello>(&*message)) {
    if (c.welcomed)
      DropConnection(id, "a second hello", now);
    else
      OnHello(id, c, *hello, now);
  } else if (std::holds_alternative<Ping>(*message)) {
    // heard: nothing else to do
  } else if (!c.welcomed) {
    DropConnection(id, "a message before its hello", now);
  } else if (const auto* move = std::get_if<MoveRequest>(&*message)) {
    OnMove(id, c, *move);
  } else if (std::holds_alternative<StateRequest>(*message)) {
    SendState(id);
  } else if (std::holds_alternative<Open>(*message)) {
    DropConnection(id, "an open at a table (only a table server's first line)", now);
  } else {
    DropConnection(id, "a message only a table's host sends", now);
  }
  Settle();
}

void Table::Disconnected(ConnectionId id, Millis now) {
  const auto it = connections_.find(id);
  if (it == connections_.end()) return;
  const std::uint8_t seat = it->second.seat;
  Log(std::string(it->second.peer).append(" disconnected"));
  connections_.erase(it);
  // Only the seat's current connection counts: an old one that closes after a newer one took the
  // seat leaves the seat alone.
  if (seat != 0 && seats_[seat].connection == id) {
    seats_[seat].connection.reset();
    if (!views_[seat].away) Away(seat, now, "its connection was lost");
  }
  Settle();
}

void Table::Tick(Millis now) {
  if (closed_) return;
  std::vector<ConnectionId> silent;
  for (auto& [id, c] : connections_) {
    // A connection gets awayAfter to send its hello; a welcomed one is closed after three times
    // that. With the defaults: 10 s and 30 s.
    if (!c.welcomed && now - c.heard >= times_.awayAfter)
      silent.push_back(id);
    else if (now - c.heard >= 3 * times_.awayAfter)
      silent.push_back(id);
  }
  // Closed in a second pass because DropConnection erases from connections_, which would break the
  // loop above.
  for (const ConnectionId id : silent) {
    DropConnection(id, connections_[id].welcomed ? "silent too long" : "no hello in time", now);
  }
  for (auto& [id, c] : connections_) {
    if (c.welcomed && now - c.pinged >= times_.heartbeat) {
      SendTo(id, Ping{});
      c.pinged = now;
    }
  }
  for (std::uint8_t s = 1; s <= record_.players; ++s) {
    if (kinds_[s] != SeatKind::Remote || !views_[s].taken) continue;
    SeatState& seat = seats_[s];
    if (!views_[s].away && seat.connection) {
      const auto it = connections_.find(*seat.connection);
      if (it != connections_.end() && now - it->second.heard >= times_.awayAfter) {
        // The away time is set back to the moment the silence reached awayAfter, not to this tick,
        // so waitForReturn counts from there. Example: heard at 5000, a tick at 15400 marks the
        // seat away since 15000.
        Away(s, it->second.heard + times_.awayAfter,
             std::string("silent ").append(std::to_string(times_.awayAfter / 1000)).append(" s"));
      }
    }
    // A seat shown away without a time, as after the table opened again, starts counting at its
    // first tick.
    if (views_[s].away && !seat.awaySince) seat.awaySince = now;
    // A computer stands in only while the level runs, once the seat has been away for
    // waitForReturn.
    if (views_[s].away && !views_[s].standIn && turn_ != 0 &&
        now - *seat.awaySince >= times_.waitForReturn) {
      views_[s].standIn = true;
      seat.back = false;
      Log(SeatWord(s).append(": a computer plays the seat until its player comes back"));
    }
  }
  Settle();
}

// --- from the host's own game ---

bool Table::PlayLocal(std::uint8_t seat, const RecordMove& move, Millis) {
  // Passes are refused because the table makes them itself in PassWhileStuck; a remote seat counts
  // only while a computer stands in for it.
  if (closed_ || seat < 1 || seat > record_.players || turn_ != seat || !HostPlays(seat) ||
      move.kind == RecordMove::Kind::Pass)
    return false;
  std::string why;
  if (!Legal(seat, move, why)) return false;
  Apply(seat, move, false);
  Settle();
  return true;
}

bool Table::ComputerTakes(std::uint8_t seat) {
  // Only a remote seat with no token, one no player has taken, can be turned over.
  if (closed_ || seat < 1 || seat > record_.players || kinds_[seat] != SeatKind::Remote ||
      !tokens_[seat].empty())
    return false;
  kinds_[seat] = SeatKind::Computer;
  views_[seat] = SeatView{SeatKind::Computer, record_.seats[seat].name, false, false, false};
  record_.seats[seat].computer = true;
  Event(TableEvent::Kind::KeepChanged, seat);
  Log(SeatWord(seat).append(": a computer takes the seat nobody took"));
  Settle();
  return true;
}

void Table::Close() {
  if (closed_) return;
  // The notice goes out before the connections are cleared, since SendAll reaches only connections
  // still listed.
  SendAll(HostLeft{});
  for (const auto& [id, c] : connections_) drops_.push_back({id, "the table closed"});
  connections_.clear();
  for (SeatState& s : seats_) s.connection.reset();
  closed_ = true;
  Log("the table closed");
}

std::vector<Table::Send> Table::TakeSends() {
  return std::exchange(sends_, {});
}
std::vector<Table::Drop> Table::TakeDrops() {
  return std::exchange(drops_, {});
}
std::vector<TableEvent> Table::TakeEvents() {
  return std::exchange(events_, {});
}

bool Table::HostPlays(std::uint8_t seat) const {
  if (seat < 1 || seat > record_.players) return false;
  return kinds_[seat] != SeatKind::Remote || views_[seat].standIn;
}

TableKeep Table::Keep() const {
  TableKeep keep;
  keep.code = code_;
  keep.kinds = kinds_;
  keep.tokens = tokens_;
  for (int s = 1; s <= PlayerCountMax; ++s) keep.names[s] = record_.seats[s].name;
  return keep;
}

// --- joining ---

void Table::OnHello(ConnectionId id, Connection& c, const net::Hello& hello, Millis now) {
  if (hello.protocol != ProtocolVersion || hello.game != GameVersion()) {
    SendTo(id, Refused{Refusal::VersionDiffers, VersionRefusalText(GameVersion())});
    DropConnection(id,
                   std::string("refused: it runs KRAKLIN ")
                       .append(hello.game)
                       .append(" (protocol ")
                       .append(std::to_string(hello.protocol))
                       .append(")"),
                   now);
    return;
  }
  // Both sides are compared in normalised form; wrong codes are counted per connection, so a new
  // connection starts again at zero.
  if (!SecretsEqual(NormaliseJoinCode(hello.code), code_)) {
    ++c.wrongCodes;
    SendTo(id, Refused{Refusal::WrongCode, "WRONG JOIN CODE"});
    if (c.wrongCodes >= WrongCodesMax)
      DropConnection(id, std::to_string(WrongCodesMax).append(" wrong join codes"), now);
    else
      Log(std::string(c.peer).append(": a wrong join code"));
    return;
  }
  // A token matching any seat within the player count rejoins it, even when the hello asks to
  // watch.
  if (!hello.token.empty()) {
    for (std::uint8_t s = 1; s <= record_.players; ++s) {
      if (!tokens_[s].empty() && SecretsEqual(hello.token, tokens_[s])) {
        Seat(id, c, s, now, "rejoins with its token");
        return;
      }
    }
  }
  std::string name = Trimmed(RecordSeatName(hello.name));
  if (!hello.watch) {
    for (std::uint8_t s = 1; s <= record_.players; ++s) {
      // Seats are handed out in order 1..players, and the first remote one without a token gets a
      // fresh token. Example: a nameless player given seat 2 is called PLAYER2.
      if (kinds_[s] != SeatKind::Remote || !tokens_[s].empty()) continue;
      tokens_[s] = NewSeatToken();
      if (name.empty()) name = std::string("PLAYER").append(std::to_string(s));
      record_.seats[s].name = name;
      record_.seats[s].computer = false;
      views_[s].name = name;
      Event(TableEvent::Kind::KeepChanged, s);
      Seat(id, c, s, now, "joins");
      return;
    }
    // Reached only when every remote seat has a token: a hello that is not watching may take an
    // away remote seat whose stored name equals its own, and an empty name never matches.
    for (std::uint8_t s = 1; s <= record_.players; ++s) {
      if (kinds_[s] == SeatKind::Remote && views_[s].away && !name.empty() &&
          record_.seats[s].name == name) {
        Seat(id, c, s, now, "comes back by its name");
        return;
      }
    }
  }
  std::size_t watchers = 0;
  // Counts welcomed connections with no seat; this one is not welcomed yet, so it is not counted.
  for (const auto& [other, o] : connections_) watchers += o.welcomed && o.seat == 0;
  if (watchers >= watchersMax_) {
    SendTo(id, Refused{Refusal::TableFull, "TABLE FULL"});
    DropConnection(id, "refused: the table is full", now);
    return;
  }
  c.welcomed = true;
  c.seat = 0;
  SendTo(id, Welcome{0, ""});
  SendState(id);
  Log(std::string(c.peer).append(" watches"));
}

void Table::Seat(ConnectionId id, Connection& c, std::uint8_t seat, Millis now, const char* how) {
  SeatState& state = seats_[seat];
  // The old connection is unlinked before it is dropped, so DropConnection does not mark the seat
  // away on its way out.
  if (state.connection && *state.connection != id) {
    const ConnectionId old = *state.connection;
    state.connection.reset();
    DropConnection(old, "replaced by a new connection of its seat", now);
  }
  state.connection = id;
  c.welcomed = true;
  c.seat = seat;
  views_[seat].taken = true;
  if (views_[seat].away) Back(seat);
  SendTo(id, Welcome{seat, tokens_[seat]});
  SendState(id);
  Log(SeatWord(seat).append(" ").append(how).append(" from ").append(c.peer));
}

// --- moves ---

void Table::OnMove(ConnectionId id, const Connection& c, const MoveRequest& request) {
  std::string why;
  // The checks run in this order and the first reason found is the one reported; the last branch
  // leaves the reason to Legal.
  if (c.seat == 0) {
    why = "a watcher has no seat";
  } else if (turn_ == 0) {
    why = "the level is over";
  } else if (turn_ != c.seat) {
    why = std::string("it is ").append(ColourWords[turn_]).append("'s turn");
  } else if (request.index != record_.moves.size()) {
    why = std::string("the move is numbered ")
              .append(std::to_string(request.index))
              .append(", the table is at ")
              .append(std::to_string(record_.moves.size()));
  } else if (HostPlays(c.seat)) {
    // This also holds for a player who came back: the computer keeps playing until the seat's next
    // turn begins.
    why = "a computer is playing the seat this turn";
  } else if (request.move.kind == RecordMove::Kind::Pass) {
    why = "the table passes for a seat itself";
  } else {
    Legal(c.seat, request.move, why);
  }
  if (!why.empty()) {
    Log(SeatWord(c.seat)
            .append(": ")
            .append(RecordMoveText(request.move))
            .append(" refused: ")
            .append(why));
    SendState(id);
    return;
  }
  Apply(c.seat, request.move, true);
}

bool Table::Legal(std::uint8_t, const RecordMove& move, std::string& why) const {
  if (record_.moves.size() >= RecordMaxMoves) {
    why = "the record is full";
    return false;
  }
  // Played on a copy, so checking never changes play_.
  RecordPlay trial = play_;
  return PlayRecordMove(trial, move, &why);
}

void Table::Apply(std::uint8_t seat, const RecordMove& move, bool remote) {
  PlayRecordMove(play_, move);
  record_.moves.push_back(move);
  const auto index = static_cast<std::uint32_t>(record_.moves.size() - 1);
  SendAll(Moved{index, move, PlayHash(play_)});
  if (remote) Event(TableEvent::Kind::RemoteMove, seat, index, move);
  // Passes and the new turn come after the broadcast, so players receive the move before any
  // passes it causes.
  PassWhileStuck();
  board_ = play_.board;
  turn_ = play_.result != ResultUndecided ? 0 : play_.turn;
  record_.result = play_.result;
  if (turn_ == 0) Log("the level is over");
  TurnBegins();
}

void Table::PassWhileStuck() {
  // Passes for each player who cannot move until one can, the level is decided or the record is
  // full. The seat is read before the pass moves the turn on, and a refused pass ends the loop.
  while (play_.result == ResultUndecided && record_.moves.size() < RecordMaxMoves &&
         !CanMove(play_.board, CreatureCodeOf(play_.turn))) {
    const std::uint8_t seat = play_.turn;
    if (!PlayRecordMove(play_, RecordMove{})) break;
    record_.moves.push_back(RecordMove{});
    const auto index = static_cast<std::uint32_t>(record_.moves.size() - 1);
    SendAll(Moved{index, RecordMove{}, PlayHash(play_)});
    Event(TableEvent::Kind::Pass, seat, index);
  }
}

void Table::TurnBegins() {
  if (turn_ == 0 || !seats_[turn_].back) return;
  seats_[turn_].back = false;
  views_[turn_].standIn = false;
  Log(SeatWord(turn_).append(": its player takes the seat back"));
}

// --- seats ---

void Table::Back(std::uint8_t seat) {
  views_[seat].away = false;
  seats_[seat].awaySince.reset();
  if (!views_[seat].standIn) return;
  if (turn_ == 0) {
    views_[seat].standIn = false;
    return;
  }
  seats_[seat].back = true;  // the computer finishes what it plays; the seat is its player's
                             // again when its next turn begins
}

void Table::Away(std::uint8_t seat, Millis since, const std::string& why) {
  views_[seat].away = true;
  seats_[seat].awaySince = since;
  seats_[seat].back = false;
  Log(SeatWord(seat).append(" is away: ").append(why));
}

void Table::Settle() {
  // Compared with what was last broadcast, so several changes in one call go out as one Seats
  // message.
  if (views_ == viewsSent_) return;
  viewsSent_ = views_;
  SendAll(Seats{views_});
  Event(TableEvent::Kind::SeatsChanged);
}

// --- carrying out ---

void Table::SendTo(ConnectionId id, const Message& message) {
  sends_.push_back({id, Encode(message)});
}

void Table::SendAll(const Message& message) {
  std::string line;
  for (const auto& [id, c] : connections_) {
    if (!c.welcomed) continue;
    if (line.empty()) line = Encode(message);
    sends_.push_back({id, line});
  }
}

void Table::SendState(ConnectionId id) {
  // The full record, the seats and a hash of the position and turn: enough for a game to rebuild
  // the table.
  SendTo(id, State{WriteRecord(record_), views_, BoardHash(board_, turn_)});
}

void Table::DropConnection(ConnectionId id, std::string reason, Millis now) {
  const auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Log(std::string(it->second.peer).append(" dropped: ").append(reason));
  drops_.push_back({id, std::move(reason)});
  const std::uint8_t seat = it->second.seat;
  connections_.erase(it);
  if (seat != 0 && seats_[seat].connection == id) {
    seats_[seat].connection.reset();
    if (!views_[seat].away) Away(seat, now, "its connection was closed");
  }
}

void Table::Log(std::string text) {
  TableEvent e;
  e.kind = TableEvent::Kind::Log;
  e.text = std::move(text);
  events_.push_back(std::move(e));
}

void Table::Event(TableEvent::Kind kind, std::uint8_t seat, std::uint32_t index, RecordMove move) {
  TableEvent e;
  e.kind = kind;
  e.seat = seat;
  e.index = index;
  e.move = move;
  events_.push_back(std::move(e));
}

std::string Table::SeatWord(std::uint8_t seat) const {
  std::string word = ColourWords[seat];
  if (!record_.seats[seat].name.empty())
    word.append(" (").append(record_.seats[seat].name).append(")");
  return word;
}

// --- the kept table ---

std::string WriteTableKeep(const TableKeep& keep) {
  // One line for the code, then one per seat, such as seat 2 remote "PLAYER2" -, where - stands
  // for no token.
  std::string text = "code " + keep.code + "\n";
  for (int s = 1; s <= PlayerCountMax; ++s) {
    text.append("seat ")
        .append(std::to_string(s))
        .append(" ")
        .append(KindWords[static_cast<int>(keep.kinds[s])])
        .append(" \"")
        .append(RecordSeatName(keep.names[s]))
        .append("\" ")
        .append(keep.tokens[s].empty() ? "-" : keep.tokens[s])
        .append("\n");
  }
  return text;
}

std::optional<TableKeep> ReadTableKeep(std::string_view text) {
  // Any line that does not parse rejects the whole text, as do an oversized text, a seat given
  // twice and a missing code; seats not listed keep their defaults.
  if (text.size() > 4096) return std::nullopt;
  TableKeep keep;
  bool code = false;
  std::array<bool, 4> seen{};
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.substr(0, 5) == "code ") {
      const std::string value(line.substr(5));
      // A code must be at most 16 characters and already in normalised form: no small letters,
      // spaces or dashes.
      if (code || value.empty() || value.size() > 16 || NormaliseJoinCode(value) != value)
        return std::nullopt;
      keep.code = value;
      code = true;
      continue;
    }
    // seat N kind "NAME" token
    if (line.substr(0, 5) != "seat " || line.size() < 8 || line[6] != ' ') return std::nullopt;
    const int s = line[5] - '0';
    if (s < 1 || s > PlayerCountMax || seen[s]) return std::nullopt;
    seen[s] = true;
    line.remove_prefix(7);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view kind = line.substr(0, space);
    const auto known = std::find(std::begin(KindWords), std::end(KindWords), kind);
    if (known == std::end(KindWords)) return std::nullopt;
    keep.kinds[s] = static_cast<SeatKind>(known - std::begin(KindWords));
    line.remove_prefix(space + 1);
    if (line.empty() || line.front() != '"') return std::nullopt;
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string name(line.substr(1, close - 1));
    if (name.size() > 7 || RecordSeatName(name) != name) return std::nullopt;
    keep.names[s] = name;
    line.remove_prefix(close + 1);
    if (line.empty() || line.front() != ' ') return std::nullopt;
    line.remove_prefix(1);
    if (line == "-")
      keep.tokens[s].clear();
    else if (Hex32(line))
      keep.tokens[s] = std::string(line);
    else
      return std::nullopt;
  }
  if (!code) return std::nullopt;
  return keep;
}

}  // namespace net
