#include "EndToEnd.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "Processes.h"
#include "engine/Surface.h"

namespace e2e {

using namespace std::chrono_literals;

std::string Xdotool(const std::string& arguments) {
  // Output returns empty text when the command fails, so a failed or timed-out xdotool looks like
  // one that printed nothing.
  return Output("timeout 30 xdotool " + arguments + " 2>/dev/null");
}

// Splits on newlines and drops empty lines: "a\n\nb" gives {"a", "b"}. A last line without a
// newline is kept.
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

bool SkipWithoutDisplay() {
  return std::getenv("DISPLAY") == nullptr || !OnPath("xdotool") || !OnPath("xprop") ||
         !OnPath("timeout");
}

std::string WaitForKraklinWindow(const std::vector<std::string>& except,
                                 std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // Polls every 100 ms. A window with that title counts whichever process made it.
    for (const std::string& id : Lines(Xdotool("search --onlyvisible --name '^KRAKLIN$'"))) {
      bool known = false;
      for (const std::string& e : except) known |= e == id;
      if (!known) return id;
    }
    std::this_thread::sleep_for(100ms);
  }
  return "";
}

std::string WindowsReport() {
  return Output(
      "timeout 30 xwininfo -root -children 2>&1; "
      "for w in $(timeout 30 xdotool search --name '^KRAKLIN$' 2>/dev/null); do "
      "timeout 30 xwininfo -id $w 2>&1 | grep -E 'xwininfo|Map State'; "
      "timeout 30 xprop -id $w _NET_WM_PID 2>&1; done");
}

Game::Game(std::string program) : program_(std::move(program)) {
  const char* display = std::getenv("DISPLAY");
  // An unset DISPLAY still becomes "DISPLAY=". Spawn drops the parent's entry of the same name, so
  // the child never inherits the parent's value.
  env_ = {"DISPLAY=" + std::string(display ? display : ""), "SDL_VIDEODRIVER=x11",
          "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder.Path() + "config",
          "XDG_DATA_HOME=" + folder.Path() + "data",
          // The start window on this display too, whatever platform the test run chose.
          "QT_QPA_PLATFORM=xcb",
          // X, GL and font libraries keep memory to the end on purpose; the game's own leaks are
          // caught by the headless tests.
          "ASAN_OPTIONS=detect_leaks=0"};
}

Game::~Game() {
  // Kill also reaps the child, so no game is left running after the test.
  if (pid_ > 0 && WaitFor(pid_, 0ms) == -1) Kill();
}

void Game::Start(const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t inFolder;
  posix_spawn_file_actions_init(&inFolder);
  // The child starts in the temporary folder, so that its screenshots land there. addchdir_np is a
  // glibc extension.
  posix_spawn_file_actions_addchdir_np(&inFolder, folder.Path().c_str());
  std::vector<std::string> args{program_};
  args.insert(args.end(), arguments.begin(), arguments.end());
  pid_ = Spawn(args, env_, &inFolder);
  posix_spawn_file_actions_destroy(&inFolder);
  // On failure, ASSERT_GT fails the test and returns from Start.
  ASSERT_GT(pid_, 0) << "cannot start " << program_;
}

int Game::WaitForExit(std::chrono::milliseconds limit) {
  const int status = WaitFor(pid_, limit);
  // A reaped pid is forgotten, so that Kill and the destructor leave it alone.
  if (status != -1) pid_ = -1;
  return status;
}

void Game::Terminate() {
  // pid_ stays set; the caller collects the exit with WaitForExit.
  kill(pid_, SIGTERM);
}

void Game::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaps the killed child so that no zombie stays behind.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string Game::State() {
  if (pid_ <= 0) return "not started";
  const int status = WaitFor(pid_, 0ms);
  if (status == -1) return "running (pid " + std::to_string(pid_) + ")";
  pid_ = -1;
  // The raw waitpid status is decoded: a signal number for a child that was killed, otherwise its
  // exit code.
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

std::string Game::WaitForWindow(const std::vector<std::string>& except,
                                std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The wait also gives up once the game has been reaped and pid_ is no longer positive.
  while (std::chrono::steady_clock::now() < end && pid_ > 0) {
    for (const std::string& id : Lines(Xdotool("search --onlyvisible --name '^KRAKLIN$'"))) {
      bool known = false;
      for (const std::string& e : except) known |= e == id;
      if (!known &&
          Lines(Xdotool("getwindowpid " + id)) == std::vector<std::string>{std::to_string(pid_)}) {
        return id;
      }
    }
    std::this_thread::sleep_for(100ms);
  }
  return "";
}

bool Game::WaitForScreenshot(int number, engine::Surface* shot, std::chrono::milliseconds limit) {
  const std::string file = ScreenshotPath(number);
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // A file smaller than a full screenshot is still being written and is not read yet.
    if (ReadFileText(file).size() == ScreenshotBytes) {
      engine::Palette palette{};
      *shot = engine::LoadBmp(file, &palette);
      return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

bool Game::Screenshot(engine::Surface* shot, const std::string& window) {
  // At most ten presses, with one second's wait after each. shots + 1 is the number of the
  // screenshot after those already taken, counting from 1.
  for (int tries = 0; tries < 10; ++tries) {
    Xdotool(window.empty() ? std::string("key i") : "key --window " + window + " i");
    if (WaitForScreenshot(shots + 1, shot, 1000ms)) {
      ++shots;
      return true;
    }
  }
  return false;
}

}  // namespace e2e
