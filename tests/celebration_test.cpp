// A decided level and a computer's pending move: the celebration never shows the move.
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "GameHarness.h"
#include "Rules.h"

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

}  // namespace
