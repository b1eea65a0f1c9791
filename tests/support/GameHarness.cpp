/*
 * Drives the real game window on the headless engine. The constructor installs the test catalogue,
 * attaches the window and skips the credits and the title with Space. The Start methods write
 * options into the window's settings and set menu flags, so that the next frame acts as if New
 * game had been chosen. The fake clock only moves in Run, RunUntil and LetStartTuneEnd, which
 * advance it between frames.
 */
#include "GameHarness.h"

#include <gtest/gtest.h>

#include "Rules.h"
#include "TestCatalogue.h"
#include "UnitJoy.h"
#include "UserLevelFile.h"

// folders is declared before engine and form, so its paths already exist when form is built.
GameHarness::GameHarness() : engine(100000), form(engine, folders.Paths()) {
  InstallTestCatalogue(engine);
  engine.Attach(form);
  Frame();
  Press(engine::vk::Space);  // ends the credits
  Frame();                   // starts the title stage
  Press(engine::vk::Space);  // ends the title
  Frame();
  // Cleared so that tests count only the sounds started after the main menu shows.
  engine.ClearSoundLog();
}

void GameHarness::Run(std::uint32_t ms, std::uint32_t frameMs) {
  // Each frame runs before the clock moves: ms = 40 and frameMs = 16 run frames at 0, 16 and 32,
  // then 48 ms have passed.
  for (std::uint32_t t = 0; t < ms; t += frameMs) {
    Frame();
    engine.Advance(frameMs);
  }
}

void GameHarness::Press(int virtualKey) {
  engine.KeyDown(virtualKey);
  // Down and up come with no frame between them; the key handler sees the press.
  engine.KeyUp(virtualKey);
}

void GameHarness::SetOptions(int gameType, int level, int players, bool redComputer,
                             bool purpleComputer, bool blueComputer, int difficulty) {
  GameOptions& o = form.settings.options;
  o.gameType = static_cast<std::uint8_t>(gameType);
  o.playerCount = static_cast<std::uint8_t>(players);
  o.startLevel = static_cast<std::uint8_t>(level);
  // Entry 0 is left at 0. Red, purple and blue each get 1 when computer-controlled and 2
  // otherwise.
  o.playerType = {0, std::uint8_t(redComputer ? 1 : 2), std::uint8_t(purpleComputer ? 1 : 2),
                  std::uint8_t(blueComputer ? 1 : 2)};
  o.difficulty = static_cast<std::uint8_t>(difficulty);
}

void GameHarness::ChooseNewGame() {
  form.phase.MenuShown = true;
  form.phase.OptionsShown = false;
  // Cursor 1 is the New game entry; the pending select makes the next frame act on it.
  form.menu.MenuCursor = 1;
  form.menu.MenuSelectPending = true;
  Frame();
}

void GameHarness::StartFreeGame(int level, int players, bool redComputer, bool purpleComputer,
                                bool blueComputer, int difficulty) {
  SetOptions(1, level, players, redComputer, purpleComputer, blueComputer, difficulty);
  ChooseNewGame();
  EXPECT_TRUE(form.phase.GameInProgress) << "the free game did not start";
}

void GameHarness::StartChallenge(int difficulty) {
  form.settings.options.gameType = 3;
  form.settings.options.difficulty = static_cast<std::uint8_t>(difficulty);
  ChooseNewGame();
  EXPECT_TRUE(form.phase.GameInProgress) << "the challenge did not start";
}

void GameHarness::StartUserGame(const Board& board, int players, bool redComputer,
                                bool purpleComputer, bool blueComputer, int difficulty) {
  // A failed write fails the test and returns here.
  ASSERT_TRUE(WriteUserLevel(folders.UserLevelFile(), 1, board, "12/05/2025").ok());
  SetOptions(2, 1, players, redComputer, purpleComputer, blueComputer, difficulty);
  form.phase.MenuShown = true;
  form.phase.OptionsShown = true;  // the options screen loads the level and sees the file
  Frame();
  ChooseNewGame();
  EXPECT_TRUE(form.phase.GameInProgress) << "the user level did not start";
}

void GameHarness::StartPosition(const Board& board, int players, bool redComputer,
                                bool purpleComputer, bool blueComputer, int difficulty) {
  // A placeholder board with one red piece, so that the user level can start. The real board
  // replaces it only after the game is in progress.
  Board startable{};
  ForEachCell([&](int c, int r) { startable[c][r] = CellEmpty; });
  startable[1][1] = CellRed;
  StartUserGame(startable, players, redComputer, purpleComputer, blueComputer, difficulty);
  form.play.board = board;
  // The slot count is recomputed because the level counted the placeholder's slots.
  form.play.SlotCount = CountSlots(board);
}

void GameHarness::LetStartTuneEnd() {
  const std::uint32_t start = engine.Now();
  while (engine.Sound(6).IsPlaying() && engine.Now() - start < 10000) Run(16);
  Frame();
}

void GameHarness::PointAt(CellPos cell) {
  // The same offsets into the slot's hit box as the end-to-end pointer check, scaled by the
  // window's own spacing.
  engine.MouseMove(CellScreenX(cell.col, cell.row, form.settings.SIZEX) + 25,
                   CellScreenY(cell.col, cell.row, form.settings.SIZEY) + 20);
}

void GameHarness::ClickAt(CellPos cell) {
  PointAt(cell);
  // The release lands where the window last saw the pointer after the move.
  engine.MouseUp(form.pointerX, form.pointerY);
}

int GameHarness::SoundStarts(int n) const {
  int starts = 0;
  // Only log entries that started sound n are counted.
  for (const auto& e : engine.SoundLog()) starts += e.started && e.index == n;
  return starts;
}
