/*
 * Turns the protocol's messages into single JSON lines and back, and hashes positions for both
 * sides to compare. Encode visits the message variant and writes its kind first under "t". Decode
 * screens a line for length and nesting before parsing it; DecodeObject then picks the kind and
 * reads each field through Fields, which keeps only the first problem found. The word tables give
 * enum values their wire names by index, and RecordHash replays a record's moves to reach the
 * position whose hash State and Moved carry.
 */
#include "Protocol.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "Rules.h"

#ifndef KRAKLIN_GAME_VERSION
// Builds that do not define the game version report "1.0", the text tables compare.
#define KRAKLIN_GAME_VERSION "1.0"
#endif

namespace net {

namespace {

using Json = nlohmann::json;
// What Encode writes: the keys in the order given, the kind first.
using OutJson = nlohmann::ordered_json;

// Field sizes a line may carry; anything longer is refused.
constexpr std::size_t GameVersionMax = 16;
constexpr std::size_t CodeMax = 32;
constexpr std::size_t NameMax = 32;  // a joiner's name as typed; the host reduces it to 7
constexpr std::size_t TokenMax = 64;
constexpr std::size_t TextMax = 256;
constexpr std::size_t SeatNameMax = 7;
// JSON nesting a line may have: a seats list of objects is two deep.
constexpr int DepthMax = 4;

// Indexed by Refusal's value in both directions, so the order must stay that of the enum, and a
// new reason needs its word here too.
constexpr const char* RefusalWords[] = {"wrong-code", "table-full",   "version",
                                        "malformed",  "rate-limited", "server-full"};
// Indexed by SeatKind's value the same way: local, computer, remote, in the enum's order.
constexpr const char* KindWords[] = {"local", "computer", "remote"};

// Writes sixteen lowercase hex digits with leading zeros, plus the null the buffer holds. For
// example, 0xab becomes "00000000000000ab", the only form ParseHash reads back.
std::string HashText(std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::optional<std::uint64_t> ParseHash(std::string_view text) {
  // Exactly 16 digits of 4 bits each fill the 64 bits without overflow. Uppercase digits are
  // refused, matching HashText.
  if (text.size() != 16) return std::nullopt;
  std::uint64_t hash = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return std::nullopt;
    hash = hash << 4 | static_cast<std::uint64_t>(digit);
  }
  return hash;
}

// Only seats 1 to 3 are sent; slot 0 of SeatViews never goes on the wire.
OutJson SeatsJson(const SeatViews& seats) {
  OutJson list = OutJson::array();
  for (int s = 1; s <= PlayerCountMax; ++s) {
    const SeatView& v = seats[s];
    list.push_back({{"kind", KindWords[static_cast<int>(v.kind)]},
                    {"name", v.name},
                    {"taken", v.taken},
                    {"away", v.away},
                    {"standIn", v.standIn}});
  }
  return list;
}

// Reads the fields of one object, remembering the first thing wrong.
class Fields {
 public:
  // Every field a reader asks for is required. A missing or wrong one is recorded, and its reader
  // returns a default (empty text, `low`, false, zero), so a caller can read all fields and check
  // Ok once.
  explicit Fields(const Json& object) : object_(object) {}
  const std::string& Why() const { return why_; }
  bool Ok() const { return why_.empty(); }

