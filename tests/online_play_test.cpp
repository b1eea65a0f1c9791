// Two real game windows at one table over 127.0.0.1: one hosts a free game whose purple seat is
// REMOTE, the other joins it and plays purple with the mouse. Each window runs on its own
// headless engine; the table's messages cross real sockets and threads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Computer.h"
#include "GameHarness.h"
#include "KeptGame.h"
#include "Profile.h"
#include "Rules.h"
#include "SeatTicket.h"

namespace {

using namespace std::chrono_literals;

// The host's options: a free game of level `level`, red a NORMAL computer, purple REMOTE.
void HostRedComputerPurpleRemote(GameHarness& host, int level) {
  GameOptions& o = host.form.settings.options;
  o.gameType = GameTypeFree;
  o.playerCount = 2;
  o.startLevel = std::uint8_t(level);
  o.playerType = {0, PlayerTypeComputer, PlayerTypeRemote, 0};
  o.difficulty = DifficultyNormal;
  host.form.hostOptions.port = 0;  // any free port
  host.ChooseNewGame();
}

void Join(GameHarness& joiner, const GameHarness& host, const std::string& name) {
  const std::string typed = "127.0.0.1:" + std::to_string(host.form.online.port);
  joiner.form.JoinTable(
      {{{"127.0.0.1", host.form.online.port}, host.form.online.code, name, {}, false},
       typed,
       nullptr,
       {},
       std::nullopt});
}

// A frame of each window, the fake clocks moving on together; the network's threads get a moment.
void Step(GameHarness& a, GameHarness& b) {
  a.Frame();
  a.engine.Advance(16);
  b.Frame();
  b.engine.Advance(16);
  std::this_thread::sleep_for(200us);
}

template <typename Pred>
bool StepUntil(GameHarness& a, GameHarness& b, Pred pred, int frames = 20000) {
  for (int i = 0; i < frames; ++i) {
    if (pred()) return true;
    Step(a, b);
  }
  return pred();
}

bool OwnTurnReady(GameHarness& h, int player) {
  return h.form.online.onTable && h.play().turn == player && !h.form.TimerCapture.Enabled() &&
         !h.form.TimerOrdiAction.Enabled() && h.play().LevelResult == ResultUndecided &&
         h.play().MoveSource.IsNone() &&
         // A player who cannot move passes in the window's next tick; the host may be past it.
         CanMove(h.play().board, CreatureCodeOf(player));
}

Board Plain(Board board) {
  effaceselection(board);
  return board;
}

TEST(OnlinePlay, AHostAndAJoinedWindowPlayALevelToItsEndOnTheSameBoard) {
  GameHarness host;
  GameHarness joiner;
  HostRedComputerPurpleRemote(host, 1);
  ASSERT_EQ(host.form.online.role, reefwar::OnlineRole::Host) << host.form.online.notice;
  ASSERT_EQ(host.form.online.code.size(), 8u);
  EXPECT_TRUE(host.play().isComputer[2]) << "purple takes no input at the host";

  Join(joiner, host, "bob");
  ASSERT_TRUE(StepUntil(host, joiner, [&] { return joiner.form.online.onTable; }))
      << joiner.form.online.notice;
  EXPECT_EQ(joiner.form.online.seat, 2);
  EXPECT_EQ(joiner.form.PlayerNameShown(2), "BOB");
  ASSERT_TRUE(StepUntil(host, joiner, [&] { return host.form.PlayerNameShown(2) == "BOB"; }));
  // The seat ticket is written at once, for its owner only.
  const std::string ticketPath = joiner.form.SeatTicketPath();
  ASSERT_TRUE(StepUntil(host, joiner, [&] { return std::filesystem::exists(ticketPath); }));
  joiner.form.fileWriter.Flush();
  std::string ticketText;
  ASSERT_EQ(profile::ReadWholeFile(ticketPath, ticketText), profile::ReadStatus::Ok);
  const std::optional<SeatTicket> ticket = ReadSeatTicket(ticketText);
  ASSERT_TRUE(ticket.has_value()) << ticketText;
  EXPECT_EQ(ticket->seat, 2);
  EXPECT_EQ(ticket->code, host.form.online.code);
  EXPECT_EQ(std::filesystem::status(ticketPath).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // Purple plays NORMAL's choice with the mouse at the joined window each time its turn comes;
  // red, the host's computer, answers. Both boards agree whenever nothing is under way.
  int purpleMoves = 0;
  for (int guard = 0; guard < 400; ++guard) {
    ASSERT_TRUE(StepUntil(
        host, joiner,
        [&] { return OwnTurnReady(joiner, 2) || joiner.play().LevelResult != ResultUndecided; }))
        << "purple's turn never came at move " << joiner.form.online.record.moves.size()
        << " (host: " << host.form.online.record.moves.size() << " moves, turn "
        << int(host.play().turn) << "; joiner: turn " << int(joiner.play().turn) << ", "
        << joiner.form.online.incoming.size() << " waiting, next "
        << (joiner.form.online.incoming.empty() ? -1
                                                : int(joiner.form.online.incoming.front().index))
        << ", source " << int(joiner.play().MoveSource.col) << ","
        << int(joiner.play().MoveSource.row) << ", notice " << joiner.form.online.notice << ")";
    if (joiner.play().LevelResult != ResultUndecided) break;
    ASSERT_EQ(Plain(joiner.play().board), Plain(host.play().board))
        << "the boards differ before purple's move " << purpleMoves + 1 << ": host "
        << WriteRecord(host.form.online.record) << "\njoiner "
        << WriteRecord(joiner.form.online.record);
    const ComputerMove m =
        ChooseComputerMove(Plain(joiner.play().board), CellPurple, DifficultyNormal);
    ASSERT_NE(m.kind, MoveNone);
    // A frame first: its rules tick takes the input hold of now (the pointer is not followed
    // while a capture runs).
    Step(host, joiner);
    joiner.ClickAt(m.source);
    Step(host, joiner);
    Step(host, joiner);
    const std::size_t before = joiner.form.online.record.moves.size();
    joiner.ClickAt(m.target);
    Step(host, joiner);
    Step(host, joiner);
    ASSERT_EQ(joiner.form.online.record.moves.size(), before + 1)
        << "purple's move " << int(m.kind) << " " << int(m.source.col) << "," << int(m.source.row)
        << " -> " << int(m.target.col) << "," << int(m.target.row) << " was not made; hovered "
        << int(joiner.form.play.HoveredCell.col) << "," << int(joiner.form.play.HoveredCell.row);
    ++purpleMoves;
  }
  ASSERT_TRUE(StepUntil(host, joiner, [&] {
    return host.play().LevelResult != ResultUndecided &&
           joiner.play().LevelResult != ResultUndecided && !host.form.TimerCapture.Enabled() &&
           !joiner.form.TimerCapture.Enabled();
  })) << "the level did not end on both";
  EXPECT_GT(purpleMoves, 3);
  EXPECT_EQ(host.play().LevelResult, joiner.play().LevelResult);
  EXPECT_EQ(Plain(host.play().board), Plain(joiner.play().board));
  // Both windows showed the same moves, and both keep the level's record.
  EXPECT_EQ(host.form.online.record.moves, joiner.form.online.record.moves);
  EXPECT_EQ(host.form.keep.kept.record.moves, joiner.form.keep.kept.record.moves);
  EXPECT_EQ(joiner.form.keep.kept.record.seats[2].name, "BOB");
  EXPECT_FALSE(std::filesystem::exists(joiner.form.KeptGamePath()))
      << "a joined table is continued by joining it again, not kept as a game in progress";
}

TEST(OnlinePlay, TheHostsKeptGameHoldsTheTableForItsOwnerAloneAndLeavingTellsTheJoiner) {
  GameHarness host;
  GameHarness joiner;
  HostRedComputerPurpleRemote(host, 3);
  ASSERT_EQ(host.form.online.role, reefwar::OnlineRole::Host);
  Join(joiner, host, "bob");
  ASSERT_TRUE(StepUntil(host, joiner, [&] { return joiner.form.online.onTable; }));
  ASSERT_TRUE(StepUntil(host, joiner, [&] { return host.form.PlayerNameShown(2) == "BOB"; }));
  host.form.fileWriter.Flush();

  std::string notice;
  const std::optional<KeptGame> kept = LoadKeptGame(host.form.KeptGamePath(), notice);
  ASSERT_TRUE(kept.has_value()) << notice;
  EXPECT_NE(kept->table.find(host.form.online.code), std::string::npos);
  EXPECT_EQ(std::filesystem::status(host.form.KeptGamePath()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "the kept table holds the seat tokens";

  // New game at the host ends the table; the joined window says so and keeps its record.
  host.form.settings.options.playerType = {0, PlayerTypeHuman, PlayerTypeComputer, 0};
  host.ChooseNewGame();
  EXPECT_EQ(host.form.online.role, reefwar::OnlineRole::None);
  ASSERT_TRUE(StepUntil(host, joiner, [&] { return joiner.form.online.ended; }));
  EXPECT_EQ(joiner.form.online.notice, "THE HOST HAS LEFT");
}

TEST(OnlinePlay, AWrongCodeIsToldOnTheJoinedScreen) {
  GameHarness host;
  GameHarness joiner;
  HostRedComputerPurpleRemote(host, 1);
  ASSERT_EQ(host.form.online.role, reefwar::OnlineRole::Host);
  joiner.form.JoinTable({{{"::1", host.form.online.port}, "WRONGCDE", "BOB", {}, false},
                         "[::1]",
                         nullptr,
                         {},
                         std::nullopt});
  ASSERT_TRUE(StepUntil(host, joiner, [&] { return joiner.form.online.ended; }));
  EXPECT_EQ(joiner.form.online.notice, "WRONG JOIN CODE");
  EXPECT_FALSE(joiner.form.online.onTable);
  EXPECT_FALSE(joiner.form.phase.GameInProgress);
}

}  // namespace
