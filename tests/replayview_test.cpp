// A game record replayed on the full screen: the keys step through it, the moves are shown as the
// game shows them, and nothing of it is kept or decided.
#include <gtest/gtest.h>

#include <filesystem>

#include "BoardFixtures.h"
#include "Catalogue.h"
#include "GameHarness.h"
#include "GameRecord.h"
#include "Rules.h"

namespace {

// A user level on row 5 only: R E P E R P, red a human, purple a computer. Red clones to (4, 5)
// and takes (3, 5): R E R R R P; purple at (6, 5) has no move and passes; red fills (2, 5).
GameRecord RowGame() {
  GameRecord r;
  r.date = "2026-12-17 14:02";
  r.gameType = RecordGameType::UserLevel;
  r.level = 1;
  r.players = 2;
  r.strength = DifficultyExpert;
  r.seats[1] = {false, "ANNA"};
  r.seats[2] = {true, "PLAYER2"};
  r.start = TrapRowBoard();
  r.moves = {{RecordMove::Kind::Clone, {}, Cell(4, 5)},
             {RecordMove::Kind::Pass, {}, {}},
             {RecordMove::Kind::Clone, {}, Cell(2, 5)}};
  r.result = ResultRedWins;
  return r;
}

Board Row(const char* cells) {
  Board b = MakeBoard({}, CellNone);
  for (int i = 0; cells[i] != 0; ++i) {
    const char c = cells[i];
    b[i + 1][5] = c == 'R' ? CellRed : c == 'P' ? CellPurple : CellEmpty;
  }
  return b;
}

class ReplayView : public testing::Test {
 protected:
  ReplayView() { EXPECT_TRUE(h.form.StartReplay(RowGame(), false)); }
  void Press(int key) {
    h.Press(key);
    h.Run(2000);  // the capture delay runs out
  }
  Board Shown() {
    Board b = h.play().board;
    effaceselection(b);
    return b;
  }
  GameHarness h;
};

TEST_F(ReplayView, StartsOnTheRecordsFirstPositionWithTheMenuHidden) {
  h.Frame();
  EXPECT_TRUE(h.form.phase.GameInProgress);
  EXPECT_FALSE(h.form.phase.MenuShown);
  EXPECT_EQ(Shown(), TrapRowBoard());
  EXPECT_EQ(h.play().turn, 1);
  EXPECT_EQ(h.form.PlayerNameShown(1), "ANNA");
}

TEST_F(ReplayView, TheKeysStepThroughTheGame) {
  h.engine.ClearSoundLog();
  Press(engine::vk::Right);
  EXPECT_EQ(Shown(), Row("RERRRP"));
  EXPECT_EQ(h.SoundStarts(sound::Move), 1);
  EXPECT_GE(h.CaptureSoundStarts(), 1) << "the captured creature changes colour to its sound";
  EXPECT_EQ(h.play().turn, 2);
  Press(engine::vk::Right);  // purple passes
  EXPECT_EQ(Shown(), Row("RERRRP"));
  EXPECT_EQ(h.SoundStarts(sound::Pass), 1);
  EXPECT_EQ(h.play().turn, 1);
  Press(engine::vk::Right);
  EXPECT_EQ(Shown(), Row("RRRRRP"));
  Press(engine::vk::Right);  // the end: nothing more
  EXPECT_EQ(Shown(), Row("RRRRRP"));
  Press(engine::vk::Left);
  EXPECT_EQ(Shown(), Row("RERRRP"));
  EXPECT_EQ(h.play().turn, 1);
  Press(engine::vk::Home);
  EXPECT_EQ(Shown(), TrapRowBoard());
  Press(engine::vk::End);
  EXPECT_EQ(Shown(), Row("RRRRRP"));
  EXPECT_EQ(h.play().LevelResult, ResultUndecided) << "a replay decides nothing";
}

TEST_F(ReplayView, SpacePlaysAtAMoveASecondAndPauses) {
  h.Press(engine::vk::Space);
  h.Run(500);
  EXPECT_EQ(Shown(), Row("RERRRP")) << "the first move at once";
  h.Run(1000);
  EXPECT_EQ(h.play().turn, 1) << "purple's pass a second later";
  h.Press(engine::vk::Space);  // pause
  h.Run(3000);
  EXPECT_EQ(Shown(), Row("RERRRP"));
  h.Press(engine::vk::Space);
  h.Run(3000);
  EXPECT_EQ(Shown(), Row("RRRRRP"));
}

TEST_F(ReplayView, EscLeavesToTheMenuAndNothingIsKept) {
  Press(engine::vk::Right);
  h.Press(engine::vk::Escape);
  h.Frame();
  EXPECT_FALSE(h.form.replay.active);
  EXPECT_TRUE(h.form.phase.MenuShown);
  EXPECT_FALSE(h.form.phase.GameInProgress);
  h.form.fileWriter.Flush();
  EXPECT_FALSE(std::filesystem::exists(h.form.KeptGamePath()));
  EXPECT_FALSE(std::filesystem::exists(h.form.RecordsFolder()));
}

TEST(ReplayViewRefused, ARecordThatBreaksTheRulesIsNotShown) {
  GameHarness h;
  GameRecord r = RowGame();
  r.moves[1] = {RecordMove::Kind::Clone, {}, Cell(1, 5)};  // purple cannot reach (1, 5)
  EXPECT_FALSE(h.form.StartReplay(r, false));
  EXPECT_FALSE(h.form.replay.active);
  EXPECT_TRUE(h.form.phase.MenuShown);
}

}  // namespace
