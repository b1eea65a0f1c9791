// End to end: the real programs when they cannot start. Without a display, with a display that
// does not answer, without their assets or with a damaged image, each must end with exit code 1
// and one line that names what is wrong and what to do (never Qt's abort); where a display works,
// the game also shows the reason in a message box, naming the folder of its own files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Processes.h"
#include "SourceTree.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Outcome {
  int exitCode;  // 128 + signal when killed by one, as the shell says
  std::string standardError;
};

// Runs `command` through the shell with standard error caught; at most 30 seconds.
Outcome RunCaught(const std::string& command) {
  TempFolder folder;
  const std::string code =
      Output("timeout -s KILL 30 " + command + " >/dev/null 2>" + (folder / "err") + "; echo $?");
  return {std::stoi(code.empty() ? "-1" : code), ReadFileText(folder / "err")};
}

// A display number nobody serves on this machine.
std::string UnservedDisplay() {
  for (int n = 87;; ++n) {
    const std::string number = std::to_string(n);
    if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock")) {
      return std::string(":").append(number);
    }
  }
}

struct DisplayCase {
  const char* name;
  std::string program;
  std::string environment;  // for env(1)
  std::string expected;     // the whole of standard error
};

TEST(StartupFailure, NoProgramAbortsWithoutAWorkingDisplay) {
  const std::string nowhere = UnservedDisplay();
  const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
  const std::string deadDisplay = "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=" + nowhere;
  const std::vector<DisplayCase> cases = {
      {"game, no display", REEFWAR_PATH, noDisplay,
       "reefwar: Cannot open the display: none is set (DISPLAY is empty). Start the game from a "
       "desktop session.\n"},
      {"editor, no display", REEFEDIT_PATH, noDisplay,
       "reefedit: Cannot open the display: none is set (DISPLAY is empty). Start the editor from "
       "a desktop session.\n"},
      {"game, display that does not answer", REEFWAR_PATH, deadDisplay,
       "reefwar: Cannot open the display " + nowhere +
           ": no X server answers. Start the game from a desktop session.\n"},
      {"editor, display that does not answer", REEFEDIT_PATH, deadDisplay,
       "reefedit: Cannot open the display " + nowhere +
           ": no X server answers. Start the editor from a desktop session.\n"},
  };
  for (const DisplayCase& c : cases) {
    TempFolder config;
    const Outcome outcome = RunCaught("env " + c.environment + " XDG_CONFIG_HOME=" + config.Path() +
                                      " SDL_AUDIODRIVER=dummy " + c.program);
    EXPECT_EQ(outcome.exitCode, 1) << c.name;
    EXPECT_EQ(outcome.standardError, c.expected) << c.name;
  }
}

// SDL is loaded only when the game's window is prepared: a library that cannot be loaded then
// ends the game with a line naming it (here a damaged copy found first, on LD_LIBRARY_PATH).
TEST(StartupFailure, AnSdlLibraryThatCannotBeLoadedIsNamed) {
  const std::string record = std::string(KRAKLIN_SOURCE_DIR) + "/tests/arena/blunder.record";
  for (const auto& [library, what] :
       {std::pair{"libSDL2-2.0.so.0", "SDL 2"}, std::pair{"libSDL2_ttf-2.0.so.0", "SDL_ttf 2"}}) {
    TempFolder libraries;
    TempFolder config;
    WriteFileText(libraries / library, "");
    const Outcome outcome = RunCaught(
        "env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy LD_LIBRARY_PATH=" + libraries.Path() +
        " XDG_CONFIG_HOME=" + config.Path() + " XDG_RUNTIME_DIR=" + config.Path() + " " +
        REEFWAR_PATH + " --replay " + record);
    EXPECT_EQ(outcome.exitCode, 1) << library;
    const std::string start = std::string("reefwar: Cannot load ")
                                  .append(library)
                                  .append(" (")
                                  .append(what)
                                  .append("): ");
    const std::string end = std::string(". Install ").append(what).append(".\n");
    const std::string& said = outcome.standardError;
    EXPECT_EQ(said.substr(0, start.size()), start) << said;
    ASSERT_GE(said.size(), end.size()) << said;
    EXPECT_EQ(said.substr(said.size() - end.size()), end) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  }
}

