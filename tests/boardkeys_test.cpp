// Playing the board from the keyboard on the game window: arrows move the board cursor, Enter and
// Space click where it is, the pointer picture follows it, and keys act only on a human's turn.
#include <gtest/gtest.h>

#include <functional>

#include "BoardFixtures.h"
#include "GameHarness.h"
#include "Rules.h"

namespace {

using engine::vk::Down;
using engine::vk::Left;
using engine::vk::Return;
using engine::vk::Right;
using engine::vk::Space;
using engine::vk::Up;

constexpr int SoundSelect = 9;
constexpr int SoundMove = 2;

// Holes everywhere but these slots. Red's first creature in board order is (3, 3); (4, 3) is a
// hole, so Right from (3, 3) goes to (5, 3), two steps away: a jump that captures the purple
// creatures at (5, 4) and (6, 2). Purple keeps (8, 8), which can reach (8, 7) and (9, 8), and
// (9, 1), which cannot move. Blue is not in the game.
Board JumpBoard() {
  return MakeBoard({{3, 3, CellRed},
                    {5, 3, CellEmpty},
                    {5, 4, CellPurple},
                    {6, 2, CellPurple},
                    {8, 8, CellPurple},
                    {8, 7, CellEmpty},
                    {9, 1, CellPurple},
                    {5, 2, CellEmpty},
                    {9, 8, CellEmpty},
                    {3, 9, CellRed}},
                   CellNone);
}

// Two humans on JumpBoard, the start tune over.
void StartTwoHumans(GameHarness& h) {
  h.StartUserGame(JumpBoard(), 2, false, false, false);
  h.Frame();
  h.engine.ClearSoundLog();
}

TEST(BoardKeys, EnterMakesTheMoveAClickMakes) {
  GameHarness mouse;
  StartTwoHumans(mouse);
  mouse.ClickAt(Cell(3, 3));
  mouse.Frame();
  mouse.ClickAt(Cell(5, 3));
  mouse.Frame();
  mouse.Run(2000);

  GameHarness keys;
  StartTwoHumans(keys);
  keys.Press(Down);  // the first key shows the cursor on red's first creature
  EXPECT_EQ(keys.play().HoveredCell, Cell(3, 3));
  keys.Press(Return);
  keys.Frame();
  EXPECT_EQ(keys.play().MoveSource, Cell(3, 3));
  EXPECT_EQ(keys.play().board[5][3], CellJumpTarget);
  keys.Press(Right);
  EXPECT_EQ(keys.play().HoveredCell, Cell(5, 3));
  keys.Press(Space);
  keys.Frame();
  keys.Run(2000);

  // By hand: the jump empties (3, 3) and turns both neighbours red, one per half second.
  const Board expected = MakeBoard({{3, 3, CellEmpty},
                                    {5, 3, CellRed},
                                    {5, 4, CellRed},
                                    {6, 2, CellRed},
                                    {8, 8, CellPurple},
                                    {8, 7, CellEmpty},
                                    {9, 1, CellPurple},
                                    {5, 2, CellEmpty},
                                    {9, 8, CellEmpty},
                                    {3, 9, CellRed}},
                                   CellNone);
  EXPECT_EQ(mouse.play().board, expected) << "the mouse's game went otherwise";
  EXPECT_EQ(keys.play().board, expected);
  EXPECT_EQ(keys.play().turn, 2);
  EXPECT_EQ(keys.SoundStarts(SoundSelect), mouse.SoundStarts(SoundSelect));
  EXPECT_EQ(keys.SoundStarts(SoundMove), 1);
  EXPECT_EQ(keys.CaptureSoundStarts(), 2);
}

TEST(BoardKeys, AnArrowInTheFrameOfEnterDoesNotMoveTheClick) {
  GameHarness h;
  StartTwoHumans(h);
  h.Press(Down);  // shows the cursor on (3, 3)
  h.Press(Return);
  h.Press(Right);  // before the tick has taken the click: dropped
  EXPECT_EQ(h.play().HoveredCell, Cell(3, 3));
  h.Frame();
  EXPECT_EQ(h.play().SelectedCell, Cell(3, 3));
  h.Press(Right);  // the click is taken: the cursor moves again
  EXPECT_EQ(h.play().HoveredCell, Cell(5, 3));
}

TEST(BoardKeys, ThePointerPictureFollowsTheCursor) {
  GameHarness h;
  StartTwoHumans(h);
  h.Press(Left);
  // Cell (3, 3) with the default spacing is drawn at (3 * 47 + 30 - 50, 3 * 27 + 15) = (121, 96);
  // the pointer goes to the middle of its hit box, 25 right and 20 down.
  EXPECT_EQ(h.form.pointerX, 146);
  EXPECT_EQ(h.form.pointerY, 116);
  EXPECT_EQ(h.play().HoverGrid[3][3], 1);
  // Down goes straight down the screen: (3, 9), six rows down and 60 pixels right
  // (4 * 60^2 + 162^2 = 40644), beats (5, 4), one row down and 104 pixels right
  // (4 * 104^2 + 37^2 = 44633).
  h.Press(Down);
  EXPECT_EQ(h.play().HoveredCell, Cell(3, 9));
  EXPECT_EQ(h.play().HoverGrid[3][3], 0);
  EXPECT_EQ(h.play().HoverGrid[5][4], 0);
  EXPECT_EQ(h.play().HoverGrid[3][9], 1);
  // (3, 9) is drawn at (3 * 47 + 90 - 50, 9 * 27 + 15) = (181, 258).
  EXPECT_EQ(h.form.pointerX, 206);
  EXPECT_EQ(h.form.pointerY, 278);
}

TEST(BoardKeys, ThePointerPictureStaysOnTheScreenWithASpacingFromAnEditedFile) {
  GameHarness h;
  StartTwoHumans(h);
  h.form.settings.SIZEX = 100000;  // (3, 3) is drawn at x = 3 * 100040 + 30 - 50 = 300100
  h.Press(Left);
  EXPECT_EQ(h.play().HoveredCell, Cell(3, 3));
  EXPECT_EQ(h.form.pointerX, 639);
  EXPECT_EQ(h.form.pointerY, 116);
}

TEST(BoardKeys, EachTurnStartsOnTheFirstCreatureAndTheMouseTakesOver) {
  GameHarness h;
  StartTwoHumans(h);
  // Red jumps from (3, 3) to (5, 3) with keys.
  h.Press(Down);
  h.Press(Return);
  h.Frame();
  h.Press(Right);
  h.Press(Return);
  h.Frame();
  h.Run(2000);
  ASSERT_EQ(h.play().turn, 2);
  // Keys drive, so purple's turn starts on its first creature in board order: column 8 comes
  // before column 9, so (8, 8) before (9, 1).
  EXPECT_EQ(h.play().HoveredCell, Cell(8, 8));
  EXPECT_EQ(h.play().HoverGrid[8][8], 1);
  h.Press(Return);
  h.Frame();
  h.Press(Up);
  ASSERT_EQ(h.play().HoveredCell, Cell(8, 7));
  h.Press(Return);  // purple clones to (8, 7)
  h.Frame();
  h.Run(1000);
  ASSERT_EQ(h.play().turn, 1);
  // Red's creatures now are (3, 9), (5, 3), (5, 4) and (6, 2): (3, 9) is first.
  EXPECT_EQ(h.play().HoveredCell, Cell(3, 9));

  // The mouse takes over, and keys go on from where it points: Down from (6, 2) finds (6, 3) a
  // hole; (5, 4), two rows down and 27 pixels left (4 * 27^2 + 49^2 = 5317), is straighter than
  // (5, 3), one row down and 37 pixels left (4 * 37^2 + 22^2 = 5960).
  h.PointAt(Cell(6, 2));
  h.Press(Down);
  EXPECT_EQ(h.play().HoveredCell, Cell(5, 4));

  // Red plays this turn with the mouse: a clone from (5, 3) to (5, 2).
  h.ClickAt(Cell(5, 3));
  h.Frame();
  h.ClickAt(Cell(5, 2));
  h.Frame();
  h.Run(1000);
  ASSERT_EQ(h.play().turn, 2);
  EXPECT_EQ(h.play().HoveredCell, Cell(5, 2)) << "the mouse drove last: the cursor stays";
  h.Press(Right);  // the first key of the turn shows the cursor on purple's first creature
  EXPECT_EQ(h.play().HoveredCell, Cell(8, 7));
}

TEST(BoardKeys, KeysGoOnFromWhereTheMouseLeftTheCursor) {
  GameHarness h;
  StartTwoHumans(h);
  h.PointAt(Cell(5, 3));
  h.Press(Up);  // (5, 2), straight up; not a first key that shows red's first creature
  EXPECT_EQ(h.play().HoveredCell, Cell(5, 2));
}

TEST(BoardKeys, EveryLevelStartsTheCursorOnTheFirstCreature) {
  GameHarness h;
  StartTwoHumans(h);
  h.Press(Down);
  h.Press(Down);
  ASSERT_EQ(h.play().HoveredCell, Cell(3, 9));
  StartTwoHumans(h);  // the same level again, through the menu: keys still drive
  EXPECT_EQ(h.play().HoveredCell, Cell(3, 3));
  EXPECT_EQ(h.form.pointerX, 146);
}

// Keys change nothing of the board, the cursor or the pointer when no human may play.
TEST(BoardKeys, KeysDoNothingWhenNoHumanMayPlay) {
  struct Case {
    const char* name;
    std::function<void(GameHarness&)> arrange;
  };
  const Case cases[] = {
      {"a computer's turn before its delay starts",
       // New game starts the level in the menu pass, after this frame's game tick: no timer runs
       // yet, only the player type tells.
       [](GameHarness& h) { h.StartUserGame(JumpBoard(), 2, true, false, false); }},
      {"a computer's move delay",
       [](GameHarness& h) {
         h.StartUserGame(JumpBoard(), 2, true, false, false);
         h.Frame();
         ASSERT_TRUE(h.form.TimerOrdiAction.Enabled());
       }},
      {"the capture delay after a move",
       [](GameHarness& h) {
         StartTwoHumans(h);
         h.ClickAt(Cell(3, 3));
         h.Frame();
         h.ClickAt(Cell(5, 3));
         h.Frame();
         ASSERT_EQ(h.play().turn, 2);  // purple, a human, waits for the captures
       }},
      {"a challenge's celebration",
       [](GameHarness& h) {
         h.StartChallenge();
         h.LetStartTuneEnd();
         h.play().board = MakeBoard({{1, 1, CellRed}, {2, 1, CellEmpty}}, CellNone);
         h.Frame();
         ASSERT_TRUE(h.form.TimerJoie.Enabled());
       }},
      {"the demo with the menu closed",
       [](GameHarness& h) {
         // The demo's level has just started: no computer is thinking yet.
         h.engine.Advance(5000);
         ASSERT_TRUE(h.form.phase.DemoRunning);
         ASSERT_FALSE(h.form.TimerOrdiAction.Enabled());
         h.Press(engine::vk::Escape);
         ASSERT_FALSE(h.form.phase.MenuShown);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    c.arrange(h);
    const PlayState before = h.play();
    const std::int32_t x = h.form.pointerX;
    const std::int32_t y = h.form.pointerY;
    for (const int key : {Down, Right, Up, Left, Return, Space}) h.Press(key);
    EXPECT_EQ(h.play().HoveredCell, before.HoveredCell);
    EXPECT_EQ(h.play().HoverGrid, before.HoverGrid);
    EXPECT_EQ(h.play().board, before.board);
    EXPECT_EQ(h.play().SelectedCell, before.SelectedCell);
    EXPECT_EQ(h.play().ClickPending, before.ClickPending);
    EXPECT_EQ(h.form.pointerX, x);
    EXPECT_EQ(h.form.pointerY, y);
  }
}

}  // namespace
