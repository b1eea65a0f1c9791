#include "GameHarness.h"

#include <cstdlib>

#include "Rules.h"
#include "TestCatalogue.h"
#include "UnitJoy.h"

ScopedConfigHome::ScopedConfigHome() {
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
  ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
}

ScopedConfigHome::~ScopedConfigHome() {
  if (old_) {
    ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

GameHarness::GameHarness() : engine(100000), form(engine) {
  InstallTestCatalogue(engine);
  form.settings = Settings{};
  form.play.InputHeld = true;  // as after start-up
  form.play.LevelResult = ResultNoLevelYet;
}

void GameHarness::Frame() {
  PlayState& p = form.play;
  p.CreatureCount = {};
  form.DrawBoardAndCount();
  form.RulesTick();
  form.EndOfLevelCheck();
}

void GameHarness::Run(std::uint32_t ms, std::uint32_t frameMs) {
  for (std::uint32_t t = 0; t < ms; t += frameMs) {
    Frame();
    engine.Advance(frameMs);
  }
}

void GameHarness::StartFreeGame(int level, int players, bool redComputer, bool purpleComputer,
                                bool blueComputer, int difficulty) {
  StartGame(1, level, players, redComputer, purpleComputer, blueComputer, difficulty);
}

void GameHarness::StartGame(int gameType, int level, int players, bool redComputer,
                            bool purpleComputer, bool blueComputer, int difficulty) {
  GameOptions& o = form.settings.options;
  o.gameType = static_cast<std::uint8_t>(gameType);
  o.playerCount = static_cast<std::uint8_t>(players);
  o.startLevel = static_cast<std::uint8_t>(level);
  o.playerType = {0, std::uint8_t(redComputer ? 1 : 2), std::uint8_t(purpleComputer ? 1 : 2),
                  std::uint8_t(blueComputer ? 1 : 2)};
  o.difficulty = static_cast<std::uint8_t>(difficulty);
  form.phase.DemoRunning = false;
  form.play.ChallengeLevel = 0;
  form.Redepart();
  form.phase.MenuShown = false;
  form.phase.GameInProgress = true;
}

void GameHarness::StartChallenge(int difficulty) {
  GameOptions& o = form.settings.options;
  o.gameType = 3;
  o.difficulty = static_cast<std::uint8_t>(difficulty);
  form.phase.DemoRunning = false;
  form.play.levelNumber = 1;
  form.play.ChallengeLevel = 1;
  form.GOchalenge();
  form.phase.MenuShown = false;
  form.phase.GameInProgress = true;
}

void GameHarness::StartUserGame(const Board& board, int players, bool redComputer,
                                bool purpleComputer, bool blueComputer, int difficulty) {
  form.play.UserLevelBoard = board;
  StartGame(2, 1, players, redComputer, purpleComputer, blueComputer, difficulty);
}

void GameHarness::LetStartTuneEnd() {
  const std::uint32_t start = engine.Now();
  while (engine.Sound(6).IsPlaying() && engine.Now() - start < 10000) Run(16);
  Frame();
}

void GameHarness::PointAt(CellPos cell) {
  form.OnMouseMove(CellScreenX(cell.col, cell.row, form.settings.SIZEX) + 25,
                   CellScreenY(cell.col, cell.row, form.settings.SIZEY) + 20, false);
}

void GameHarness::ClickAt(CellPos cell) {
  PointAt(cell);
  form.OnMouseUp(form.pointerX, form.pointerY, engine::MouseButton::Left);
}

int GameHarness::SoundStarts(int n) const {
  int starts = 0;
  for (const auto& e : engine.SoundLog()) starts += e.started && e.index == n;
  return starts;
}
