#pragma once
// The real game window on the headless engine with a fake clock, in folders of its own: started,
// the presentation skipped with keys, games started from the main menu, frames run through the
// game's own EcranFlip, the pointer moved and clicked through the window's mouse handlers.
#include <cstdint>
#include <string>

#include "Didada.h"
#include "GameFolders.h"
#include "engine/HeadlessEngine.h"

class GameHarness {
 public:
  // The window is created and started; the credits and the title are skipped with keys, so the
  // main menu shows over the star field and the sound log is empty.
  GameHarness();

  // One frame of the game (EcranFlip) and its present; the clock does not move.
  void Frame() { engine.Frame(); }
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

  // Sets the options and chooses New game in the main menu; the game starts in that frame.
  void StartFreeGame(int level, int players, bool redComputer, bool purpleComputer,
                     bool blueComputer, int difficulty = 2);
  void StartChallenge(int difficulty = 2);
  // A user-level game on a board of our own, saved as user level 1 in the program folder's
  // Levels.vrl and shown once on the options screen (which loads it) before New game.
  void StartUserGame(const Board& board, int players, bool redComputer, bool purpleComputer,
                     bool blueComputer, int difficulty = 2);
  // A game on a position that no level starts with (a full, stuck or empty board): a user level
  // is started from the menu, then its board becomes `board`, whose slots the level counts.
  void StartPosition(const Board& board, int players, bool redComputer, bool purpleComputer,
                     bool blueComputer, int difficulty = 2);
  // Chooses New game in the main menu, as Enter on it does, and runs the frame that acts on it.
  void ChooseNewGame();
  // Runs frames until the level-start tune has ended, then the first frame after it (whose
  // end-of-level check is the first that can decide).
  void LetStartTuneEnd();

  // A key pressed and released through the engine (the window's key handler sees the press).
  void Press(int virtualKey);

  // Moves the pointer to the middle of a cell, and releases a mouse button there, through the
  // window's mouse handlers.
  void PointAt(CellPos cell);
  void ClickAt(CellPos cell);

  // How often sound n was started since the log was last cleared.
  int SoundStarts(int n) const;
  int CaptureSoundStarts() const { return SoundStarts(0) + SoundStarts(1) + SoundStarts(3); }

  PlayState& play() { return form.play; }

 private:
  void SetOptions(int gameType, int level, int players, bool redComputer, bool purpleComputer,
                  bool blueComputer, int difficulty);

 public:
  GameFolders folders;
  engine::HeadlessEngine engine;
  reefwar::TForm1 form;
};
