// End to end: the real reefwar on a virtual X display, driven by real key and mouse events. The
// start window comes first and no full-screen window exists before it closes; Enter starts the
// game, keys skip the presentation, the I key saves a screenshot of the demo, and the window
// system's close ends the game; QUIT in the start window ends the program without any full-screen
// window. The screenshot and the settings file are checked afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/Surface.h"

// Last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with extra environment entries; returns its pid or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool overridden = false;
    for (const std::string& extra : extraEnv) {
      overridden |= entry.substr(0, entry.find('=')) == extra.substr(0, extra.find('='));
    }
    if (!overridden) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Waits up to `limit` for the process; returns its wait status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

// Runs an xdotool command on the test's display (at most 30 seconds) and returns what it printed.
std::string Xdotool(const std::string& arguments) {
  std::string output;
  if (FILE* pipe = ::popen(("timeout 30 xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    ::pclose(pipe);
  }
  return output;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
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

// The real game in a temporary folder of its own (its current folder, where screenshots go, and
// its configuration folder); killed if a test ends while it still runs.
class Game {
 public:
  Game() {
    const char* display = std::getenv("DISPLAY");
    env_ = {"DISPLAY=" + std::string(display ? display : ""), "SDL_VIDEODRIVER=x11",
            "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder.Path() + "config",
            // X, GL and font libraries keep memory to the end on purpose; the game's own leaks are
            // caught by the headless tests.
            "ASAN_OPTIONS=detect_leaks=0"};
  }
  ~Game() {
    if (pid_ > 0 && WaitFor(pid_, 0ms) == -1) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void Start() {
    posix_spawn_file_actions_t inFolder;
    posix_spawn_file_actions_init(&inFolder);
    posix_spawn_file_actions_addchdir_np(&inFolder, folder.Path().c_str());
    pid_ = Spawn({REEFWAR_PATH}, env_, &inFolder);
    posix_spawn_file_actions_destroy(&inFolder);
    ASSERT_GT(pid_, 0);
  }
  // The exit status once the game ended by itself within the limit; -1 otherwise.
  int WaitForExit(std::chrono::milliseconds limit) {
    const int status = WaitFor(pid_, limit);
    if (status != -1) pid_ = -1;
    return status;
  }
  void Terminate() { kill(pid_, SIGTERM); }  // what the window system's close amounts to here
  std::string SettingsPath() const { return folder / "config/DRAVELON/KRAKLIN.ini"; }

  TempFolder folder;

 private:
  std::vector<std::string> env_;
  pid_t pid_ = -1;
};

// The visible window titled KRAKLIN other than `except`, once it appears (at most `limit`).
std::string WaitForKraklinWindow(const std::string& except, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    for (const std::string& id : Lines(Xdotool("search --onlyvisible --name '^KRAKLIN$'"))) {
      if (id != except) return id;
    }
    std::this_thread::sleep_for(100ms);
  }
  return "";
}

bool SkipWithoutDisplay() {
  return std::getenv("DISPLAY") == nullptr || !OnPath("xdotool") || !OnPath("timeout");
}

// The settings text the game writes: Windows line ends, the eighteen values in this order.
std::string SettingsText(const std::string& name2, int sizeX) {
  return "[KRAKLIN]\r\n"
         "NAME1=PLAYER1\r\n"
         "NAME2=" +
         name2 +
         "\r\n"
         "NAME3=PLAYER3\r\n"
         "1ST=LEVEL 06         KRAKLIN\r\n"
         "2ND=LEVEL 05         KRAKLIN\r\n"
         "3RD=LEVEL 04         KRAKLIN\r\n"
         "4TH=LEVEL 03         KRAKLIN\r\n"
         "5TH=LEVEL 02         KRAKLIN\r\n"
         "6TH=LEVEL 01         KRAKLIN\r\n"
         "OPTION1=3\r\n"
         "OPTION2=3\r\n"
         "OPTION3=1\r\n"
         "OPTION4=1\r\n"
         "OPTION5=0\r\n"
         "OPTION6=0\r\n"
         "OPTION7=2\r\n"
         "SIZEX=" +
         std::to_string(sizeX) +
         "\r\n"
         "SIZEY=7\r\n";
}

// CTest runs these under xvfb-run, which gives them a 640 x 480 display of their own.
TEST(EndToEnd, StartWindowEnterPresentationScreenshotAndClose) {
  if (SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool and timeout";
  WindowWatch watch;
  ASSERT_TRUE(watch.Ok());
  Game game;
  // Settings from an earlier run, SIZEY missing: read at start-up, all written back at the end.
  std::system(("mkdir -p " + game.folder.Path() + "config/DRAVELON").c_str());
  std::string earlier = SettingsText("BOB", 9);
  earlier.resize(earlier.find("SIZEY="));
  WriteFileText(game.SettingsPath(), earlier);
  game.Start();

  const std::vector<std::string> start =
      Lines(Xdotool("search --sync --onlyvisible --name '^KRAKLIN$'"));
  ASSERT_EQ(start.size(), 1u) << "the start window did not appear";
  EXPECT_FALSE(watch.FullScreenShown()) << "nothing full screen before the start window closes";
  Xdotool("windowfocus --sync " + start[0]);
  Xdotool("key Return");  // START GAME has the focus

  const std::string display = WaitForKraklinWindow(start[0], 30000ms);
  ASSERT_FALSE(display.empty()) << "the game's display did not open after Enter";
  EXPECT_TRUE(watch.FullScreenShown());
  Xdotool("key space");  // credits -> title
  Xdotool("key space");  // title -> the demo's wait

  // Every I either ends what is left of the presentation or saves a screenshot; the demo board
  // appears five seconds after the presentation. Its slots are told from the stars (single pixels
  // of any colour) by their number of pixels in the slot picture's colours.
  engine::Palette artPalette{};
  const engine::Surface slot = engine::LoadBmp(
      std::string(KRAKLIN_SOURCE_DIR) + "/game/assets/images/04-Case.bmp", &artPalette);
  std::set<int> slotColours;
  for (int y = 0; y < slot.Height(); ++y) {
    for (int x = 0; x < slot.Width(); ++x) {
      if (slot.At(x, y) != 0) slotColours.insert(slot.At(x, y));
    }
  }
  const auto boardPixels = [&](const engine::Surface& shot) {
    int count = 0;
    for (int y = 0; y < std::min(shot.Height(), 365); ++y) {  // above the score panels
      for (int x = 0; x < shot.Width(); ++x) count += slotColours.count(shot.At(x, y)) ? 1 : 0;
    }
    return count;
  };
  constexpr int BoardPixelsAtLeast = 10000;  // some 20 slots of 55 x 60, creatures on some
  engine::Surface shot;
  engine::Palette palette{};
  int shots = 0;
  const auto end = std::chrono::steady_clock::now() + 30s;
  while ((shots == 0 || boardPixels(shot) < BoardPixelsAtLeast) &&
         std::chrono::steady_clock::now() < end) {
    Xdotool("key i");
    const std::string file = game.folder / ("ScrShoot" + std::to_string(shots + 1) + ".bmp");
    const auto waitEnd = std::chrono::steady_clock::now() + 300ms;
    while (!FileExists(file) && std::chrono::steady_clock::now() < waitEnd) {
      std::this_thread::sleep_for(20ms);
    }
    if (!FileExists(file)) continue;
    ++shots;
    std::this_thread::sleep_for(50ms);  // let the game finish writing it
    shot = engine::LoadBmp(file, &palette);
  }
  ASSERT_GT(shots, 0) << "no screenshot was saved";
  EXPECT_GE(boardPixels(shot), BoardPixelsAtLeast) << "the demo board is on screen";

  game.Terminate();
  const int status = game.WaitForExit(15000ms);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "reefwar did not end by itself";
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(shot.Width(), 640);
  EXPECT_EQ(shot.Height(), 480);
  const std::string bytes = ReadFileText(game.folder / "ScrShoot1.bmp");
  ASSERT_GT(bytes.size(), 30u);
  EXPECT_EQ(bytes[28], 8) << "8 bits per pixel";
  EXPECT_EQ(palette, artPalette) << "screenshots carry the display palette";

  EXPECT_EQ(ReadFileText(game.SettingsPath()), SettingsText("BOB", 9));
}

TEST(EndToEnd, QuitInTheStartWindowOpensNoFullScreenAndWritesTheSettings) {
  if (SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool and timeout";
  WindowWatch watch;
  ASSERT_TRUE(watch.Ok());
  Game game;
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
  EXPECT_EQ(ReadFileText(game.SettingsPath()), SettingsText("PLAYER2", 7));
  EXPECT_FALSE(FileExists(game.folder / "ScrShoot1.bmp"));
}

}  // namespace
