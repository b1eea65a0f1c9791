// The table protocol's lines, addresses as players type them, join codes and seat tokens.
#include "Protocol.h"

#include <gtest/gtest.h>

#include <set>

#include "Address.h"
#include "Secrets.h"

namespace {

using namespace net;

// Fills seats 1 to 3 and leaves seat 0 at its default value. State and Seats lines carry exactly
// these three entries, and the refusal cases below reject a list of zero or two. Seat 2 sets all
// three flags, so each flag's true value takes part in the round trip.
SeatViews SomeSeats() {
  SeatViews seats{};
  seats[1] = {SeatKind::Local, "ANNA", false, false, false};
  seats[2] = {SeatKind::Remote, "BOB 2", true, true, true};
  seats[3] = {SeatKind::Computer, "", false, false, false};
  return seats;
}

// A clone names only its target cell, so the source stays empty. Cells are given as column and
// row, so Clone(5, 8) is written "e8".
RecordMove Clone(std::uint8_t col, std::uint8_t row) {
  return {RecordMove::Kind::Clone, {}, {col, row}};
}
// Source, then target: Jump(6, 5, 4, 5) is written "f5-d5", with column 6 as the letter f.
RecordMove Jump(std::uint8_t c1, std::uint8_t r1, std::uint8_t c2, std::uint8_t r2) {
  return {RecordMove::Kind::Jump, {c1, r1}, {c2, r2}};
}

// Encode must give exactly one line per message, and Decode must rebuild an equal message from
// that line. The record text holds newlines and quotes, so both have to be escaped inside the
// line.
TEST(Protocol, EveryMessageReadsBackAsItself) {
  const std::string record = "[Format \"1\"]\n[Red \"ANNA\" human]\n\n1. e8 2. --\n";
  // Each message kind appears at least once, along with the edges Decode still accepts. These
  // include an empty token, a pass as the default RecordMove, index 4000 (the cases below refuse
  // 4001), an all-ones hash, and refusal text with a quote and a newline.
  const Message messages[] = {
      Hello{1, "1.0", "ABCD2345", "anna?", "", false},
      Hello{1, "1.0", "ABCD2345", "BOB", "0123456789abcdef0123456789abcdef", true},
      MoveRequest{0, Clone(4, 5)},
      MoveRequest{17, Jump(6, 5, 4, 5)},
      StateRequest{},
      Welcome{2, "0123456789abcdef0123456789abcdef"},
      Welcome{0, ""},
      Refused{Refusal::WrongCode, "WRONG JOIN CODE"},
      Refused{Refusal::TableFull, "TABLE FULL"},
      Refused{Refusal::VersionDiffers, "This table runs KRAKLIN 1.0; update to play"},
      Refused{Refusal::Malformed, "unreadable \"line\"\n"},
      Refused{Refusal::RateLimited, ""},
      Refused{Refusal::ServerFull, "THE SERVER IS FULL"},
      Open{1,
           "1.0",
           record,
           {SeatKind::Local, SeatKind::Remote, SeatKind::Computer, SeatKind::Remote},
           "anna"},
      Opened{"K7QX3M9P"},
      State{record, SomeSeats(), 0xfedcba9876543210ULL},
      Moved{3, RecordMove{}, 1},
      Moved{4000, Jump(10, 10, 8, 10), ~0ULL},
      Seats{SomeSeats()},
      HostLeft{},
      Ping{},
  };
  for (const Message& m : messages) {
    const std::string line = Encode(m);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    // The only newline allowed is the final one. An unescaped newline in a field would split the
    // message across two lines.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    std::string error;
    // Decode takes the line without its newline, the same way a reader that splits on '\n' would
    // hand it over.
    const auto back = Decode(std::string_view(line).substr(0, line.size() - 1), &error);
    ASSERT_TRUE(back.has_value()) << line << error;
    EXPECT_EQ(*back, m) << line;
  }
}

// These compare exact bytes, not round trips. The kind "t" always comes first.
TEST(Protocol, LinesAsWritten) {
  // The lines docs/PROTOCOL.md shows: the kind first, the fields in a fixed order.
  EXPECT_EQ(Encode(MoveRequest{4, Jump(6, 5, 4, 5)}),
            "{\"t\":\"move\",\"index\":4,\"move\":\"f5-d5\"}\n");
  // The hash is written as 16 lowercase hex digits, padded with zeros: 0x1f becomes
  // "000000000000001f".
  EXPECT_EQ(Encode(Moved{0, Clone(5, 8), 0x1f}),
            "{\"t\":\"moved\",\"index\":0,\"move\":\"e8\",\"hash\":\"000000000000001f\"}\n");
  // A pass is written "--". The zero hash keeps all 16 digits.
  EXPECT_EQ(Encode(Moved{7, RecordMove{}, 0}),
            "{\"t\":\"moved\",\"index\":7,\"move\":\"--\",\"hash\":\"0000000000000000\"}\n");
  EXPECT_EQ(Encode(Ping{}), "{\"t\":\"ping\"}\n");
  EXPECT_EQ(Encode(StateRequest{}), "{\"t\":\"state?\"}\n");
  EXPECT_EQ(Encode(Welcome{0, ""}), "{\"t\":\"welcome\",\"seat\":0,\"token\":\"\"}\n");
  EXPECT_EQ(Encode(Opened{"K7QX3M9P"}), "{\"t\":\"opened\",\"code\":\"K7QX3M9P\"}\n");
  // The four kinds are Local, Remote, Computer and Local, but only three reach the line: "remote",
  // "computer", "local". Seat 0's kind is never sent. The record's quotes and newline come out
  // escaped as \" and \n.
  EXPECT_EQ(Encode(Open{1,
                        "1.0",
                        "[Players \"2\"]\n",
                        {SeatKind::Local, SeatKind::Remote, SeatKind::Computer, SeatKind::Local},
                        "ANNA"}),
            "{\"t\":\"open\",\"protocol\":1,\"game\":\"1.0\",\"record\":\"[Players "
            "\\\"2\\\"]\\n\",\"kinds\":[\"remote\","
            "\"computer\",\"local\"],\"name\":\"ANNA\"}\n");
  EXPECT_EQ(Encode(Refused{Refusal::ServerFull, "THE SERVER IS FULL"}),
            "{\"t\":\"refused\",\"reason\":\"server-full\",\"text\":\"THE SERVER IS FULL\"}\n");
  // Fields may come in any order, and fields this version does not know are passed over.
  EXPECT_EQ(Decode(R"({"move":"a1","index":2,"later":[1],"t":"move"})"),
            Message(MoveRequest{2, Clone(1, 1)}));
}

// Each bad line must give no message and a non-empty error. Accepting a line without an error, or
// refusing one silently, both fail.
TEST(Protocol, RefusesWhatItCannotRead) {
  // Three valid seat entries. The seats cases below change one thing in this text, by cutting the
  // third entry or by replacing a kind or a name, so each case tests exactly one fault.
  const std::string seats =
      R"([{"kind":"local","name":"A","taken":false,"away":false,"standIn":false},)"
      R"({"kind":"remote","name":"B","taken":true,"away":false,"standIn":false},)"
      R"({"kind":"computer","name":"","taken":false,"away":false,"standIn":false}])";
  // A valid hash of 16 digits, quoted as text. The state case below needs it so that only the
  // record's length is wrong.
  const std::string hash = "\"0000000000000001\"";
  // The good line of each kind is in the round trip above; each here has one thing wrong.
  const struct {
    // This is a std::string because several lines are built by concatenation, using the limits
    // RecordMaxBytes and LineMaxBytes.
    std::string line;
    const char* why;
  } cases[] = {
      {"", "an empty line"},
      {"hello", "not JSON"},
      {"{\"t\":\"ping\"", "unclosed object"},
      {"[\"ping\"]", "not an object"},
      {"{\"kind\":\"ping\"}", "no kind"},
      {"{\"t\":7}", "a kind that is no text"},
      {"{\"t\":\"chat\",\"text\":\"hi\"}", "an unknown kind"},
      {"{\"t\":\"move\",\"index\":3}", "a missing field"},
      {"{\"t\":\"move\",\"index\":\"3\",\"move\":\"d5\"}", "a number as text"},
      {"{\"t\":\"move\",\"index\":-1,\"move\":\"d5\"}", "a negative index"},
      {"{\"t\":\"move\",\"index\":2.5,\"move\":\"d5\"}", "a fraction"},
      {"{\"t\":\"move\",\"index\":4001,\"move\":\"d5\"}", "an index past the longest record"},
      {"{\"t\":\"move\",\"index\":18446744073709551615,\"move\":\"d5\"}", "a huge index"},
      {"{\"t\":\"move\",\"index\":1,\"move\":\"k5\"}", "a column off the board"},
      {"{\"t\":\"move\",\"index\":1,\"move\":\"d11\"}", "a row off the board"},
      {"{\"t\":\"move\",\"index\":1,\"move\":\"d5-\"}", "half a jump"},
      {"{\"t\":\"welcome\",\"seat\":5,\"token\":\"\"}", "seat 5"},
      {"{\"t\":\"welcome\",\"seat\":true,\"token\":\"\"}", "a seat that is no number"},
      {"{\"t\":\"hello\",\"protocol\":1,\"game\":\"1.0\",\"code\":\"A\",\"name\":\"B\",\"token\":"
       "\"\",\"watch\":\"no\"}",
       "a flag as text"},
      {"{\"t\":\"hello\",\"protocol\":1,\"game\":\"1.0\",\"code\":\"A\",\"name\":\"" +
           std::string(33, 'N') + "\",\"token\":\"\",\"watch\":false}",
       "a name too long"},
      {"{\"t\":\"hello\",\"protocol\":1,\"game\":\"1.0\",\"code\":\"" + std::string(33, 'C') +
           "\",\"name\":\"B\",\"token\":\"\",\"watch\":false}",
       "a code too long"},
      {"{\"t\":\"refused\",\"reason\":\"bored\",\"text\":\"\"}", "an unknown reason"},
      {"{\"t\":\"open\",\"protocol\":1,\"game\":\"1.0\",\"record\":\"\",\"kinds\":[\"remote\","
       "\"remote\"],\"name\":\"A\"}",
       "two seat kinds"},
      {"{\"t\":\"open\",\"protocol\":1,\"game\":\"1.0\",\"record\":\"\",\"kinds\":[\"remote\","
       "\"robot\",\"local\"],\"name\":\"A\"}",
       "an unknown seat kind"},
      {"{\"t\":\"open\",\"protocol\":1,\"game\":\"1.0\",\"record\":\"\",\"kinds\":[\"remote\",1,"
       "\"local\"],\"name\":\"A\"}",
       "a seat kind that is no text"},
      {"{\"t\":\"moved\",\"index\":1,\"move\":\"d5\",\"hash\":\"12\"}", "a short hash"},
      {"{\"t\":\"moved\",\"index\":1,\"move\":\"d5\",\"hash\":1}", "a hash as a number"},
      {"{\"t\":\"seats\",\"seats\":[]}", "no seats"},
      {"{\"t\":\"seats\",\"seats\":" + seats.substr(0, seats.rfind(",{")) + "]}", "two seats"},
      {"{\"t\":\"seats\",\"seats\":" + std::string(seats).replace(seats.find("local"), 5, "alien") +
           "}",
       "an unknown seat kind"},
      {"{\"t\":\"seats\",\"seats\":" + std::string(seats).replace(seats.find("\"A\""), 3, "\"a\"") +
           "}",
       "a seat name outside the alphabet"},
      {"{\"t\":\"seats\",\"seats\":" +
           std::string(seats).replace(seats.find("\"A\""), 3, "\"ABCDEFGH\"") + "}",
       "a seat name too long"},
      {"{\"t\":\"state\",\"record\":\"" + std::string(RecordMaxBytes + 1, 'x') +
           "\",\"seats\":" + seats + ",\"hash\":" + hash + "}",
       "a record too long"},
      {"{\"t\":\"ping\",\"pad\":\"" + std::string(LineMaxBytes, ' ') + "\"}", "an oversized line"},
      {std::string(5000, '[') + std::string(5000, ']'), "deep nesting"},
      {"{\"t\":\"ping\",\"x\":[[[[[1]]]]]}", "nesting past the limit"},
  };
  // The error text is checked as well as the empty result, so each refusal must explain itself.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Decode(c.line, &error).has_value()) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
  }
  // The seats and state lines above, unchanged, are good.
  EXPECT_TRUE(Decode("{\"t\":\"seats\",\"seats\":" + seats + "}").has_value());
  // An empty record counts as valid text at this layer, so only the seat list and the hash are
  // checked here.
  EXPECT_TRUE(
      Decode("{\"t\":\"state\",\"record\":\"\",\"seats\":" + seats + ",\"hash\":" + hash + "}")
          .has_value());
}