// A copy of the game in a folder of its own, with or without a copy of its assets; started on
// this test's display, it must show a message box and end when the box is closed.
class GameCopy {
 public:
  explicit GameCopy(bool withAssets) {
    fs::copy_file(REEFWAR_PATH, folder / "reefwar");
    fs::create_directory(folder / "runtime");  // as a desktop session has it, so Qt says nothing
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    if (withAssets) fs::copy(SourceAssetsFolder(), folder / "assets", fs::copy_options::recursive);
  }
  std::string AssetsFolder() const { return folder / "assets"; }

  // Starts the copy, waits for its message box, closes the box with Enter and returns how the
  // program ended; `boxSeen` tells whether the box appeared.
  Outcome RunUntilBoxClosed(bool* boxSeen) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid =
        Spawn({folder / "reefwar"},
              {"QT_QPA_PLATFORM=xcb", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
               "XDG_CONFIG_HOME=" + (folder / "config"), "XDG_RUNTIME_DIR=" + (folder / "runtime"),
               "ASAN_OPTIONS=detect_leaks=0"},
              &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid <= 0) return {-1, ""};
    const std::string box = Output(
        "timeout 20 xdotool search --sync --onlyvisible --name '^KRAKLIN cannot start$' "
        "2>/dev/null | head -n 1");
    *boxSeen = !box.empty();
    if (*boxSeen) {
      Output("xdotool windowfocus --sync " + box + " key Return 2>/dev/null");
    }
    int status = WaitFor(pid, 15000ms);
    if (status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return {code, ReadFileText(folder / "err")};
  }

  TempFolder folder;
};

bool SkipWithoutDisplay() {
  return std::getenv("DISPLAY") == nullptr || !OnPath("xdotool") || !OnPath("timeout");
}

TEST(StartupFailure, MissingAssetsAreNamedWithTheProgramsOwnFolderAndShownInABox) {
  if (SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool and timeout";
  // The build's source tree and its assets still exist: the copy must not borrow them.
  GameCopy game(false);
  bool boxSeen = false;
  const Outcome outcome = game.RunUntilBoxClosed(&boxSeen);
  EXPECT_TRUE(boxSeen) << "no message box";
  EXPECT_EQ(outcome.exitCode, 1);
  // Both places it looks in are named: beside itself, and the data folder of an install.
  const std::string start = "reefwar: Cannot start: the game's files are missing: neither " +
                            game.AssetsFolder() + " nor ";
  const std::string end = " exists. Reinstall the game, or build it again with scripts/play.\n";
  const std::string& said = outcome.standardError;
  EXPECT_EQ(said.substr(0, start.size()), start) << said;
  ASSERT_GE(said.size(), end.size());
  EXPECT_EQ(said.substr(said.size() - end.size()), end) << said;
  EXPECT_EQ(said.find(KRAKLIN_SOURCE_DIR), std::string::npos) << said;
}

TEST(StartupFailure, ADamagedImageIsNamedAndShownInABox) {
  if (SkipWithoutDisplay()) GTEST_SKIP() << "needs an X display, xdotool and timeout";
  GameCopy game(true);
  const std::string damaged = game.AssetsFolder() + "/images/09-Pointer.bmp";
  fs::resize_file(damaged, 100);
  bool boxSeen = false;
  const Outcome outcome = game.RunUntilBoxClosed(&boxSeen);
  EXPECT_TRUE(boxSeen) << "no message box";
  EXPECT_EQ(outcome.exitCode, 1);
  const std::string start = "reefwar: Cannot start: the image file " + damaged + " is damaged: ";
  const std::string end = ". Reinstall the game, or build it again with scripts/play.\n";
  EXPECT_EQ(outcome.standardError.substr(0, start.size()), start) << outcome.standardError;
  ASSERT_GE(outcome.standardError.size(), end.size());
  EXPECT_EQ(outcome.standardError.substr(outcome.standardError.size() - end.size()), end)
      << outcome.standardError;
  EXPECT_EQ(outcome.standardError.find('\n'), outcome.standardError.size() - 1) << "one line";
}

}  // namespace