  std::string Text(const char* name, std::size_t max) {
    const Json* v = Find(name);
    if (v == nullptr) return {};
    // The comma expression records the failure and then returns the default; every reader below
    // uses the same pattern.
    if (!v->is_string()) return Fail(name, "is not a text"), std::string();
    const auto& s = v->get_ref<const std::string&>();
    if (s.size() > max) return Fail(name, "is too long"), std::string();
    return s;
  }
  std::int64_t Number(const char* name, std::int64_t low, std::int64_t high) {
    const Json* v = Find(name);
    if (v == nullptr) return low;
    if (!v->is_number_integer()) return Fail(name, "is not a whole number"), low;
    // An unsigned value above `high` becomes high + 1 rather than being converted to int64, so it
    // cannot wrap to a negative number. With a range of 0..3, 2^64−1 becomes 4 and is refused.
    const std::int64_t n =
        v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(high)
            ? high + 1
            : v->get<std::int64_t>();
    if (n < low || n > high) return Fail(name, "is out of range"), low;
    return n;
  }
  bool Flag(const char* name) {
    const Json* v = Find(name);
    if (v == nullptr) return false;
    if (!v->is_boolean()) return Fail(name, "is not true or false"), false;
    return v->get<bool>();
  }
  RecordMove Move(const char* name) {
    // A failed text read returns before parsing, so the reason stays the one about the text.
    const std::string text = Text(name, 8);
    if (!Ok()) return {};
    const auto move = ParseRecordMove(text);
    if (!move) return Fail(name, "is not a move"), RecordMove{};
    return *move;
  }
  std::uint64_t Hash(const char* name) {
    const std::string text = Text(name, 16);
    if (!Ok()) return 0;
    const auto hash = ParseHash(text);
    if (!hash) return Fail(name, "is not 16 hexadecimal digits"), 0;
    return *hash;
  }
  // Slot 0 of the result stays default, and list item i fills seat i + 1. An item that is not a
  // string is never read as one; it fails the whole list, like an unknown word.
  std::array<SeatKind, 4> Kinds(const char* name) {
    std::array<SeatKind, 4> kinds{};
    const Json* v = Find(name);
    if (v == nullptr) return kinds;
    if (!v->is_array() || v->size() != PlayerCountMax)
      return Fail(name, "is not a list of 3 seat kinds"), kinds;
    for (int s = 1; s <= PlayerCountMax; ++s) {
      const Json& kind = (*v)[s - 1];
      bool known = false;
      for (int k = 0; k < 3 && kind.is_string(); ++k) {
        if (kind.get_ref<const std::string&>() == KindWords[k]) {
          kinds[s] = static_cast<SeatKind>(k);
          known = true;
        }
      }
      if (!known) return Fail(name, "holds something that is no seat kind"), kinds;
    }
    return kinds;
  }
  SeatViews Seats(const char* name) {
    SeatViews seats{};
    const Json* v = Find(name);
    if (v == nullptr) return seats;
    if (!v->is_array() || v->size() != PlayerCountMax)
      return Fail(name, "is not a list of 3 seats"), seats;
    for (int s = 1; s <= PlayerCountMax; ++s) {
      const Json& seat = (*v)[s - 1];
      if (!seat.is_object()) return Fail(name, "holds a seat that is not an object"), seats;
      // Each seat gets its own Fields, so its first problem is reported with the list's name in
      // front, as in: a seat of "seats": "name" is missing.
      Fields f(seat);
      const std::string kind = f.Text("kind", 16);
      SeatView& view = seats[s];
      bool known = false;
      for (int k = 0; k < 3; ++k) {
        if (kind == KindWords[k]) {
          view.kind = static_cast<SeatKind>(k);
          known = true;
        }
      }
      if (f.Ok() && !known) f.Fail("kind", "is no seat kind");
      view.name = f.Text("name", SeatNameMax);
      // A name passes only when RecordSeatName returns it unchanged, so a list must arrive already
      // reduced to the game's alphabet.
      if (f.Ok() && RecordSeatName(view.name) != view.name)
        f.Fail("name", "holds a character outside the game's alphabet");
      view.taken = f.Flag("taken");
      view.away = f.Flag("away");
      view.standIn = f.Flag("standIn");
      if (!f.Ok()) {
        why_ = std::string("a seat of \"").append(name).append("\": ").append(f.Why());
        return seats;
      }
    }
    return seats;
  }

  void Fail(const char* name, const char* what) {
    if (why_.empty()) why_ = std::string("\"").append(name).append("\" ").append(what);
  }

 private:
  const Json* Find(const char* name) {
    const auto it = object_.find(name);
    if (it == object_.end()) {
      if (why_.empty()) why_ = std::string("\"").append(name).append("\" is missing");
      return nullptr;
    }
    return &*it;
  }

