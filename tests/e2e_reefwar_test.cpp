// End to end: the real reefwar on a virtual X display, driven by real key and mouse events. The
// start window comes first and no full-screen window exists before it closes; Enter starts the
// game, keys skip the presentation, the main menu starts a free game, the I key saves screenshots
// in which the game's own pictures stand where they belong, and Quit in the menu ends the game;
// the window system's close ends it too; QUIT in the start window ends the program without any
// full-screen window. The settings file is checked after each run.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Computer.h"
#include "EndToEnd.h"
#include "KeptGame.h"
#include "Processes.h"
#include "Rules.h"
#include "TempFolder.h"
#include "UnitJoy.h"
#include "UnitNiveaux.h"
#include "engine/Surface.h"

// Last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using e2e::Game;
using e2e::Lines;
using e2e::SkipWithoutDisplay;
using e2e::Xdotool;

// The visible window titled KRAKLIN other than `except`, once it appears (at most `limit`).
std::string WaitForKraklinWindow(const std::string& except, std::chrono::milliseconds limit) {
  return e2e::WaitForKraklinWindow({except}, limit);
}

// Watches the top-level windows of the display from before the game starts, so that a window
// shown only for a moment is still seen.
class WindowWatch {
 public:
  WindowWatch() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    screenWidth_ = DisplayWidth(display_, DefaultScreen(display_));
    screenHeight_ = DisplayHeight(display_, DefaultScreen(display_));
  }
  ~WindowWatch() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool Ok() const { return display_ != nullptr; }

  // Whether a window covering the whole screen has been mapped so far.
  bool FullScreenShown() {
    Drain();
    return fullScreenShown_;
  }

 private:
  void Drain() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == CreateNotify) {
        sizes_[event.xcreatewindow.window] = {event.xcreatewindow.width,
                                              event.xcreatewindow.height};
      } else if (event.type == ConfigureNotify) {
        sizes_[event.xconfigure.window] = {event.xconfigure.width, event.xconfigure.height};
      } else if (event.type == MapNotify) {
        const auto size = sizes_[event.xmap.window];
        fullScreenShown_ |= size.first >= screenWidth_ && size.second >= screenHeight_;
      }
    }
  }
  Display* display_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  std::map<Window, std::pair<int, int>> sizes_;
  bool fullScreenShown_ = false;
};

