// End to end over the network: two real reefwar processes on one virtual display. One hosts a
// free game whose purple seat is REMOTE (from its settings, through the start window and the
// menu) and plays red with the mouse; the other joins it with --join and plays purple with the
// keys alone. Both show the same board after every round; the joined game killed mid-level and
// started again takes its seat back with its kept token, and the game goes on. Screenshots of both
// screens are left in the temporary folder for a person to look at (kraklin-online-host.bmp,
// kraklin-online-joined.bmp).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "BoardCursor.h"
#include "Computer.h"
#include "CursorWalk.h"
#include "EndToEnd.h"
#include "KeptGame.h"
#include "Rules.h"
#include "SeatTicket.h"
#include "TempFolder.h"
#include "UnitJoy.h"
#include "UnitNiveaux.h"

namespace {

using namespace std::chrono_literals;
using e2e::Xdotool;

// The settings text the game writes, with these options (OPTION1 to OPTION7).
std::string SettingsWith(const std::string& options) {
  std::string text =
      "[KRAKLIN]\r\nNAME1=ANNA\r\nNAME2=PLAYER2\r\nNAME3=PLAYER3\r\n"
      "1ST=LEVEL 06         KRAKLIN\r\n2ND=LEVEL 05         KRAKLIN\r\n"
      "3RD=LEVEL 04         KRAKLIN\r\n4TH=LEVEL 03         KRAKLIN\r\n"
      "5TH=LEVEL 02         KRAKLIN\r\n6TH=LEVEL 01         KRAKLIN\r\n";
  int n = 1;
  for (std::size_t i = 0; i < options.size(); i += 2) {
    text += "OPTION" + std::to_string(n++) + "=" + options.substr(i, 1) + "\r\n";
  }
  return text + "SIZEX=7\r\nSIZEY=7\r\n";
}

// The join code of the table the host keeps, once it has one.
std::string KeptJoinCode(const e2e::Game& host) {
  const std::string text = ReadFileText(host.DataFolder() + "KRAKLIN.continue");
  const std::size_t at = text.find("\ncode ");
  if (at == std::string::npos) return "";
  return text.substr(at + 6, text.find('\n', at + 1) - at - 6);
}

// The keyboard to `window`: raised and focused. A key the game reports within 50 ms of taking the
// focus counts as pressed before it, so the first key waits a moment.
void Focus(const std::string& window) {
  Xdotool("windowraise " + window);
  Xdotool("windowfocus --sync " + window);
  std::this_thread::sleep_for(300ms);
}

// A click on a cell of the window `window`, raised over the other (there is no window manager).
void ClickCell(const std::string& window, CellPos p) {
  Xdotool("windowraise " + window);
  Xdotool("mousemove --sync " + std::to_string(CellScreenX(p.col, p.row, 7) + 25) + " " +
          std::to_string(CellScreenY(p.col, p.row, 7) + 20));
  Xdotool("click 1");
}

void PlayWithClicks(const std::string& window, const ComputerMove& m) {
  ClickCell(window, m.source);
  std::this_thread::sleep_for(300ms);
  ClickCell(window, m.target);
  Xdotool("mousemove 639 479");
}

void KeepForAPerson(const e2e::Game& game, const std::string& name) {
  std::error_code ignored;
  std::filesystem::copy_file(game.ScreenshotPath(game.shots),
                             std::filesystem::temp_directory_path() / name,
                             std::filesystem::copy_options::overwrite_existing, ignored);
}

// The move `m` played with the keys alone in `game`'s window `window` (the mouse is not
// touched). The first arrow of a turn shows the board cursor on the colour's first creature, or,
// when the mouse or the keys have placed it in this turn already, moves it one step: the test
// presses Left and looks for the pointer on the screen. The arrows then walk the cursor to the
// creature, Enter, to the target, Enter.
void PlayWithKeys(e2e::Game& game, const std::string& window, const Board& board,
                  const ComputerMove& m) {
  Focus(window);
  Xdotool("key Left");
  std::this_thread::sleep_for(300ms);
  engine::Surface shot;
  ASSERT_TRUE(game.Screenshot(&shot, window));
  CellPos cursor;
  ForEachCell([&](int c, int r) {
    const CellPos cell{std::uint8_t(c), std::uint8_t(r)};
    if (At(board, cell) != CellNone && PointerOnCell(shot, cell)) cursor = cell;
  });
  if (cursor.IsNone()) KeepForAPerson(game, "kraklin-online-no-cursor.bmp");
  ASSERT_FALSE(cursor.IsNone()) << "the arrow showed no cursor on a slot (the screen is kept as "
                                   "kraklin-online-no-cursor.bmp in the temporary folder)";
  std::vector<std::string> keys = CursorWalk(board, cursor, m.source);
  keys.push_back("Return");
  for (const std::string& k : CursorWalk(board, m.source, m.target)) keys.push_back(k);
  keys.push_back("Return");
  for (const std::string& key : keys) {
    Xdotool("key " + key);
    // The next frame takes Enter as a click: an arrow in the same frame would be dropped.
    if (key == "Return") std::this_thread::sleep_for(150ms);
  }
}

// The screen of `game` with the pointer in the corner: raised, focused, a screenshot.
bool ShotOf(e2e::Game& game, const std::string& window, engine::Surface* shot) {
  Focus(window);
  Xdotool("mousemove --sync 639 479");
  return game.Screenshot(shot);
}

// The score panels, the counts and the name of the player to move (the creatures on the board
// bounce at random, so the board is compared through the kept records instead). The star field,
// which only one game may be showing, lies on the black background: a pixel black in either is
// not compared; the pointer is parked right of x 600.
int PanelDifferences(const engine::Surface& a, const engine::Surface& b) {
  int differences = 0;
  for (int y = 365; y < 480; ++y) {
    for (int x = 0; x < 600; ++x) {
      differences += a.At(x, y) != 0 && b.At(x, y) != 0 && a.At(x, y) != b.At(x, y);
    }
  }
  return differences;
}

TEST(EndToEndOnline, AHostAndAJoinedGamePlayOnTheSameBoardAndAKilledJoinerComesBack) {
  if (e2e::SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool, xprop and timeout";
  e2e::Game host(REEFWAR_PATH);
  e2e::Game joiner(REEFWAR_PATH);
  // Free game, 2 players, level 3, red a human (ANNA), purple REMOTE, EXPERT.
  std::filesystem::create_directories(host.folder / "config/DRAVELON");
  WriteFileText(host.SettingsPath(), SettingsWith("1 2 3 2 3 0 3"));
  host.Start();
  const std::vector<std::string> start =
      e2e::Lines(Xdotool("search --sync --onlyvisible --name '^KRAKLIN$'"));
  ASSERT_EQ(start.size(), 1u) << "the start window did not appear";
  Xdotool("windowfocus --sync " + start[0]);
  Xdotool("key Return");
  const std::string hostWindow = host.WaitForWindow(start, 90000ms);
  ASSERT_FALSE(hostWindow.empty());
  Xdotool("windowfocus --sync " + hostWindow);
  // Return skips the credits and the title, then chooses New game, which opens the table.
  std::string code;
  for (int tries = 0; tries < 30 && code.empty(); ++tries) {
    Xdotool("key Return");
    std::this_thread::sleep_for(1000ms);
    code = KeptJoinCode(host);
  }
  ASSERT_EQ(code.size(), 8u) << "the host opened no table";

  joiner.Start({"--join", "127.0.0.1", "--code", code, "--name", "bob"});
  const std::string joinWindow = joiner.WaitForWindow({}, 90000ms);
  ASSERT_FALSE(joinWindow.empty())
      << "the joined game showed no window; it is " << joiner.State() << "\n"
      << e2e::WindowsReport();
  const std::string ticketPath = joiner.DataFolder() + "KRAKLIN.seat";
  for (int i = 0; i < 100 && !std::filesystem::exists(ticketPath); ++i) {
    std::this_thread::sleep_for(100ms);
  }
  const std::optional<SeatTicket> ticket = ReadSeatTicket(ReadFileText(ticketPath));
  ASSERT_TRUE(ticket.has_value()) << "the joined game was given no seat";
  EXPECT_EQ(ticket->seat, 2);
  // Keys skip nothing here: the joined game opens on the table. Stars off on both screens.
  for (const std::string& w : {hostWindow, joinWindow}) {
    Focus(w);
    Xdotool("key s");
  }
  std::this_thread::sleep_for(4000ms);  // the level's start tune

  // Red (ANNA, at the host) and purple (BOB, at the joined game) each play EXPERT's move; the
  // test follows the board.
  Board board = BuiltInLevel(3);
  ForEachCell([&](int c, int r) {
    if (board[c][r] == CellBlue) board[c][r] = CellEmpty;
  });
  std::vector<RecordMove> moves;
  // The host plays with the mouse, the joined game with the keys.
  const auto play = [&](const std::string& window, std::uint8_t colour) {
    const ComputerMove m = ChooseComputerMove(board, colour, DifficultyExpert);
    ASSERT_NE(m.kind, MoveNone);
    if (colour == CellPurple) {
      PlayWithKeys(joiner, window, board, m);
    } else {
      PlayWithClicks(window, m);
    }
    PlayMove(board, m, colour);
    const bool jump = m.kind == MoveJump;
    moves.push_back({jump ? RecordMove::Kind::Jump : RecordMove::Kind::Clone,
                     jump ? m.source : CellPos{}, m.target});
    // Captures here and there; a move arriving is shown after the usual second.
    std::this_thread::sleep_for(3500ms);
  };
  const auto sameScreens = [&](const char* when) {
    engine::Surface hostShot, joinShot;
    ASSERT_TRUE(ShotOf(host, hostWindow, &hostShot)) << when;
    ASSERT_TRUE(ShotOf(joiner, joinWindow, &joinShot)) << when;
    KeepForAPerson(host, "kraklin-online-host.bmp");
    KeepForAPerson(joiner, "kraklin-online-joined.bmp");
    EXPECT_EQ(PanelDifferences(hostShot, joinShot), 0) << when;
  };
  for (int round = 0; round < 2; ++round) {
    play(hostWindow, CellRed);
    play(joinWindow, CellPurple);
  }
  sameScreens("after two rounds");

  // The joined game crashes in the middle of the level and is started again the same way: its
  // kept token gives it purple again.
  joiner.Kill();
  for (int n = 1; n <= joiner.shots; ++n) std::filesystem::remove(joiner.ScreenshotPath(n));
  joiner.shots = 0;  // the new run numbers its screenshots from 1 again
  play(hostWindow, CellRed);
  joiner.Start({"--join", "127.0.0.1", "--code", code, "--name", "bob"});
  const std::string again = joiner.WaitForWindow({}, 90000ms);
  ASSERT_FALSE(again.empty()) << "the joined game did not come back; it is " << joiner.State()
                              << "\n"
                              << e2e::WindowsReport();
  Focus(again);
  Xdotool("key s");
  std::this_thread::sleep_for(2000ms);
  play(again, CellPurple);
  engine::Surface hostShot, joinShot;
  ASSERT_TRUE(ShotOf(host, hostWindow, &hostShot));
  ASSERT_TRUE(ShotOf(joiner, again, &joinShot));
  KeepForAPerson(joiner, "kraklin-online-rejoined.bmp");
  KeepForAPerson(host, "kraklin-online-host-later.bmp");
  EXPECT_EQ(PanelDifferences(hostShot, joinShot), 0) << "after the joined game came back";

  // The host crashes too, and is started again: CONTINUE (the first control of the start
  // window's strip, at (60, 359)) opens the table with its code and tokens, and the joined game,
  // which kept trying, takes its seat again by itself.
  host.Kill();
  for (int n = 1; n <= host.shots; ++n) std::filesystem::remove(host.ScreenshotPath(n));
  host.shots = 0;
  host.Start();
  const std::string startAgain = host.WaitForWindow({}, 90000ms);
  ASSERT_FALSE(startAgain.empty()) << "the host's start window did not appear again";
  Xdotool("mousemove --sync --window " + startAgain + " 60 359 click 1");
  const std::string hostAgain = host.WaitForWindow({startAgain}, 90000ms);
  ASSERT_FALSE(hostAgain.empty()) << "CONTINUE opened nothing";
  EXPECT_EQ(KeptJoinCode(host), code) << "the table opened again with its code";
  Focus(hostAgain);
  Xdotool("key s");
  std::this_thread::sleep_for(5000ms);  // the joined game tries again every 2 s
  play(hostAgain, CellRed);
  play(again, CellPurple);
  ASSERT_TRUE(ShotOf(host, hostAgain, &hostShot));
  ASSERT_TRUE(ShotOf(joiner, again, &joinShot));
  KeepForAPerson(host, "kraklin-online-host-continued.bmp");
  EXPECT_EQ(PanelDifferences(hostShot, joinShot), 0) << "after the host came back";

  // The host's table holds exactly the moves clicked, purple's after each crash included.
  std::string notice;
  const std::optional<KeptGame> kept = LoadKeptGame(host.DataFolder() + "KRAKLIN.continue", notice);
  ASSERT_TRUE(kept.has_value()) << notice;
  EXPECT_EQ(kept->record.moves, moves);
  EXPECT_EQ(kept->record.seats[2].name, "BOB");
  // The joined game keeps the level's record too, in its own records folder.
  bool joinedRecord = false;
  for (const auto& entry : std::filesystem::directory_iterator(joiner.DataFolder() + "games")) {
    const std::optional<GameRecord> r = ReadRecord(ReadFileText(entry.path().string()));
    joinedRecord |= r && r->moves == moves;
  }
  EXPECT_TRUE(joinedRecord) << "no record of the joined game holds the moves played";

  host.Terminate();
  joiner.Terminate();
  EXPECT_NE(host.WaitForExit(15000ms), -1);
  EXPECT_NE(joiner.WaitForExit(15000ms), -1);
}

}  // namespace