  const Json& object_;
  std::string why_;
};

// The deepest nesting of arrays and objects in `line`, outside strings; stops counting past the
// limit so that a line of brackets is refused before it is parsed.
bool NestedTooDeep(std::string_view line) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : line) {
    // Text inside strings is skipped, escaped quotes included, so a name such as "[[[[[" adds no
    // depth.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Returns as soon as a fifth level opens, so a line of a million brackets is refused after
      // five characters.
      if (++depth > DepthMax) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::optional<Message> DecodeObject(const Json& j, std::string& why) {
  // The kind is checked outside Fields, so a line without it gets its own reason and no field
  // names.
  const auto kindIt = j.find("t");
  if (kindIt == j.end() || !kindIt->is_string()) {
    why = "no kind (\"t\")";
    return std::nullopt;
  }
  const std::string& kind = kindIt->get_ref<const std::string&>();
  Fields f(j);
  // Each branch reads every field even after one has failed; Fields keeps the first reason, and
  // the single Ok check after the branches discards the half-read message.
  std::optional<Message> message;
  if (kind == "hello") {
    Hello m;
    m.protocol = static_cast<int>(f.Number("protocol", 0, 1000000));
    m.game = f.Text("game", GameVersionMax);
    m.code = f.Text("code", CodeMax);
    m.name = f.Text("name", NameMax);
    m.token = f.Text("token", TokenMax);
    m.watch = f.Flag("watch");
    message = m;
  } else if (kind == "move") {
    MoveRequest m;
    m.index = static_cast<std::uint32_t>(f.Number("index", 0, RecordMaxMoves));
    m.move = f.Move("move");
    message = m;
  } else if (kind == "open") {
    Open m;
    m.protocol = static_cast<int>(f.Number("protocol", 0, 1000000));
    m.game = f.Text("game", GameVersionMax);
    m.record = f.Text("record", RecordMaxBytes);
    m.kinds = f.Kinds("kinds");
    m.name = f.Text("name", NameMax);
    message = m;
  } else if (kind == "opened") {
    Opened m;
    m.code = f.Text("code", CodeMax);
    message = m;
  } else if (kind == "state?") {
    message = StateRequest{};
  } else if (kind == "welcome") {
    Welcome m;
    // The range check runs before the narrowing cast, so the value always fits a uint8; 0 means
    // watching.
    m.seat = static_cast<std::uint8_t>(f.Number("seat", 0, PlayerCountMax));
    m.token = f.Text("token", TokenMax);
    message = m;
  } else if (kind == "refused") {
    Refused m;
    // The index at which the word is found is the Refusal value, through RefusalWords' order.
    const std::string reason = f.Text("reason", 16);
    bool known = false;
    for (int r = 0; r < static_cast<int>(std::size(RefusalWords)); ++r) {
      if (reason == RefusalWords[r]) {
        m.reason = static_cast<Refusal>(r);
        known = true;
      }
    }
    // An unknown word is reported only when the reason itself read well, so a missing reason keeps
    // its own message.
    if (f.Ok() && !known) f.Fail("reason", "is no reason this version knows");
    m.text = f.Text("text", TextMax);
    message = m;
  } else if (kind == "state") {
    State m;
    m.record = f.Text("record", RecordMaxBytes);
    m.seats = f.Seats("seats");
    m.hash = f.Hash("hash");
    message = m;
  } else if (kind == "moved") {
    Moved m;
    m.index = static_cast<std::uint32_t>(f.Number("index", 0, RecordMaxMoves));
    m.move = f.Move("move");
    m.hash = f.Hash("hash");
    message = m;
  } else if (kind == "seats") {
    message = Seats{f.Seats("seats")};
  } else if (kind == "left") {
    message = HostLeft{};
  } else if (kind == "ping") {
    message = Ping{};
  } else {
    // Only the first 16 characters of an unknown kind go into the reason, which keeps the error
    // short whatever the line holds.
    why = std::string("an unknown kind \"").append(kind.substr(0, 16)).append("\"");
    return std::nullopt;
  }
  if (!f.Ok()) {
    why = std::string(kind).append(": ").append(f.Why());
    return std::nullopt;
  }
  return message;
}

}  // namespace

std::string GameVersion() {
  return KRAKLIN_GAME_VERSION;
}

std::string VersionRefusalText(std::string_view hostVersion) {
  return std::string("This table runs KRAKLIN ").append(hostVersion).append("; update to play");
}

// Every alternative of Message needs a branch here. The last else encodes a ping, so a new
// alternative without a branch would go out as a ping.
std::string Encode(const Message& message) {
  OutJson j = std::visit(
      [](const auto& m) -> OutJson {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, Hello>) {
          return {{"t", "hello"},   {"protocol", m.protocol}, {"game", m.game},  {"code", m.code},
                  {"name", m.name}, {"token", m.token},       {"watch", m.watch}};
        } else if constexpr (std::is_same_v<M, MoveRequest>) {
          return {{"t", "move"}, {"index", m.index}, {"move", RecordMoveText(m.move)}};
        } else if constexpr (std::is_same_v<M, StateRequest>) {
          return {{"t", "state?"}};
        } else if constexpr (std::is_same_v<M, Welcome>) {
          return {{"t", "welcome"}, {"seat", m.seat}, {"token", m.token}};
        } else if constexpr (std::is_same_v<M, Refused>) {
          return {{"t", "refused"},
                  {"reason", RefusalWords[static_cast<int>(m.reason)]},
                  {"text", m.text}};
        } else if constexpr (std::is_same_v<M, State>) {
          return {{"t", "state"},
                  {"record", m.record},
                  {"seats", SeatsJson(m.seats)},
                  {"hash", HashText(m.hash)}};
        } else if constexpr (std::is_same_v<M, Moved>) {
          return {{"t", "moved"},
                  {"index", m.index},
                  {"move", RecordMoveText(m.move)},
                  {"hash", HashText(m.hash)}};
        } else if constexpr (std::is_same_v<M, Seats>) {
          return {{"t", "seats"}, {"seats", SeatsJson(m.seats)}};
        } else if constexpr (std::is_same_v<M, Open>) {
          OutJson kinds = OutJson::array();
          for (int s = 1; s <= PlayerCountMax; ++s)
            kinds.push_back(KindWords[static_cast<int>(m.kinds[s])]);
          return {{"t", "open"},        {"protocol", m.protocol}, {"game", m.game},
                  {"record", m.record}, {"kinds", kinds},         {"name", m.name}};
        } else if constexpr (std::is_same_v<M, Opened>) {
          return {{"t", "opened"}, {"code", m.code}};
        } else if constexpr (std::is_same_v<M, HostLeft>) {
          return {{"t", "left"}};
        } else {
          return {{"t", "ping"}};
        }
      },
      message);
  // An indent of -1 writes one line, and raw line breaks in texts are escaped, so the '\n' added
  // next is the only one. Invalid UTF-8 in a text is replaced rather than thrown on, and non-ASCII
  // characters go out unescaped.
  std::string line = j.dump(-1, ' ', false, OutJson::error_handler_t::replace);
  line += '\n';
  return line;
}

