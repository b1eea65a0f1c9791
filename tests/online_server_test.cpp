// A table opened on a table server from the game: the request the free-game settings make, and a
// game window that asks an in-process server over 127.0.0.1 for a table, is seated, shows the
// code the server gave, keeps its ticket, and is joined by another player with that code.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ClientSession.h"
#include "Computer.h"
#include "GameHarness.h"
#include "LoopbackServer.h"
#include "SeatTicket.h"
#include "Server.h"
#include "ServerOpen.h"
#include "TempFolder.h"
#include "UnitNiveaux.h"

namespace {

using namespace std::chrono_literals;

const std::array<std::string, 4> Names = {"", "ANNA", "BOB", "CARL"};

// A user level of our own: 25 slots, with a red and a purple creature in two corners or none.
Board SmallUserLevel(bool withCreatures) {
  Board board{};
  for (int c = 1; c <= 5; ++c) {
    for (int r = 1; r <= 5; ++r) board[c][r] = CellEmpty;
  }
  if (withCreatures) {
    board[1][1] = CellRed;
    board[5][5] = CellPurple;
  }
  return board;
}

TEST(ServerOpenRequest, TheFreeGameSettingsMakeTheTable) {
  InitialiseLevelTable();
  GameOptions o;
  o.gameType = GameTypeFree;
  o.playerCount = 3;
  o.startLevel = 7;
  o.playerType = {0, 0, PlayerTypeComputer, PlayerTypeRemote};  // HUMAN, COMPUTER, REMOTE
  o.difficulty = DifficultyExpert;
  std::string error;
  const std::optional<net::Open> open =
      ServerOpenRequest(o, Board{}, Names, "ZED", "2026-12-17 14:02", error);
  ASSERT_TRUE(open.has_value()) << error;
  EXPECT_EQ(open->name, "ZED");
  EXPECT_EQ(open->game, net::GameVersion());
  // Only the computer's seat is the server's to play; both players' seats are for people.
  EXPECT_EQ(open->kinds[1], net::SeatKind::Remote);
  EXPECT_EQ(open->kinds[2], net::SeatKind::Computer);
  EXPECT_EQ(open->kinds[3], net::SeatKind::Remote);
  const std::optional<GameRecord> record = ReadRecord(open->record);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->gameType, RecordGameType::Free);
  EXPECT_EQ(record->level, 7);
  EXPECT_EQ(record->players, 3);
  EXPECT_EQ(record->strength, DifficultyExpert);
  EXPECT_EQ(record->start, BuiltInLevel(7));
  EXPECT_TRUE(record->seats[2].computer);
  EXPECT_FALSE(record->seats[1].computer);
  EXPECT_TRUE(record->moves.empty());
}

TEST(ServerOpenRequest, WhatTheSettingsOpenOrRefuse) {
  InitialiseLevelTable();
  struct Case {
    const char* what;
    std::uint8_t gameType;
    std::uint8_t players;
    std::array<std::uint8_t, 4> types;
    Board userLevel;
    bool opens;
    RecordGameType type;
  };
  const Case cases[] = {
      // A challenge is one machine's: its settings open a free game of the same level.
      {"challenge", GameTypeChallenge, 3, {0, 0, 1, 1}, {}, true, RecordGameType::Free},
      {"two players", GameTypeFree, 2, {0, 3, 0, 1}, {}, true, RecordGameType::Free},
      {"no seat for a person", GameTypeFree, 2, {0, 1, 1, 0}, {}, false, {}},
      {"user level",
       GameTypeUserLevel,
       2,
       {0, 0, 0, 1},
       SmallUserLevel(true),
       true,
       RecordGameType::UserLevel},
      {"user level without creatures",
       GameTypeUserLevel,
       2,
       {0, 0, 0, 1},
       SmallUserLevel(false),
       false,
       {}},
      {"no user level", GameTypeUserLevel, 2, {0, 0, 0, 1}, {}, false, {}},
  };
  for (const Case& c : cases) {
    GameOptions o;
    o.gameType = c.gameType;
    o.playerCount = c.players;
    o.startLevel = 4;
    o.playerType = c.types;
    std::string error;
    const std::optional<net::Open> open =
        ServerOpenRequest(o, c.userLevel, Names, "ZED", "", error);
    ASSERT_EQ(open.has_value(), c.opens) << c.what << ": " << error;
    if (!open) {
      EXPECT_FALSE(error.empty()) << c.what;
      continue;
    }
    const std::optional<GameRecord> record = ReadRecord(open->record);
    ASSERT_TRUE(record.has_value()) << c.what;
    EXPECT_EQ(record->gameType, c.type) << c.what;
    EXPECT_EQ(record->players, c.players) << c.what;
    EXPECT_EQ(record->level, 4) << c.what;
    EXPECT_EQ(record->start, c.type == RecordGameType::UserLevel ? c.userLevel : BuiltInLevel(4))
        << c.what;
  }
}

