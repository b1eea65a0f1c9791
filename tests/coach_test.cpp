// Hint (H) and undo (Backspace, Ctrl+Z) for human players of a free or user-level game.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "BackgroundSearch.h"
#include "BoardFixtures.h"
#include "Catalogue.h"
#include "GameHarness.h"
#include "Rules.h"
#include "Search.h"
#include "TestCatalogue.h"
#include "UndoHistory.h"
#include "UnitJoy.h"

namespace {

constexpr int KeyH = 72, KeyZ = 90;

// --- the history alone ---

TurnStart Start(int marker, int turn) {
  TurnStart s;
  s.board[1][1] = static_cast<std::uint8_t>(marker);
  s.turn = static_cast<std::uint8_t>(turn);
  return s;
}

TEST(UndoHistory, StepsBackTurnStartByTurnStart) {
  UndoHistory h;
  EXPECT_FALSE(h.StepBack(Start(1, 1))) << "nothing recorded";
  h.Record(Start(1, 1));
  h.Record(Start(1, 1));  // the same start again: kept once
  h.Record(Start(2, 1));
  EXPECT_EQ(h.Size(), 2u);
  // Mid-turn (the board has moved on): back to the start of the turn in progress.
  EXPECT_EQ(h.StepBack(Start(3, 2)), Start(2, 1));
  EXPECT_EQ(h.Size(), 2u);
  // At that start: the one before, which becomes the latest.
  EXPECT_EQ(h.StepBack(Start(2, 1)), Start(1, 1));
  EXPECT_EQ(h.Size(), 1u);
  // At the level's first turn start there is nowhere further.
  EXPECT_FALSE(h.StepBack(Start(1, 1)));
  EXPECT_EQ(h.Size(), 1u);
}

// --- in the game window ---

// An open board: red at (2, 2) next to purple at (4, 2) two columns on; purple far away too.
Board Open() {
  return MakeBoard({{2, 2, CellRed}, {4, 2, CellPurple}, {8, 8, CellPurple}, {9, 9, CellRed}});
}

struct Snapshot {
  Board board;  // marks removed
  std::uint8_t turn;
  bool capture, computer;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(GameHarness& h) {
  Snapshot s{h.play().board, h.play().turn, h.form.TimerCapture.Enabled(),
             h.form.TimerOrdiAction.Enabled()};
  effaceselection(s.board);
  return s;
}

bool RedToMove(GameHarness& h) {
  return h.play().turn == 1 && !h.form.TimerCapture.Enabled() && !h.form.TimerOrdiAction.Enabled();
}

// Red (human) clicks a creature and a target, then the computers play until red's turn is back.
void RedMovesAndTurnComesBack(GameHarness& h, CellPos from, CellPos to) {
  h.ClickAt(from);
  h.Run(32);
  h.ClickAt(to);
  h.Run(32);
  ASSERT_TRUE(h.RunUntil([&] { return RedToMove(h); }, 10000));
  h.Frame();
}

class Coach : public testing::Test {
 protected:
  // A free-game position: red human, purple an EXPERT computer.
  void StartAt(const Board& b) {
    h.StartPosition(b, 2, false, true, false, DifficultyExpert);
    h.Run(32);
    ASSERT_TRUE(RedToMove(h));
  }
  GameHarness h;
};

TEST_F(Coach, UndoRestoresTheTurnStartAfterAMoveACaptureAndAPass) {
  StartAt(TrapRowBoard());
  const Snapshot start = Take(h);
  // Red takes (3, 5); purple cannot move and passes; red's turn again.
  RedMovesAndTurnComesBack(h, Cell(5, 5), Cell(4, 5));
  ASSERT_EQ(At(h.play().board, Cell(3, 5)), CellRed);
  h.Press(engine::vk::Back);
  EXPECT_EQ(Take(h), start);
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  EXPECT_TRUE(h.play().MoveSource.IsNone());
  h.Frame();
  EXPECT_EQ(h.play().CreatureCount[1], 2);
  EXPECT_EQ(h.play().CreatureCount[2], 2);
  // Nothing before the level's start.
  h.Press(engine::vk::Back);
  EXPECT_EQ(Take(h), start);
}

TEST_F(Coach, UndoStepsBackOverComputerMovesTurnByTurn) {
  StartAt(Open());
  const Snapshot start = Take(h);
  RedMovesAndTurnComesBack(h, Cell(2, 2), Cell(3, 2));  // takes (4, 2); purple answers
  const Snapshot second = Take(h);
  ASSERT_NE(second, start);
  // Any clone of red's, wherever purple has answered.
  CellPos from, to;
  ForEachReach(h.play().board, CellRed, [&](CellPos s, CellPos t, Offset o) {
    if (from.IsNone() && !IsJumpOffset(o) && At(h.play().board, t) == CellEmpty) {
      from = s;
      to = t;
    }
  });
  RedMovesAndTurnComesBack(h, from, to);
  ASSERT_NE(Take(h), second);

  h.Press(engine::vk::Back);
  EXPECT_EQ(Take(h), second);
  h.Run(200);  // nothing moves on by itself: red is to move
  EXPECT_EQ(Take(h), second);
  // Ctrl+Z does the same.
  h.engine.KeyDown(engine::vk::Control);
  h.Press(KeyZ);
  h.engine.KeyUp(engine::vk::Control);
  EXPECT_EQ(Take(h), start);
  // Z alone does nothing.
  RedMovesAndTurnComesBack(h, Cell(2, 2), Cell(3, 2));
  const Snapshot again = Take(h);
  h.Press(KeyZ);
  EXPECT_EQ(Take(h), again);
}

TEST_F(Coach, UndoDuringAComputersDelayGoesBackToRedsTurn) {
  StartAt(Open());
  const Snapshot start = Take(h);
  h.ClickAt(Cell(2, 2));
  h.Run(32);
  h.ClickAt(Cell(3, 2));
  ASSERT_TRUE(h.RunUntil([&] { return h.form.TimerOrdiAction.Enabled(); }, 5000));
  h.Press(engine::vk::Back);
  EXPECT_EQ(Take(h), start);
  h.Run(3000);
  EXPECT_EQ(Take(h), start) << "the dropped computer move never lands";
}

// Waits (in real time) for the hint's worker thread, running frames.
bool WaitForHint(GameHarness& h) {
  for (int i = 0; i < 3000 && h.form.coach.hintTarget.IsNone(); ++i) {
    h.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !h.form.coach.hintTarget.IsNone();
}

TEST_F(Coach, HintSelectsMastersMoveAndChangesNothingElse) {
  StartAt(TrapRowBoard());
  const Snapshot before = Take(h);
  h.Press(KeyH);
  ASSERT_TRUE(WaitForHint(h));
  // MASTER's move here is the clone 5 -> 4 (worked out in search_test).
  EXPECT_EQ(h.play().SelectedCell, Cell(5, 5));
  EXPECT_EQ(h.play().MoveSource, Cell(5, 5));
  EXPECT_EQ(h.form.coach.hintTarget, Cell(4, 5));
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellCloneTarget) << "marked as by a click";
  EXPECT_EQ(Take(h), before);
  h.Run(1000);
  EXPECT_EQ(Take(h), before) << "the hint makes no move";
  // H again hides it.
  h.Press(KeyH);
  EXPECT_TRUE(h.form.coach.hintTarget.IsNone());
  // Following the hint: the target is a clone mark, and the hint ends with the move.
  h.Press(KeyH);
  ASSERT_TRUE(WaitForHint(h));
  h.ClickAt(Cell(4, 5));
  h.Run(32);
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellRed);
  EXPECT_TRUE(h.form.coach.hintTarget.IsNone());
}

TEST_F(Coach, TheHintTargetBlinks) {
  StartAt(TrapRowBoard());
  h.Press(KeyH);
  ASSERT_TRUE(WaitForHint(h));
  // Over two blink periods the target is drawn as a highlighted slot in one phase only (the test
  // catalogue's images are each one plain colour).
  const CellPos t = h.form.coach.hintTarget;
  const int x = CellScreenX(t.col, t.row, h.form.settings.SIZEX) + 27;
  const int y = CellScreenY(t.col, t.row, h.form.settings.SIZEY) + 30;
  int highlighted = 0, plain = 0;
  for (int i = 0; i < 40; ++i) {
    h.Run(16);
    (h.engine.BackSurface().At(x, y) == TestImageColour(image::HoveredSlot) ? highlighted
                                                                            : plain)++;
  }
  EXPECT_GT(highlighted, 5);
  EXPECT_GT(plain, 5);
}

TEST(CoachOff, NeitherKeyWorksInAChallenge) {
  GameHarness h;
  h.StartChallenge(DifficultyExpert);
  ASSERT_TRUE(h.RunUntil([&] { return RedToMove(h); }, 5000));
  h.Frame();
  const Snapshot before = Take(h);
  h.Press(KeyH);
  h.Press(engine::vk::Back);
  h.Run(500);
  EXPECT_EQ(Take(h), before);
  EXPECT_FALSE(h.form.coach.hintSearch.StartedNotTaken());
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  EXPECT_EQ(h.form.coach.undo.Size(), 0u);
}

TEST(CoachOff, NeitherKeyWorksInTheDemo) {
  GameHarness h;
  ASSERT_TRUE(h.RunUntil([&] { return h.form.phase.DemoRunning; }, 10000));
  h.Press(engine::vk::Escape);  // the menu closes over the demo
  h.Run(3000);
  const Snapshot before = Take(h);
  const CellPos selected = h.play().SelectedCell;
  h.Press(KeyH);
  h.Press(engine::vk::Back);
  EXPECT_EQ(Take(h), before);
  EXPECT_EQ(h.play().SelectedCell, selected);
  EXPECT_FALSE(h.form.coach.hintSearch.StartedNotTaken());
  EXPECT_EQ(h.form.coach.undo.Size(), 0u);
}

TEST_F(Coach, NeitherKeyActsDuringTheCelebration) {
  // Red at (2, 2), purple's only creature at (4, 2): red's clone to (3, 2) takes it and wins.
  StartAt(MakeBoard({{2, 2, CellRed}, {4, 2, CellPurple}}));
  h.ClickAt(Cell(2, 2));
  h.Run(32);
  h.ClickAt(Cell(3, 2));
  ASSERT_TRUE(h.RunUntil([&] { return h.form.TimerJoie.Enabled(); }, 5000));
  const Board won = MakeBoard({{2, 2, CellRed}, {3, 2, CellRed}, {4, 2, CellRed}});
  ASSERT_EQ(Take(h).board, won);

  // The level is decided: Backspace, Ctrl+Z and H leave the winning board as it is.
  h.Press(engine::vk::Back);
  h.Frame();
  EXPECT_EQ(Take(h).board, won) << "Backspace took back the winning move";
  h.engine.KeyDown(engine::vk::Control);
  h.Press(KeyZ);
  h.engine.KeyUp(engine::vk::Control);
  h.Frame();
  EXPECT_EQ(Take(h).board, won) << "Ctrl+Z took back the winning move";
  h.Press(KeyH);
  EXPECT_FALSE(h.form.coach.hintSearch.StartedNotTaken());
  // The celebration ends as it would have, and the game is over.
  ASSERT_TRUE(h.RunUntil([&] { return !h.form.TimerJoie.Enabled(); }, 5000));
  h.Frame();
  EXPECT_EQ(Take(h).board, won);
  EXPECT_TRUE(h.form.phase.GameOverShown);
}

// A hint search the test holds until it lets it go; a cancelled one ends at once. It always
// suggests red's clone (5, 5) -> (4, 5) on the trap row.
struct HeldHint {
  std::atomic<bool> letGo{false};
  std::atomic<int> started{0}, ended{0};
};

BackgroundSearch::SearchFunction HeldHintSearch(std::shared_ptr<HeldHint> held) {
  return [held](const Board&, std::uint8_t, std::uint8_t, const std::atomic<bool>& stop) {
    ++held->started;
    while (!held->letGo.load() && !stop.load()) std::this_thread::yield();
    ++held->ended;
    return ComputerMove{MoveClone, Cell(5, 5), Cell(4, 5)};
  };
}

TEST_F(Coach, ASecondHBeforeTheHintIsFoundDropsIt) {
  StartAt(TrapRowBoard());
  auto held = std::make_shared<HeldHint>();
  h.form.coach.hintSearch.SetSearch(HeldHintSearch(held));
  const Snapshot before = Take(h);

  h.Press(KeyH);
  h.Run(100);
  ASSERT_TRUE(h.form.coach.hintTarget.IsNone()) << "the search is held: no hint yet";
  ASSERT_TRUE(h.form.coach.hintSearch.StartedNotTaken());
  h.Press(KeyH);  // changed the player's mind before the hint came
  held->letGo = true;
  // Waits (in real time) until every search started has ended and none is left to take.
  for (int i = 0; i < 1000000; ++i) {
    const bool settled =
        held->ended.load() == held->started.load() &&
        (!h.form.coach.hintSearch.StartedNotTaken() || h.form.coach.hintSearch.Ready());
    if (settled) break;
    std::this_thread::yield();
  }
  h.Run(200);
  EXPECT_TRUE(h.form.coach.hintTarget.IsNone()) << "a hint came after the second H";
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  EXPECT_TRUE(h.play().MoveSource.IsNone());
  EXPECT_EQ(Take(h), before);

  // A third H asks again, and this hint comes.
  h.Press(KeyH);
  ASSERT_TRUE(WaitForHint(h));
  EXPECT_EQ(h.form.coach.hintTarget, Cell(4, 5));
  EXPECT_EQ(h.play().SelectedCell, Cell(5, 5));
}

}  // namespace
