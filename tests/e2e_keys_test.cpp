// End to end: a whole free level of the real reefwar on a virtual X display, played by two human
// players with keys alone (no mouse event is sent). The test plays both sides: each turn it waits
// until a screenshot shows the pointer on the player's first creature, where every turn starts
// while keys drive, then walks the board cursor to the creature it moves, presses Enter, walks to
// the target and presses Enter. At the end the score panels show the counts the test worked out,
// and then they are gone: the game is over.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BoardCursor.h"
#include "CursorWalk.h"
#include "Processes.h"
#include "Rules.h"
#include "TempFolder.h"
#include "UnitJoy.h"
#include "UnitNiveaux.h"
#include "engine/Surface.h"

namespace {

using namespace std::chrono_literals;

constexpr int Level = 20;  // 14 slots: a short level
constexpr std::size_t ScreenshotBytes = 14 + 40 + 256 * 4 + 640 * 480;

void Xdotool(const std::string& arguments) {
  Output("timeout 30 xdotool " + arguments + " 2>/dev/null");
}

engine::Surface CatalogueImage(const std::string& file) {
  engine::Palette ignored{};
  return engine::LoadBmp(std::string(KRAKLIN_SOURCE_DIR) + "/game/assets/images/" + file, &ignored);
}

// Pixels of `picture` drawn with transparency at (x, y) that differ in `shot`, leaving out those
// that `cover`, drawn at (cx, cy) afterwards, hides. `compared` counts the pixels compared.
int Differences(const engine::Surface& shot, const engine::Surface& picture, int x, int y,
                int* compared, const engine::Surface* cover = nullptr, int cx = 0, int cy = 0) {
  int differences = 0;
  for (int j = 0; j < picture.Height(); ++j) {
    for (int i = 0; i < picture.Width(); ++i) {
      const int sx = x + i, sy = y + j;
      if (picture.At(i, j) == 0 || sx < 0 || sy < 0 || sx >= shot.Width() || sy >= shot.Height()) {
        continue;
      }
      if (cover != nullptr) {
        const int ci = sx - cx, cj = sy - cy;
        if (ci >= 0 && cj >= 0 && ci < cover->Width() && cj < cover->Height() &&
            cover->At(ci, cj) != 0) {
          continue;
        }
      }
      ++*compared;
      differences += shot.At(sx, sy) != picture.At(i, j);
    }
  }
  return differences;
}

// The real game in a folder of its own (current folder for the screenshots, configuration).
class Game {
 public:
  explicit Game(const std::string& settings) {
    Output("mkdir -p " + folder.Path() + "config/DRAVELON");
    WriteFileText(folder / "config/DRAVELON/KRAKLIN.ini", settings);
    const char* display = std::getenv("DISPLAY");
    const std::vector<std::string> env = {"DISPLAY=" + std::string(display ? display : ""),
                                          "SDL_VIDEODRIVER=x11",
                                          "SDL_AUDIODRIVER=dummy",
                                          "XDG_CONFIG_HOME=" + folder.Path() + "config",
                                          "QT_QPA_PLATFORM=xcb",
                                          "ASAN_OPTIONS=detect_leaks=0"};
    posix_spawn_file_actions_t inFolder;
    posix_spawn_file_actions_init(&inFolder);
    posix_spawn_file_actions_addchdir_np(&inFolder, folder.Path().c_str());
    pid_ = Spawn({REEFWAR_PATH}, env, &inFolder);
    posix_spawn_file_actions_destroy(&inFolder);
  }
  ~Game() {
    if (pid_ > 0 && WaitFor(pid_, 0ms) == -1) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }

  // Presses I until a screenshot shows what `shows` wants, at most `limit`.
  template <typename Shows>
  bool ScreenshotShowing(Shows shows, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      Xdotool("key i");
      const std::string file = folder / ("ScrShoot" + std::to_string(shots_ + 1) + ".bmp");
      const auto written = std::chrono::steady_clock::now() + 1000ms;
      while (std::chrono::steady_clock::now() < written) {
        if (ReadFileText(file).size() == ScreenshotBytes) {
          ++shots_;
          engine::Palette palette{};
          if (shows(engine::LoadBmp(file, &palette))) return true;
          break;
        }
        std::this_thread::sleep_for(20ms);
      }
    }
    return false;
  }

  TempFolder folder;

 private:
  pid_t pid_ = -1;
  int shots_ = 0;
};

struct Move {
  CellPos source, target;
  bool jump = false;
};

// The move the test makes for `colour`: the most captures, a clone before a jump, the first in
// board order; none when the colour cannot move.
std::optional<Move> ChooseMove(const Board& board, std::uint8_t colour) {
  std::optional<Move> best;
  int bestScore = -1;
  ForEachReach(board, colour, [&](CellPos source, CellPos target, Offset o) {
    if (At(board, target) != CellEmpty) return;
    const bool jump = IsJumpOffset(o);
    const int score = Vcapture(board, target.col, target.row, colour) * 2 + (jump ? 0 : 1);
    if (score > bestScore) {
      bestScore = score;
      best = Move{source, target, jump};
    }
  });
  return best;
}