// GameVersion gives the local version. VersionRefusalText puts whichever version it is given into
// the sentence, so the host can name its own version.
TEST(Protocol, VersionSentence) {
  EXPECT_EQ(GameVersion(), "1.0");
  EXPECT_EQ(VersionRefusalText("1.2"), "This table runs KRAKLIN 1.2; update to play");
}

TEST(Protocol, BoardHashIsFnv1aOverTheCellsAndTheTurn) {
  // FNV-1a 64 of 101 bytes: the cells column by column, then the turn.
  const auto fnv = [](const std::vector<std::uint8_t>& bytes) {
    // The FNV-1a 64-bit offset basis. Each byte is XORed in first and then multiplied by the
    // prime, which is the 1a order.
    std::uint64_t h = 14695981039346656037ULL;
    for (const std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ULL;
    return h;
  };
  // An empty board with turn 0 must hash the same as 101 zero bytes.
  Board board{};
  std::vector<std::uint8_t> bytes(101, 0);
  EXPECT_EQ(BoardHash(board, 0), fnv(bytes));
  // Cells go column by column, so cell [c][r] becomes byte (c-1)*10 + (r-1). Here [1][2] maps to
  // byte 1, [10][10] to byte 99, and the turn sits in byte 100.
  board[1][2] = CellRed;  // the second cell in board order
  board[10][10] = CellBlue;
  bytes[1] = CellRed;
  bytes[99] = CellBlue;
  bytes[100] = 2;
  EXPECT_EQ(BoardHash(board, 2), fnv(bytes));
  // Two boards that differ only in whose turn it is must hash differently.
  EXPECT_NE(BoardHash(board, 2), BoardHash(board, 3));
}

// A missing port takes DefaultPort, 28437, and spaces around the text are trimmed. An IPv6 address
// needs brackets to carry a port. Without brackets, all of it is read as the host, and a zone such
// as %eth0 is kept. Ports 0 and 65536 or above are refused, and so are empty ports, ports
// containing letters, and brackets around text that is not IPv6.
TEST(Address, AsPlayersTypeThem) {
  const struct {
    const char* text;
    std::optional<Address> expected;
  } cases[] = {
      {"example.org", Address{"example.org", 28437}},
      {"example.org:4000", Address{"example.org", 4000}},
      {" 192.168.1.20:65535 ", Address{"192.168.1.20", 65535}},
      {"[::1]:5000", Address{"::1", 5000}},
      {"[fe80::1%eth0]:5000", Address{"fe80::1%eth0", 5000}},
      {"[2001:db8::7]", Address{"2001:db8::7", 28437}},
      {"::1", Address{"::1", 28437}},
      {"2001:db8::7", Address{"2001:db8::7", 28437}},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"host:0", std::nullopt},
      {"host:70000", std::nullopt},
      {"host:", std::nullopt},
      {"host:12a", std::nullopt},
      {":4000", std::nullopt},
      {"[::1", std::nullopt},
      {"[::1]4000", std::nullopt},
      {"[::1]:0", std::nullopt},
      {"[host]:4000", std::nullopt},
      {"ho st", std::nullopt},
      {"host/x:1", std::nullopt},
      {"::g1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAddress(c.text, DefaultPort), c.expected) << c.text;
  // IPv6 hosts get brackets again when printed, so the printed text reads back through
  // ParseAddress.
  EXPECT_EQ(AddressText({"example.org", 28437}), "example.org:28437");
  EXPECT_EQ(AddressText({"::1", 4000}), "[::1]:4000");
}

// The alphabet has 32 symbols and leaves out I, O, 0 and 1. At 5 bits per character, eight
// characters give 40 bits.
TEST(Secrets, JoinCodes) {
  const std::string alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::set<std::string> seen;
  std::set<char> used;
  // 200 codes of 8 characters each means 1600 characters drawn. The two checks after the loop rest
  // on that count.
  for (int i = 0; i < 200; ++i) {
    const std::string code = NewJoinCode();
    ASSERT_EQ(code.size(), 8u);
    for (const char c : code) {
      EXPECT_NE(alphabet.find(c), std::string::npos) << code;
      used.insert(c);
    }
    seen.insert(code);
  }
  // 40 bits: 200 codes drawn never meet (a repeat has odds of about 2 in 10^8).
  EXPECT_EQ(seen.size(), 200u);
  // 1600 characters drawn from 32: every one appears (a missing one has odds below 10^-20).
  EXPECT_EQ(used.size(), alphabet.size());
}

// Typing is normalised by upper-casing and dropping spaces and hyphens. Any other character, such
// as '?', is kept, so a mistyped code stays wrong and the host refuses it. Empty input stays
// empty.
TEST(Secrets, TypedCodes) {
  const struct {
    const char* typed;
    const char* code;
  } cases[] = {
      {"ABCD2345", "ABCD2345"},
      {"abcd-2345", "ABCD2345"},
      {" ab cd 23 45 ", "ABCD2345"},
      {"ab?d", "AB?D"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseJoinCode(c.typed), c.code) << c.typed;
}

// A token is 32 lowercase hex digits. Two tokens drawn in a row must differ.
TEST(Secrets, Tokens) {
  const std::string a = NewSeatToken();
  const std::string b = NewSeatToken();
  ASSERT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_TRUE(SecretsEqual(a, a));
  EXPECT_FALSE(SecretsEqual(a, b));
  // SecretsEqual gives false when the lengths differ, including a prefix of the same token and the
  // empty string.
  EXPECT_FALSE(SecretsEqual(a, a.substr(0, 31)));
  EXPECT_FALSE(SecretsEqual("", a));
}

}  // namespace
