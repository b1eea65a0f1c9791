#pragma once
// Plays a recorded input sequence on the real game window: a headless engine with the game's own
// catalogue (so the screen checksum covers the real art), in fresh temporary folders, from the
// very start (the presentation is part of the recording). The outcome is a short text: the
// state that matters, the final board, the settings file the game writes and a checksum of the
// last screen.
#include <cstdint>
#include <string>
#include <vector>

#include "Didada.h"
#include "GameFolders.h"
#include "ReplayFormat.h"
#include "engine/HeadlessEngine.h"

namespace replay {

// The fixed time the headless clock starts at; the game seeds its random generator from it.
constexpr std::uint32_t StartClockMs = 100000;

// The checksum of what the screen shows: FNV-1a over the 640 x 480 palette indexes, row by row,
// then the palette's red, green and blue bytes.
std::uint64_t ScreenChecksum(const engine::Surface& screen, const engine::Palette& palette);

// Where a cell's middle is on the screen at the given spacing: a click there hits that cell.
struct Point {
  int x = 0;
  int y = 0;
};
Point CellMiddle(CellPos cell, int sizeX, int sizeY);

class ReplayPlayer {
 public:
  // The game starts with a settings file made of these lines (none: no settings file).
  explicit ReplayPlayer(const std::vector<std::string>& settingsLines = {});

  // Plays the events; settings lines and comments are passed over (the settings are in force
  // from the start).
  void Play(const std::vector<Event>& events);
  void Apply(const Event& event);

  // Writes the settings as closing the window would (unless the game already closed), then
  // describes the end. `name` heads the text.
  std::string Outcome(const std::string& name);

 private:
  struct Folders : GameFolders {
    explicit Folders(const std::vector<std::string>& settingsLines);
  };

 public:
  Folders folders;
  engine::HeadlessEngine engine;
  reefwar::TForm1 form;
};

// Parses and plays a recording; the outcome text, or "error: ..." when it cannot be played. With a
// screen file, the last screen is also saved there as a bitmap, to be looked at.
std::string PlayRecording(const std::string& name, const std::string& recordingText,
                          const std::string& screenFile = {});

}  // namespace replay
