#pragma once
// The game window on the headless engine with a fake clock, for rules tests: starting games the
// way the menu does, moving the pointer over cells, clicking, and running frames with the clock
// moving between them.
#include <cstdint>
#include <optional>
#include <string>

#include "Didada.h"
#include "TempFolder.h"
#include "engine/HeadlessEngine.h"

// Points $XDG_CONFIG_HOME into a temporary folder while it lives, so the window's settings file
// never touches the user's own.
class ScopedConfigHome {
 public:
  ScopedConfigHome();
  ~ScopedConfigHome();
  ScopedConfigHome(const ScopedConfigHome&) = delete;
  ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

 private:
  TempFolder folder_;
  std::optional<std::string> old_;
};

class GameHarness {
 public:
  GameHarness();

  // The rules steps of one frame, in frame order: counts zeroed, board scan, rules, end check.
  void Frame();
  // Frames every frameMs for ms milliseconds of the fake clock; timers fire between frames.
  void Run(std::uint32_t ms, std::uint32_t frameMs = 16);
  // Runs frames until pred holds or maxMs have passed; returns whether it held.
  template <typename Pred>
  bool RunUntil(Pred pred, std::uint32_t maxMs, std::uint32_t frameMs = 16) {
    for (std::uint32_t t = 0; t <= maxMs; t += frameMs) {
      if (pred()) return true;
      Frame();
      engine.Advance(frameMs);
    }
    return pred();
  }

  // What New game does for a free game and for a challenge.
  void StartFreeGame(int level, int players, bool redComputer, bool purpleComputer,
                     bool blueComputer, int difficulty = 2);
  void StartChallenge(int difficulty = 2);
  // A free game on a board of our own, as a user level of that board.
  void StartUserGame(const Board& board, int players, bool redComputer, bool purpleComputer,
                     bool blueComputer, int difficulty = 2);
  // Runs frames until the level-start tune has ended, then the first frame after it (whose
  // end-of-level check is the first that can decide).
  void LetStartTuneEnd();

  // Moves the pointer to the middle of a cell, and releases a mouse button there, through the
  // window's mouse handlers.
  void PointAt(CellPos cell);
  void ClickAt(CellPos cell);

  // How often sound n was started since the log was last cleared.
  int SoundStarts(int n) const;
  int CaptureSoundStarts() const { return SoundStarts(0) + SoundStarts(1) + SoundStarts(3); }

  PlayState& play() { return form.play; }

 private:
  void StartGame(int gameType, int level, int players, bool redComputer, bool purpleComputer,
                 bool blueComputer, int difficulty);
  ScopedConfigHome config_;

 public:
  engine::HeadlessEngine engine;
  TForm1 form;
};
