#pragma once
// The real reefwar in an end-to-end test: started in a temporary folder of its own (its current
// folder, where screenshots go, its configuration and data folders) on the test's X display,
// driven with xdotool, its screenshots (the I key) read back.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Surface.h"

namespace e2e {

// A 640 x 480 screenshot with 256 colours: headers, palette and pixels.
constexpr std::size_t ScreenshotBytes = 14 + 40 + 256 * 4 + 640 * 480;

// Runs an xdotool command on the test's display (at most 30 seconds) and returns what it printed.
std::string Xdotool(const std::string& arguments);
std::vector<std::string> Lines(const std::string& text);
// Whether the display and the tools the end-to-end tests use are there.
bool SkipWithoutDisplay();
// The visible window titled KRAKLIN other than those in `except`, once it appears (at most
// `limit`); empty when none did.
std::string WaitForKraklinWindow(const std::vector<std::string>& except,
                                 std::chrono::milliseconds limit);
// What a failed wait saw: every top-level window of the display, with its name, size and whether
// it is mapped, for the test's failure message.
std::string WindowsReport();

// The real game; killed if the test ends while it still runs.
class Game {
 public:
  explicit Game(std::string program);
  ~Game();
  void Start(const std::vector<std::string>& arguments = {});
  // The exit status once the game ended by itself within the limit; -1 otherwise.
  int WaitForExit(std::chrono::milliseconds limit);
  void Terminate();  // what the window system's close amounts to here
  void Kill();       // a crash
  // "running", or how the game ended (for a failure message).
  std::string State();
  // This game's visible window titled KRAKLIN other than those in `except`, once it appears (at
  // most `limit`); empty when none did. Told apart by the process that made it: the X server
  // hands a closed connection's window numbers to the next program that connects, so another
  // game's window may carry the number of a window that has gone.
  std::string WaitForWindow(const std::vector<std::string>& except,
                            std::chrono::milliseconds limit);
  std::string SettingsPath() const { return folder / "config/DRAVELON/KRAKLIN.ini"; }
  std::string DataFolder() const { return folder / "data/DRAVELON/"; }

  // The screenshot `number` in the game's folder, once written completely (at most `limit`).
  bool WaitForScreenshot(int number, engine::Surface* shot, std::chrono::milliseconds limit);
  // Presses I (in the window `window`, or wherever the keyboard is) until a screenshot is written;
  // returns it in `shot`.
  bool Screenshot(engine::Surface* shot, const std::string& window = {});
  std::string ScreenshotPath(int number) const {
    return folder / ("ScrShoot" + std::to_string(number) + ".bmp");
  }
  int shots = 0;  // screenshots taken so far

  TempFolder folder;

 private:
  std::string program_;
  std::vector<std::string> env_;
  pid_t pid_ = -1;
};

}  // namespace e2e
