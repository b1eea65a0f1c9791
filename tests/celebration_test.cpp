// A decided level and a computer's pending move: the celebration never shows the move.
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "GameHarness.h"
#include "Rules.h"
#include "SettingsStore.h"

namespace {

constexpr int SoundMove = 2;

// A user level that holds only purple creatures, purple played by the computer and red by a
// human without creatures: after purple's first move the turn comes back to purple at once, and
// the level is decided in the frame in which the computer starts its delay.
TEST(Celebration, DecidedLevelCancelsThePendingComputerMove) {
  GameHarness h;
  h.StartUserGame(MakeBoard({{5, 5, CellPurple}}), 2, false, true, false);
  ASSERT_TRUE(h.RunUntil([&] { return h.form.TimerJoie.Enabled(); }, 10000))
      << "the level should be decided";
  const Board atDecision = h.play().board;
  h.engine.ClearSoundLog();
  h.Run(3000);  // within the 4000 ms celebration
  EXPECT_TRUE(h.form.TimerJoie.Enabled());
  EXPECT_FALSE(h.form.TimerOrdiAction.Enabled());
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  EXPECT_EQ(h.SoundStarts(SoundMove), 0);
  EXPECT_EQ(h.play().board, atDecision);
}

// A challenge level decided, then the game closed (as the window manager closes it) before the
// 4-second celebration ends: the result the celebration would have entered is in the file.
struct CloseCase {
  const char* name;
  int level;
  bool redWins;
  bool newGameFirst;  // New game during the celebration: no entry
  const char* bestLine;
};

class CloseDuringCelebration : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseDuringCelebration, KeepsTheResult) {
  const CloseCase& c = GetParam();
  GameHarness h;
  // Red, red and purple fill a row of three slots (or red, purple, purple); the empty slots far
  // away are out of everyone's reach, so the level is decided once the start tune has played.
  Board b = MakeBoard({}, CellNone);
  b[1][1] = c.redWins ? CellRed : CellPurple;
  b[2][1] = c.redWins ? CellRed : CellPurple;
  b[3][1] = c.redWins ? CellPurple : CellRed;
  b[7][7] = b[8][7] = b[7][8] = CellEmpty;
  h.StartPosition(b, 3, false, true, true);
  h.play().ChallengeLevel = static_cast<std::uint8_t>(c.level);
  h.LetStartTuneEnd();
  ASSERT_TRUE(h.RunUntil([&] { return h.play().LevelResult != 0; }, 1100));
  ASSERT_TRUE(h.form.TimerJoie.Enabled());
  if (c.newGameFirst) h.StartFreeGame(3, 3, false, false, false);
  h.form.OnCloseRequest();
  // The celebration would last 3 s more.
  ASSERT_TRUE(h.RunUntil([&] { return h.engine.CloseRequested(); }, 1000));
  EXPECT_EQ(ReadSettings(h.folders.SettingsFile()).highScoreTable[0], c.bestLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseDuringCelebration,
    testing::Values(CloseCase{"lost_on_7", 7, false, false, "LEVEL 07         PLAYER1"},
                    CloseCase{"won_50", 50, true, false, "LEVEL 50         PLAYER1"},
                    CloseCase{"lost_50", 50, false, false, "LEVEL 50         PLAYER1"},
                    CloseCase{"won_7_goes_on", 7, true, false, "LEVEL 06         KRAKLIN"},
                    CloseCase{"new_game_cancels", 7, false, true, "LEVEL 06         KRAKLIN"}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
