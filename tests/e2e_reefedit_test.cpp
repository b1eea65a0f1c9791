// End to end: the real reefedit, copied into a temporary folder so that its user level file is
// there, in a real window on a virtual X display. A level is drawn with mouse clicks and saved;
// the game's own loader must then read exactly that level.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "Processes.h"
#include "TempFolder.h"
#include "UserLevelFile.h"

namespace {

using namespace std::chrono_literals;

bool Run(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  if (pid <= 0) return false;
  const int status = WaitFor(pid, 10000ms);
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where things are in the window's client area.
constexpr int GridLeft = 0 + 8;  // Panel4 + ecran
constexpr int GridTop = 9 + 10;
std::pair<int, int> CellMiddle(int c, int r) {
  return {GridLeft + 38 * (c - 1) + 19, GridTop + 37 * (r - 1) + 18};
}
constexpr std::pair<int, int> SlotPicture = {400 + 8 + 10 + 14, 160 + 2 + 13 + 15};
constexpr std::pair<int, int> RedPicture = {400 + 8 + 10 + 15, 160 + 2 + 47 + 16};
constexpr std::pair<int, int> PurplePicture = {400 + 8 + 46 + 15, 160 + 2 + 12 + 16};
constexpr std::pair<int, int> BluePicture = {400 + 8 + 46 + 15, 160 + 2 + 49 + 16};
constexpr std::pair<int, int> SaveButton = {400 + 163 + 28, 10 + 16 + 17};
constexpr std::pair<int, int> ExitButton = {400 + 163 + 28, 10 + 83 + 17};

class Editor {
 public:
  explicit Editor(const std::string& window) : window_(window) {}
  // Queues a click at a point of the client area; Send() sends them all in one xdotool run.
  void Click(std::pair<int, int> at) {
    args_.insert(args_.end(), {"mousemove", "--window", window_, std::to_string(at.first),
                               std::to_string(at.second), "click", "1"});
  }
  bool Send() {
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), args_.begin(), args_.end());
    args_.clear();
    return Run(all);
  }

 private:
  std::string window_;
  std::vector<std::string> args_;
};

TEST(EndToEndEditor, DrawSaveAndTheGameReadsTheLevel) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || !OnPath("xdotool")) GTEST_SKIP() << "needs an X display and xdotool";
  TempFolder folder;
  const std::string program = folder / "reefedit";
  std::filesystem::copy_file(REEFEDIT_PATH, program);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // X and font libraries keep memory on purpose
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);  // a real window even where the tests run offscreen

  const pid_t editor = Spawn({program});
  ASSERT_GT(editor, 0);
  const std::string window =
      Output("timeout 30 xdotool search --sync --onlyvisible --name 'KRAKLIN Level Editor v1'");
  if (window.empty()) {
    kill(editor, SIGKILL);
    waitpid(editor, nullptr, 0);
    FAIL() << "the editor window did not appear";
  }
  const std::string id = window.substr(0, window.find('\n'));
  EXPECT_EQ(Output("xdotool getwindowname " + id), "KRAKLIN Level Editor v1");
  // The program's name is its window class, and docks link the window to the menu entry by it.
  EXPECT_EQ(WindowClass(id), "LEVEL EDITOR");
  EXPECT_EQ(DesktopEntryValue("com.dravelon.Kraklin.Editor", "StartupWMClass"), "LEVEL EDITOR");
  EXPECT_TRUE(WindowHasIcon(id));

  // Row 2 of slots, then one creature of each colour in row 1: 13 slots, no warning.
  Editor e(id);
  e.Click(SlotPicture);
  for (int c = 1; c <= 10; ++c) e.Click(CellMiddle(c, 2));
  e.Click(RedPicture);
  e.Click(CellMiddle(1, 1));
  e.Click(PurplePicture);
  e.Click(CellMiddle(5, 1));
  e.Click(BluePicture);
  e.Click(CellMiddle(10, 1));
  e.Click(CellMiddle(10, 10));
  e.Click(SaveButton);
  ASSERT_TRUE(e.Send());

  const std::string file = folder / "levels.vrl";
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!ReadUserLevel(file, 1).defined && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(50ms);
  }
  Board expected{};
  for (int c = 1; c <= 10; ++c) expected[c][2] = CellEmpty;
  expected[1][1] = CellRed;
  expected[5][1] = CellPurple;
  expected[10][1] = CellBlue;
  expected[10][10] = CellBlue;
  const UserLevel saved = ReadUserLevel(file, 1);
  EXPECT_TRUE(saved.defined);
  EXPECT_FALSE(saved.damaged);
  EXPECT_EQ(MakeLevelString(saved.cells), MakeLevelString(expected));

  // Saved: Exit asks nothing and ends the program.
  e.Click(ExitButton);
  ASSERT_TRUE(e.Send());
  const int status = WaitFor(editor, 15000ms);
  if (status == -1) {
    kill(editor, SIGKILL);
    waitpid(editor, nullptr, 0);
  }
  ASSERT_TRUE(WIFEXITED(status)) << "reefedit did not end through Exit";
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The game loads it as user level 1 from the same folder.
  GameHarness game;
  game.form.programFolder = folder.Path();
  game.form.ChargeUserlevel(1);
  EXPECT_TRUE(game.form.UserLevelFilePresent);
  EXPECT_EQ(MakeLevelString(game.play().UserLevelBoard), MakeLevelString(expected));
}

}  // namespace
