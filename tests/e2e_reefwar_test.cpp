// End to end: the real reefwar in a real window on a virtual X display, driven by real key events.
// It skips the presentation, lets the demo game start, takes a screenshot with its own key, and
// quits through the window system; the screenshot and the settings file are then checked.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/Surface.h"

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
    std::this_thread::sleep_for(50ms);
  }
  return -1;
}

TEST(EndToEnd, PresentationDemoScreenshotAndQuit) {
  // CTest runs this program under xvfb-run, which gives it a display of its own.
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || !OnPath("xdotool")) GTEST_SKIP() << "needs an X display and xdotool";
  TempFolder folder;

  const std::vector<std::string> env = {"DISPLAY=" + std::string(display), "SDL_VIDEODRIVER=x11",
                                        "SDL_AUDIODRIVER=dummy",
                                        "XDG_CONFIG_HOME=" + folder.Path() + "config",
                                        // X and GL libraries keep memory to the end on purpose; the
                                        // game's own leaks are caught by the headless tests.
                                        "ASAN_OPTIONS=detect_leaks=0"};
  // Screenshots go to the current folder: the game's is the temporary one.
  posix_spawn_file_actions_t inFolder;
  posix_spawn_file_actions_init(&inFolder);
  posix_spawn_file_actions_addchdir_np(&inFolder, folder.Path().c_str());
  const pid_t game = Spawn({REEFWAR_PATH}, env, &inFolder);
  posix_spawn_file_actions_destroy(&inFolder);
  ASSERT_GT(game, 0);

  const auto key = [&](const char* name) {
    const pid_t xdotool = Spawn({"xdotool", "key", name}, env);
    ASSERT_GT(xdotool, 0);
    WaitFor(xdotool, 5000ms);
  };
  // Keys reach the game only once its window is on screen; a slow start (a sanitizer build on a
  // busy machine) must not lose them.
  const pid_t search =
      Spawn({"xdotool", "search", "--sync", "--onlyvisible", "--name", "KRAKLIN"}, env);
  ASSERT_GT(search, 0);
  const int found = WaitFor(search, 30000ms);
  if (found == -1) kill(search, SIGKILL);
  ASSERT_TRUE(WIFEXITED(found) && WEXITSTATUS(found) == 0) << "the game window did not appear";
  std::this_thread::sleep_for(1s);
  key("space");  // credits -> title
  std::this_thread::sleep_for(500ms);
  key("space");                     // title -> menu layer with the demo under it
  std::this_thread::sleep_for(5s);  // the demo starts five seconds after start-up
  key("i");
  std::this_thread::sleep_for(1s);

  kill(game, SIGTERM);  // the window system asks the game to close
  const int status = WaitFor(game, 15000ms);
  if (status == -1) kill(game, SIGKILL);
  ASSERT_TRUE(WIFEXITED(status)) << "reefwar did not end by itself";
  EXPECT_EQ(WEXITSTATUS(status), 0);

  engine::Palette palette{};
  const engine::Surface shot = engine::LoadBmp(folder / "ScrShoot1.bmp", &palette);
  EXPECT_EQ(shot.Width(), 640);
  EXPECT_EQ(shot.Height(), 480);
  engine::Palette artPalette{};
  engine::LoadBmp(std::string(KRAKLIN_SOURCE_DIR) + "/game/assets/images/05-Blob0.bmp",
                  &artPalette);
  EXPECT_EQ(palette, artPalette) << "screenshots carry the display palette";
  std::set<int> colours;
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) colours.insert(shot.At(x, y));
  }
  EXPECT_GT(colours.size(), 40u) << "the demo board and the star field are on screen";

  const std::string settings = ReadFileText(folder / "config/DRAVELON/KRAKLIN.ini");
  EXPECT_NE(settings.find("[KRAKLIN]"), std::string::npos) << "settings written at close";
  EXPECT_NE(settings.find("SIZEX=7"), std::string::npos);
}

}  // namespace