TEST(EndToEndKeys, AFreeLevelPlayedToItsEndWithKeysOnly) {
  if (std::getenv("DISPLAY") == nullptr || !OnPath("xdotool") || !OnPath("timeout")) {
    GTEST_SKIP() << "needs an X display, xdotool and timeout";
  }
  // A free game on the level, two players, both human.
  Game game("[KRAKLIN]\r\nOPTION1=1\r\nOPTION2=2\r\nOPTION3=" + std::to_string(Level) +
            "\r\nOPTION4=2\r\nOPTION5=2\r\nOPTION6=1\r\nOPTION7=2\r\nSIZEX=7\r\nSIZEY=7\r\n");
  ASSERT_TRUE(game.Started());
  const std::string start =
      Output("timeout 30 xdotool search --sync --onlyvisible --name '^KRAKLIN$'");
  ASSERT_FALSE(start.empty()) << "the start window did not appear";
  Xdotool("windowfocus --sync " + start.substr(0, start.find('\n')));
  Xdotool("key Return");  // START GAME

  // The board as the game has it: blue's creatures are empty slots with two players.
  Board board = BuiltInLevel(Level);
  ForEachCell([&](int c, int r) {
    if (board[c][r] == CellBlue) board[c][r] = CellEmpty;
  });
  const auto pointerOn = [](CellPos cell) {
    return [cell](const engine::Surface& shot) { return PointerOnCell(shot, cell); };
  };

  // The I key of each screenshot attempt also ends the credits and the title; New game in the
  // main menu once it shows.
  const engine::Surface menuPicture = CatalogueImage("00-menu1.bmp");
  const auto menuShown = [&](const engine::Surface& shot) {
    int compared = 0;
    return Differences(shot, menuPicture, 175, 90, &compared) == 0 && compared > 10000;
  };
  ASSERT_TRUE(game.ScreenshotShowing(menuShown, 30000ms)) << "no main menu";
  // In a game the red score panel is drawn over everything but the menu.
  const engine::Surface panels[] = {CatalogueImage("38-tabrouge.bmp"),
                                    CatalogueImage("39-TabMauve.bmp")};
  const auto inGame = [&](const engine::Surface& shot) {
    int compared = 0;
    return Differences(shot, panels[0], 0, 365, &compared) == 0 && compared > 1000;
  };
  Xdotool("key Return");
  ASSERT_TRUE(game.ScreenshotShowing(inGame, 30000ms)) << "the level did not start";
  Xdotool("key Left");  // the first key shows the cursor on red's first creature

  int player = 1;
  for (int turn = 0; turn < 60; ++turn) {
    const std::uint8_t colour = CreatureCodeOf(player);
    const std::optional<Move> move = ChooseMove(board, colour);
    ASSERT_TRUE(move.has_value());
    const CellPos first = FirstCellHolding(board, colour);
    ASSERT_TRUE(game.ScreenshotShowing(pointerOn(first), 20000ms))
        << "turn " << turn << ": the cursor is not on the first creature " << int(first.col) << ","
        << int(first.row);
    std::vector<std::string> keys = CursorWalk(board, first, move->source);
    keys.push_back("Return");
    for (const std::string& k : CursorWalk(board, move->source, move->target)) keys.push_back(k);
    keys.push_back("Return");
    for (const std::string& key : keys) {
      Xdotool("key " + key);
      // The next frame takes the click: an arrow in the same frame would be dropped.
      if (key == "Return") std::this_thread::sleep_for(150ms);
    }

    // The test's own account of the move.
    PlayMove(board, move->source, move->target, move->jump, colour);
    const CreatureCounts counts = CountCreatures(board);
    if (counts[1] == 0 || counts[2] == 0 || NoPlayerCanMove(board, 2) ||
        FirstCellHolding(board, CellEmpty).IsNone()) {
      break;
    }
    const int next = player == 1 ? 2 : 1;
    if (CanMove(board, CreatureCodeOf(next))) {
      player = next;
    } else if (FirstCellHolding(board, colour) == move->target) {
      // The other passes and the same player's turn starts where the cursor already is: wait
      // for the captures before looking.
      std::this_thread::sleep_for(4000ms);
    }
  }

  // The counts in the score panels (units at x + 20, tens at x when not 0; the panel is drawn
  // over them), then the end of the game: the panels are gone.
  const CreatureCounts counts = CountCreatures(board);
  const auto countsShown = [&](const engine::Surface& shot) {
    int compared = 0;
    int differences = 0;
    const int countX[] = {10, 350}, panelX[] = {0, 245};
    for (int p = 0; p < 2; ++p) {
      const int n = counts[p + 1];
      const auto digit = [&](int d) {
        return CatalogueImage(std::to_string(10 + d) + "-" + std::to_string(d) + ".bmp");
      };
      if (n / 10 != 0) {
        differences +=
            Differences(shot, digit(n / 10), countX[p], 390, &compared, &panels[p], panelX[p], 365);
      }
      differences += Differences(shot, digit(n % 10), countX[p] + 20, 390, &compared, &panels[p],
                                 panelX[p], 365);
    }
    return differences == 0 && compared > 50;
  };
  EXPECT_TRUE(game.ScreenshotShowing(countsShown, 20000ms))
      << "the panels do not show red " << int(counts[1]) << " and purple " << int(counts[2]);
  const auto panelsGone = [&](const engine::Surface& shot) {
    int compared = 0;
    return Differences(shot, panels[0], 0, 365, &compared) > compared / 2;
  };
  EXPECT_TRUE(game.ScreenshotShowing(panelsGone, 20000ms)) << "the game did not end";
}

}  // namespace
