// What network play keeps and reads outside the window: the seat ticket a joined player takes the
// seat back with, and the game's command line.
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "SeatTicket.h"

namespace {

// WriteSeatTicket puts the header "KRAKLIN seat 1" first, then one "key value" line each for
// address, code, seat and token, in that order, each ending in a newline. ReadSeatTicket must turn
// that exact text back into an equal ticket.
TEST(SeatTicket, WrittenAndReadBack) {
  // The address keeps its brackets and port as one word, and the token mixes lower- and upper-case
  // hex digits; both must come back unchanged.
  const SeatTicket ticket{"[::1]:28437", "ABCD2345", 2, "0123456789abcdef0123456789ABCDEF"};
  const std::string text = WriteSeatTicket(ticket);
  EXPECT_EQ(text,
            "KRAKLIN seat 1\naddress [::1]:28437\ncode ABCD2345\nseat 2\n"
            "token 0123456789abcdef0123456789ABCDEF\n");
  EXPECT_EQ(ReadSeatTicket(text), ticket);
}

// Any damage gives no ticket at all, never a partial one. Seat 3 is read while seats 0 and 4 are
// refused, and a header ending in 2 is refused too.
TEST(SeatTicket, DamagedIsNotATicket) {
  const std::string good =
      "KRAKLIN seat 1\naddress example.org\ncode ABCD2345\nseat 3\ntoken 00ff\n";
  // The good text is checked first, so each bad case below is refused for its own marked fault.
  ASSERT_TRUE(ReadSeatTicket(good).has_value());
  for (const std::string& bad : {
           std::string(""),
           std::string("KRAKLIN seat 2\naddress a\ncode C\nseat 1\ntoken 00\n"),  // newer
           std::string("KRAKLIN seat 1\naddress a\ncode C\nseat 4\ntoken 00\n"),  // no seat 4
           std::string("KRAKLIN seat 1\naddress a\ncode C\nseat 0\ntoken 00\n"),
           std::string("KRAKLIN seat 1\naddress a\ncode C\nseat 1\ntoken xyz\n"),   // not hex
           std::string("KRAKLIN seat 1\naddress a b\ncode C\nseat 1\ntoken 00\n"),  // a space
           std::string("KRAKLIN seat 1\naddress a\nseat 1\ntoken 00\n"),            // no code
           std::string("KRAKLIN seat 1\ncode C\naddress a\nseat 1\ntoken 00\n"),    // out of order
       }) {
    // Streaming the bad text names the case that was wrongly read.
    EXPECT_FALSE(ReadSeatTicket(bad).has_value()) << bad;
  }
}

// The flags may come in any order, and each may appear at most once. --join needs --code, and
// --watch is allowed only with a join. --server stands alone apart from --name, and --replay goes
// with neither. Empty values and unknown flags are refused.
TEST(GameCommandLine, TheWaysToStart) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    GameArguments expected;
  };
  // --join and --server both fill address, and the join and server flags tell which of them was
  // given. Names are kept as typed, as "bob" shows.
  const Case cases[] = {
      {{}, true, {}},
      // replay, join, address, code, name, watch, server
      {{"--replay", "a.krec"}, true, {"a.krec", false, "", "", "", false, false}},
      {{"--join", "host:1234", "--code", "abcd"},
       true,
       {"", true, "host:1234", "abcd", "", false, false}},
      {{"--code", "C", "--join", "[::1]", "--name", "ANNA", "--watch"},
       true,
       {"", true, "[::1]", "C", "ANNA", true, false}},
      {{"--server", "tables.example.org"},
       true,
       {"", false, "tables.example.org", "", "", false, true}},
      {{"--name", "bob", "--server", "[::1]:9"},
       true,
       {"", false, "[::1]:9", "", "bob", false, true}},
      {{"--join", "host"}, false, {}},                               // no code
      {{"--code", "C"}, false, {}},                                  // no table
      {{"--watch"}, false, {}},                                      //
      {{"--name", "bob"}, false, {}},                                //
      {{"--join"}, false, {}},                                       // no value
      {{"--server"}, false, {}},                                     //
      {{"--join", "a", "--join", "b", "--code", "C"}, false, {}},    // twice
      {{"--server", "a", "--server", "b"}, false, {}},               //
      {{"--replay", "a", "--join", "h", "--code", "C"}, false, {}},  // both
      {{"--server", "a", "--join", "h", "--code", "C"}, false, {}},  //
      {{"--join", "h", "--code", "C", "--server", "a"}, false, {}},  //
      {{"--replay", "a", "--server", "h"}, false, {}},               //
      {{"--server", "a", "--code", "C"}, false, {}},                 // a server gives the code
      {{"--server", "a", "--watch"}, false, {}},                     // only a join watches
      {{"--replay", ""}, false, {}},                                 // an empty value
      {{"--fullscreen"}, false, {}},                                 // unknown
  };
  for (const Case& c : cases) {
    std::string error;
    // ParseGameArguments writes into error only when it refuses a command line.
    const std::optional<GameArguments> parsed = ParseGameArguments(c.arguments, error);
    std::string shown;
    // Each argument gets a trailing space, so "--join host" reads plainly in a failure message.
    for (const std::string& a : c.arguments) shown.append(a).append(" ");
    ASSERT_EQ(parsed.has_value(), c.ok) << shown << error;
    if (!parsed) {
      // A refused command line must always say why.
      EXPECT_FALSE(error.empty()) << shown;
      continue;
    }
    EXPECT_EQ(parsed->replay, c.expected.replay) << shown;
    EXPECT_EQ(parsed->join, c.expected.join) << shown;
    EXPECT_EQ(parsed->address, c.expected.address) << shown;
    EXPECT_EQ(parsed->code, c.expected.code) << shown;
    EXPECT_EQ(parsed->name, c.expected.name) << shown;
    EXPECT_EQ(parsed->watch, c.expected.watch) << shown;
    EXPECT_EQ(parsed->server, c.expected.server) << shown;
  }
}

}  // namespace