// Whether `window` comes to hold the keyboard by itself (waiting at most `limit`). The game's
// window takes it when it shows, on a bare display without a window manager too; the start window
// is gone by then and cannot keep it or take it back.
bool TakesTheKeyboard(const std::string& window, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const std::vector<std::string> focus = Lines(Xdotool("getwindowfocus"));
    if (focus.size() == 1 && focus[0] == window) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The settings text the game writes: Windows line ends, the eighteen values in this order.
struct StoredSettings {
  std::string name2 = "PLAYER2";
  std::string options = "3 3 1 1 0 0 2";  // OPTION1 to OPTION7
  int sizeX = 7;
};
std::string SettingsText(const StoredSettings& s) {
  std::string text = "[KRAKLIN]\r\nNAME1=PLAYER1\r\nNAME2=" + s.name2 +
                     "\r\nNAME3=PLAYER3\r\n"
                     "1ST=LEVEL 06         KRAKLIN\r\n2ND=LEVEL 05         KRAKLIN\r\n"
                     "3RD=LEVEL 04         KRAKLIN\r\n4TH=LEVEL 03         KRAKLIN\r\n"
                     "5TH=LEVEL 02         KRAKLIN\r\n6TH=LEVEL 01         KRAKLIN\r\n";
  int n = 1;
  for (std::size_t i = 0; i < s.options.size(); i += 2) {
    text += "OPTION" + std::to_string(n++) + "=" + s.options.substr(i, 1) + "\r\n";
  }
  return text + "SIZEX=" + std::to_string(s.sizeX) + "\r\nSIZEY=7\r\n";
}

engine::Surface CatalogueImage(const std::string& file) {
  engine::Palette ignored{};
  return engine::LoadBmp(std::string(KRAKLIN_SOURCE_DIR) + "/game/assets/images/" + file, &ignored);
}

struct Box {
  int left, top, right, bottom;  // right and bottom excluded
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Pixels of `picture` drawn with transparency at (x, y) that differ in `shot`; pixels inside any
// of `covered` are not compared. `compared` counts the pixels that were.
int PictureDifferences(const engine::Surface& shot, const engine::Surface& picture, int x, int y,
                       const std::vector<Box>& covered, int* compared) {
  int differences = 0;
  for (int j = 0; j < picture.Height(); ++j) {
    for (int i = 0; i < picture.Width(); ++i) {
      const int sx = x + i, sy = y + j;
      if (picture.At(i, j) == 0 || sx < 0 || sy < 0 || sx >= shot.Width() || sy >= shot.Height()) {
        continue;
      }
      if (std::any_of(covered.begin(), covered.end(),
                      [&](const Box& b) { return b.Contains(sx, sy); })) {
        continue;
      }
      ++*compared;
      differences += shot.At(sx, sy) != picture.At(i, j);
    }
  }
  return differences;
}

// Presses I until a screenshot shows what `shows` wants (at most `limit`); the screenshot is left
// in `shot`. Each I that comes too early costs nothing but a file. With `nudge`, every fourth
// screenshot that does not show it is followed by that key: on a loaded machine a key sent while
// the window was still being mapped can be lost.
template <typename Shows>
bool ScreenshotShowing(Game& game, int* shots, engine::Surface* shot, Shows shows,
                       std::chrono::milliseconds limit, const char* nudge = nullptr) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (int tries = 1; std::chrono::steady_clock::now() < end; ++tries) {
    Xdotool("key i");
    if (game.WaitForScreenshot(*shots + 1, shot, 1000ms)) {
      ++*shots;
      if (shows(*shot)) return true;
    }
    if (nudge != nullptr && tries % 4 == 0) Xdotool(std::string("key ") + nudge);
  }
  return false;
}

// CTest runs these under xvfb-run, which gives them a 640 x 480 display of their own.
TEST(EndToEnd, StartWindowMenuFreeGameScreenshotAndQuit) {
  if (SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool, xprop and timeout";
  WindowWatch watch;
  ASSERT_TRUE(watch.Ok());
  Game game(REEFWAR_PATH);
  // Settings from an earlier run, SIZEY missing: a free game on level 3, the human red against
  // two computers; read at start-up, all written back at the end.
  StoredSettings stored{"BOB", "1 3 3 2 1 1 2", 9};
  std::filesystem::create_directories(game.folder / "config/DRAVELON");
  std::string earlier = SettingsText(stored);
  earlier.resize(earlier.find("SIZEY="));
  WriteFileText(game.SettingsPath(), earlier);
  game.Start();

  const std::vector<std::string> start =
      Lines(Xdotool("search --sync --onlyvisible --name '^KRAKLIN$'"));
  ASSERT_EQ(start.size(), 1u) << "the start window did not appear";
  EXPECT_FALSE(watch.FullScreenShown()) << "nothing full screen before the start window closes";
  // Docks link both windows to the menu entry by their class, and show their icon.
  const std::string entryClass = DesktopEntryValue("com.dravelon.Kraklin", "StartupWMClass");
  EXPECT_EQ(entryClass, "reefwar");
  EXPECT_EQ(WindowClass(start[0]), entryClass);
  EXPECT_TRUE(WindowHasIcon(start[0]));
  Xdotool("windowfocus --sync " + start[0]);
  Xdotool("key Return");  // START GAME has the focus

  const std::string display = WaitForKraklinWindow(start[0], 30000ms);
  ASSERT_FALSE(display.empty()) << "the game's display did not open after Enter";
  EXPECT_TRUE(watch.FullScreenShown());
  EXPECT_EQ(WindowClass(display), entryClass);
  EXPECT_TRUE(WindowHasIcon(display));
  EXPECT_TRUE(TakesTheKeyboard(display, 30000ms)) << "keys would go elsewhere";
  Xdotool("key space");  // credits -> title
  Xdotool("key space");  // title -> the main menu

  // The main menu: its picture with New game highlighted at (175, 90), over all else.
  const engine::Surface menuPicture = CatalogueImage("00-menu1.bmp");
  int shots = 0;
  engine::Surface shot;
  const auto menuShown = [&](const engine::Surface& s) {
    int compared = 0;
    return PictureDifferences(s, menuPicture, 175, 90, {}, &compared) == 0 && compared > 10000;
  };
  ASSERT_TRUE(ScreenshotShowing(game, &shots, &shot, menuShown, 30000ms, "space"))
      << "the main menu's picture is not where it belongs";
  EXPECT_EQ(shot.Width(), 640);
  EXPECT_EQ(shot.Height(), 480);

  // New game: level 3 as it starts, every slot where the board geometry puts it, and the pointer
  // where the mouse is. What other pictures may cover is left out of the comparison.
  Xdotool("mousemove 585 320");
  Xdotool("key Return");
  const Board level = BuiltInLevel(3);
  const engine::Surface slot = CatalogueImage("04-Case.bmp");
  const engine::Surface pointer = CatalogueImage("09-Pointer.bmp");
  std::vector<Box> pictures = {{0, 0, 640, 40},               // level title
                               {0, 365, 640, 480},            // score panels
                               {585, 320, 632, 348}};         // pointer
  const CellPos hovered = HoveredCellAt(585, 320, 9, 7, {});  // drawn in the hover picture
  ForEachCell([&](int c, int r) {
    if (level[c][r] == CellNone) return;
    if (hovered == CellPos{std::uint8_t(c), std::uint8_t(r)}) return;
    const int x = CellScreenX(c, r, 9), y = CellScreenY(c, r, 7);
    pictures.push_back({x, y, x + 55, y + 60});
    if (level[c][r] != CellEmpty) pictures.push_back({x, y - 16, x + 55, y + 45});  // creature
  });
  const auto boardShown = [&](const engine::Surface& s) {
    int compared = 0;
    int differences = PictureDifferences(s, pointer, 585, 320, {}, &compared);
    for (std::size_t k = 3; k < pictures.size(); ++k) {
      const Box& b = pictures[k];
      if (b.bottom - b.top != 60) continue;  // a slot
      std::vector<Box> others = pictures;
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
      differences += PictureDifferences(s, slot, b.left, b.top, others, &compared);
    }
    return differences == 0 && compared > 3000;
  };
  ASSERT_TRUE(ScreenshotShowing(game, &shots, &shot, boardShown, 30000ms))
      << "the board of level 3 or the pointer is not where it belongs";
  const std::string bytes =
      ReadFileText(game.folder / ("ScrShoot" + std::to_string(shots) + ".bmp"));
  EXPECT_EQ(bytes[28], 8) << "8 bits per pixel";

  // Esc opens the menu over the game; Quit is two steps down.
  Xdotool("key Escape");
  Xdotool("key Down");
  Xdotool("key Down");
  Xdotool("key Return");
  const int status = game.WaitForExit(15000ms);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "Quit in the menu did not end reefwar";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFileText(game.SettingsPath()), SettingsText(stored));
}

TEST(EndToEnd, TheWindowSystemsCloseEndsTheGameAndWritesTheSettings) {
  if (SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool, xprop and timeout";
  Game game(REEFWAR_PATH);
  game.Start();
  const std::vector<std::string> start =
      Lines(Xdotool("search --sync --onlyvisible --name '^KRAKLIN$'"));
  ASSERT_EQ(start.size(), 1u) << "the start window did not appear";
  Xdotool("windowfocus --sync " + start[0]);
  Xdotool("key Return");
  ASSERT_FALSE(WaitForKraklinWindow(start[0], 30000ms).empty());
  game.Terminate();  // SDL turns it into a close of the window
  const int status = game.WaitForExit(15000ms);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "reefwar did not end by itself";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFileText(game.SettingsPath()), SettingsText({}));
}

TEST(EndToEnd, QuitInTheStartWindowOpensNoFullScreenAndWritesTheSettings) {
  if (SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool, xprop and timeout";
  WindowWatch watch;
  ASSERT_TRUE(watch.Ok());
  Game game(REEFWAR_PATH);
  game.Start();

  const std::vector<std::string> start =
      Lines(Xdotool("search --sync --onlyvisible --name '^KRAKLIN$'"));
  ASSERT_EQ(start.size(), 1u) << "the start window did not appear";
  // QUIT lies at (281, 333) in the panel at (8, 8); 93 x 25.
  Xdotool("mousemove --sync --window " + start[0] + " 335 353 click 1");

  const int status = game.WaitForExit(15000ms);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "QUIT did not end reefwar";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(watch.FullScreenShown());
  EXPECT_EQ(ReadFileText(game.SettingsPath()), SettingsText({}));
  EXPECT_FALSE(FileExists(game.folder / "ScrShoot1.bmp"));
}

// The lower part of the screen, where the score panels show each player's count and the name of
// the player to move: no creature bounces there, so two screenshots of one position without the
// star field agree to the pixel (the pointer, parked in the bottom right corner, is left out).
bool SamePanels(const engine::Surface& a, const engine::Surface& b) {
  for (int y = 365; y < 470; ++y) {
    for (int x = 0; x < 600; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

TEST(EndToEnd, AGameKilledBetweenTwoMovesContinuesOnTheSameBoard) {
  if (SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool, xprop and timeout";
  Game game(REEFWAR_PATH);
  // A free game on level 3: red a human, purple an EXPERT computer (OPTION1 free, 2 players,
  // level 3, red human, purple computer, blue unused, EXPERT).
  std::filesystem::create_directories(game.folder / "config/DRAVELON");
  WriteFileText(game.SettingsPath(), SettingsText({"PLAYER2", "1 2 3 2 1 0 3", 7}));
  game.Start();
  std::vector<std::string> start = Lines(Xdotool("search --sync --onlyvisible --name '^KRAKLIN$'"));
  ASSERT_EQ(start.size(), 1u) << "the start window did not appear";
  Xdotool("windowfocus --sync " + start[0]);
  Xdotool("key Return");
  const std::string display = WaitForKraklinWindow(start[0], 30000ms);
  ASSERT_FALSE(display.empty());
  ASSERT_TRUE(TakesTheKeyboard(display, 30000ms)) << "keys would go elsewhere";
  Xdotool("key space");
  Xdotool("key space");
  int shots = 0;
  engine::Surface shot;
  const engine::Surface menuPicture = CatalogueImage("00-menu1.bmp");
  ASSERT_TRUE(ScreenshotShowing(
      game, &shots, &shot,
      [&](const engine::Surface& s) {
        int compared = 0;
        return PictureDifferences(s, menuPicture, 175, 90, {}, &compared) == 0 && compared > 10000;
      },
      30000ms, "space"))
      << "no main menu";
  Xdotool("key Return");  // New game
  const engine::Surface redPanel = CatalogueImage("38-tabrouge.bmp");
  ASSERT_TRUE(ScreenshotShowing(
      game, &shots, &shot,
      [&](const engine::Surface& s) {
        int compared = 0;
        return PictureDifferences(s, redPanel, 0, 365, {}, &compared) == 0 && compared > 1000;
      },
      30000ms))
      << "the level did not start";
  // Red clicks EXPERT's move twice, purple (EXPERT too, which chooses without chance) answering:
  // the test knows the board that results.
  Board board = BuiltInLevel(3);
  ForEachCell([&](int c, int r) {
    if (board[c][r] == CellBlue) board[c][r] = CellEmpty;
  });
  const auto click = [](CellPos p) {
    Xdotool("mousemove " + std::to_string(CellScreenX(p.col, p.row, 7) + 25) + " " +
            std::to_string(CellScreenY(p.col, p.row, 7) + 20) + " click 1");
  };
  std::this_thread::sleep_for(4000ms);  // the level's start tune
  for (int move = 0; move < 2; ++move) {
    const ComputerMove red = ChooseComputerMove(board, CellRed, DifficultyExpert);
    click(red.source);
    std::this_thread::sleep_for(300ms);
    click(red.target);
    PlayMove(board, red, CellRed);
    PlayMove(board, ChooseComputerMove(board, CellPurple, DifficultyExpert), CellPurple);
    Xdotool("mousemove 639 479");
    std::this_thread::sleep_for(3500ms);  // captures, purple's second and its captures
  }
  Xdotool("key s");  // no star field: the screen's background stays black
  engine::Surface before;
  ASSERT_TRUE(ScreenshotShowing(
      game, &shots, &before, [](const engine::Surface&) { return true; }, 10000ms));
  std::filesystem::copy_file(game.folder / ("ScrShoot" + std::to_string(shots) + ".bmp"),
                             std::filesystem::temp_directory_path() / "kraklin-left.bmp",
                             std::filesystem::copy_options::overwrite_existing);
  game.Kill();
  // The kept game is the board the moves made.
  std::string notice;
  const std::optional<KeptGame> kept =
      LoadKeptGame(game.folder / "data/DRAVELON/KRAKLIN.continue", notice);
  ASSERT_TRUE(kept.has_value()) << notice;
  const std::optional<KeptPosition> position = PositionOf(kept->record);
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->board, board);
  EXPECT_EQ(position->turn, 1);

  // The new run numbers its screenshots from 1 again.
  for (int n = 1; n <= shots; ++n) {
    std::filesystem::remove(game.folder / ("ScrShoot" + std::to_string(n) + ".bmp"));
  }
  shots = 0;

  // Started again: CONTINUE, the first control of the strip under HOW TO PLAY (the panel's strip
  // starts at (16, 341), the panel at (8, 8)).
  game.Start();
  start = Lines(Xdotool("search --sync --onlyvisible --name '^KRAKLIN$'"));
  ASSERT_EQ(start.size(), 1u) << "the start window did not appear again";
  Xdotool("mousemove --sync --window " + start[0] + " 60 359 click 1");
  const std::string continued = WaitForKraklinWindow(start[0], 30000ms);
  ASSERT_FALSE(continued.empty()) << "CONTINUE opened nothing";
  ASSERT_TRUE(TakesTheKeyboard(continued, 30000ms)) << "keys would go elsewhere";
  Xdotool("mousemove 639 479");
  Xdotool("key s");
  engine::Surface after;
  const bool same = ScreenshotShowing(
      game, &shots, &after, [&](const engine::Surface& s) { return SamePanels(s, before); },
      20000ms);
  // Kept for a person to look at: the last screenshot after CONTINUE.
  std::error_code ignored;
  std::filesystem::copy_file(game.folder / ("ScrShoot" + std::to_string(shots) + ".bmp"),
                             std::filesystem::temp_directory_path() / "kraklin-continued.bmp",
                             std::filesystem::copy_options::overwrite_existing, ignored);
  ASSERT_TRUE(same) << "the counts and the player to move after CONTINUE are not those left ("
                    << shots << " screenshots)";
  game.Terminate();
  EXPECT_NE(game.WaitForExit(15000ms), -1);
}

}  // namespace