std::optional<Message> Decode(std::string_view line, std::string* error) {
  std::string why;
  std::optional<Message> message;
  // Both cheap checks come before parsing, so an oversized or deeply nested line is refused
  // without building a JSON value.
  if (line.size() > LineMaxBytes) {
    why = std::string("a line longer than ").append(std::to_string(LineMaxBytes)).append(" bytes");
  } else if (NestedTooDeep(line)) {
    why = "nested too deep";
  } else {
    try {
      // With exceptions off, bad JSON comes back as a discarded value rather than throwing; the
      // catch covers whatever else throws on the way.
      const Json j = Json::parse(line, nullptr, false);
      if (j.is_discarded())
        why = "not JSON";
      else if (!j.is_object())
        why = "not a JSON object";
      else
        message = DecodeObject(j, why);
    } catch (const std::exception& e) {
      message.reset();
      why = std::string("unreadable: ").append(e.what());
    }
  }
  // `error` may be null, and it is written only on failure; on success it keeps what it held.
  if (!message && error != nullptr) *error = why;
  return message;
}

std::uint64_t BoardHash(const Board& board, std::uint8_t turn) {
  constexpr std::uint64_t Prime = 0x100000001b3ULL;
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  // Each cell is XORed into the hash, which is then multiplied by the prime. The turn is mixed in
  // the same way last, so the same cells with another player to move hash differently.
  ForEachCell([&](int c, int r) {
    hash ^= board[c][r];
    hash *= Prime;
  });
  hash ^= turn;
  hash *= Prime;
  return hash;
}

std::uint64_t PlayHash(const RecordPlay& play) {
  // A decided level hashes with turn 0, so both sides agree whatever turn the finished play holds.
  return BoardHash(play.board, play.result != ResultUndecided ? 0 : play.turn);
}

std::uint64_t RecordHash(const GameRecord& record) {
  std::optional<RecordPlay> play = StartRecordPlay(record);
  if (!play) return 0;
  // The first move that does not play stops the replay with 0, the same value a record that cannot
  // start gives.
  for (const RecordMove& move : record.moves) {
    if (!PlayRecordMove(*play, move)) return 0;
  }
  return PlayHash(*play);
}

}  // namespace net