TEST(ServerTableFromTheGame, TheOpenerIsSeatedAndAnotherPlayerJoinsWithTheCodeItShows) {
  TempFolder state;
  server::Server tables(LoopbackServerOptions(state.Path()), [](const std::string&) {});
  std::string error;
  ASSERT_TRUE(tables.Start(error)) << error;

  GameHarness opener;
  GameOptions& o = opener.form.settings.options;
  o.gameType = GameTypeFree;
  o.playerCount = 2;
  o.startLevel = 3;
  o.playerType = {0, 0, PlayerTypeRemote, 0};
  std::optional<net::Open> open = opener.form.ServerTableRequest("ANNA", error);
  ASSERT_TRUE(open.has_value()) << error;
  const std::string typed = "127.0.0.1:" + std::to_string(tables.Port());
  opener.form.JoinTable(
      {{{"127.0.0.1", tables.Port()}, "", "ANNA", "", false}, typed, nullptr, {}, std::move(open)});
  const auto onTable = [&] {
    std::this_thread::sleep_for(1ms);
    return opener.form.online.onTable;
  };
  ASSERT_TRUE(opener.RunUntil(onTable, 20000)) << opener.form.online.notice;
  EXPECT_EQ(tables.Tables(), 1u);
  EXPECT_TRUE(opener.form.online.openedOnServer);
  EXPECT_EQ(opener.form.online.seat, 1);
  const std::string code = opener.form.online.code;
  ASSERT_EQ(code.size(), 8u);
  EXPECT_EQ(opener.play().board, [] {
    Board b = BuiltInLevel(3);
    ForEachCell([&](int c, int r) {
      if (b[c][r] == CellBlue) b[c][r] = CellEmpty;
    });
    return b;
  }());
  // The ticket takes the seat back after a crash: it names the code the server gave.
  const std::string ticketPath = opener.form.SeatTicketPath();
  ASSERT_TRUE(opener.RunUntil([&] { return std::filesystem::exists(ticketPath); }, 5000));
  std::string text;
  opener.RunUntil(
      [&] {
        text = ReadFileText(ticketPath);
        return !text.empty();
      },
      5000);
  const std::optional<SeatTicket> ticket = ReadSeatTicket(text);
  ASSERT_TRUE(ticket.has_value()) << text;
  EXPECT_EQ(ticket->code, code);
  EXPECT_EQ(ticket->seat, 1);
  EXPECT_EQ(ticket->address, typed);

  // Another player joins with the code the opener's screen shows, exactly as at a game's table.
  net::ClientSession bob;
  bob.Join({{"127.0.0.1", tables.Port()}, code, "BOB", "", false});
  std::optional<net::Welcome> welcome;
  for (int i = 0; i < 2000 && !welcome; ++i) {
    for (const net::ClientEvent& event : bob.TakeEvents()) {
      if (const auto* message = std::get_if<net::Message>(&event)) {
        if (const auto* w = std::get_if<net::Welcome>(message)) welcome = *w;
      }
    }
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(welcome.has_value());
  EXPECT_EQ(welcome->seat, 2);
  ASSERT_TRUE(opener.RunUntil([&] { return opener.form.online.seats[2].taken; }, 10000));
  bob.Leave();
  opener.form.CloseOnlineTable();
  tables.Stop();
}

}  // namespace
