// A gamepad on the game window: in the menus its D-pad, A and B act as the arrow keys, Enter and
// Esc (with their sounds, unlike the plain joystick); in a game the D-pad moves the board cursor,
// A clicks, B lets go of the selection and Start opens and closes the menu as Esc does.
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "GameHarness.h"
#include "Rules.h"

namespace {

using engine::PadButton;

constexpr int SoundChoose = 4;
constexpr int SoundStep = 5;

int Marks(const Board& b) {
  int n = 0;
  ForEachCell([&](int c, int r) { n += b[c][r] == CellCloneTarget || b[c][r] == CellJumpTarget; });
  return n;
}

TEST(PadKeys, TheMainMenuTakesTheDpadAndAAsTheArrowsAndEnter) {
  GameHarness h;
  ASSERT_EQ(h.form.menu.MenuCursor, 1);
  h.engine.Pad(PadButton::Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 2);
  EXPECT_EQ(h.SoundStarts(SoundStep), 1);
  // The pad's key is down only while its button is handled: another key then is not a Down.
  h.Press('S');
  EXPECT_EQ(h.form.menu.MenuCursor, 2);
  h.engine.Pad(PadButton::Up);
  h.engine.Pad(PadButton::Up);
  EXPECT_EQ(h.form.menu.MenuCursor, 0);  // wrapped to Quit by the next menu pass
  h.engine.Pad(PadButton::Down);
  h.engine.Pad(PadButton::Down);  // Options
  h.engine.Pad(PadButton::A);
  EXPECT_TRUE(h.form.menu.MenuSelectPending);
  EXPECT_EQ(h.SoundStarts(SoundChoose), 1);
  h.Frame();
  EXPECT_TRUE(h.form.phase.OptionsShown);
}

TEST(PadKeys, TheOptionsScreenTakesTheDpadAsTheArrowsAndBAsEsc) {
  GameHarness h;
  h.form.phase.OptionsShown = true;
  h.form.menu.MenuCursor = 2;  // the start level
  h.form.settings.options.gameType = 1;
  h.form.settings.options.startLevel = 50;
  h.engine.Pad(PadButton::Right);
  EXPECT_EQ(h.form.settings.options.startLevel, 1);
  h.engine.Pad(PadButton::Left);
  h.engine.Pad(PadButton::Left);
  EXPECT_EQ(h.form.settings.options.startLevel, 49);
  h.engine.Pad(PadButton::Up);
  EXPECT_EQ(h.form.menu.MenuCursor, 1);
  h.engine.Pad(PadButton::B);
  EXPECT_FALSE(h.form.phase.OptionsShown);
  EXPECT_TRUE(h.form.phase.MenuShown);
}

TEST(PadKeys, InAGameTheDpadMovesAClicksBLetsGoAndStartTogglesTheMenu) {
  GameHarness h;
  // Red at (3, 3) with (4, 3) and (3, 4) next to it; purple far away. Holes elsewhere.
  h.StartUserGame(MakeBoard({{3, 3, CellRed},
                             {4, 3, CellEmpty},
                             {3, 4, CellEmpty},
                             {5, 3, CellEmpty},
                             {8, 8, CellPurple},
                             {8, 7, CellEmpty}},
                            CellNone),
                  2, false, false, false);
  h.Frame();
  h.engine.Pad(PadButton::Right);  // shows the cursor on red's first creature
  ASSERT_EQ(h.play().HoveredCell, Cell(3, 3));
  h.engine.Pad(PadButton::A);
  h.Frame();
  EXPECT_EQ(h.play().SelectedCell, Cell(3, 3));
  EXPECT_EQ(Marks(h.play().board), 3);
  h.engine.Pad(PadButton::Right);
  EXPECT_EQ(h.play().HoveredCell, Cell(4, 3));

  h.engine.Pad(PadButton::B);
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  EXPECT_TRUE(h.play().MoveSource.IsNone());
  EXPECT_EQ(Marks(h.play().board), 0);
  EXPECT_FALSE(h.form.phase.MenuShown) << "B on the board is not Esc";
  h.engine.Pad(PadButton::A);  // an unmarked empty slot now: the click does nothing
  h.Frame();
  EXPECT_EQ(h.play().board[4][3], CellEmpty);
  EXPECT_EQ(h.play().turn, 1);

  h.engine.Pad(PadButton::Start);
  EXPECT_TRUE(h.form.phase.MenuShown);
  h.engine.Pad(PadButton::Start);
  EXPECT_FALSE(h.form.phase.MenuShown) << "the level goes on";
}

TEST(PadKeys, AnyButtonSkipsAPresentationStageAsAnyKeyDoes) {
  for (const PadButton b : {PadButton::Up, PadButton::A, PadButton::B, PadButton::Start}) {
    GameHarness h;
    h.form.TimerPresent.SetEnabled(true);
    h.engine.Pad(b);
    EXPECT_FALSE(h.form.TimerPresent.Enabled()) << int(b);
    EXPECT_TRUE(h.form.phase.MenuShown) << "nothing else happens";
    EXPECT_EQ(h.form.menu.MenuCursor, 1);
  }
}

TEST(PadKeys, BWithTheMenuOpenOverAGameGoesBackAsEscDoes) {
  GameHarness h;
  // The board of the test above: red at (3, 3) with (4, 3) next to it.
  h.StartUserGame(MakeBoard({{3, 3, CellRed},
                             {4, 3, CellEmpty},
                             {3, 4, CellEmpty},
                             {5, 3, CellEmpty},
                             {8, 8, CellPurple},
                             {8, 7, CellEmpty}},
                            CellNone),
                  2, false, false, false);
  h.Frame();
  h.engine.Pad(PadButton::Right);
  h.engine.Pad(PadButton::A);
  h.Frame();
  ASSERT_EQ(h.play().SelectedCell, Cell(3, 3));

  h.engine.Pad(PadButton::Start);
  ASSERT_TRUE(h.form.phase.MenuShown);
  h.engine.Pad(PadButton::B);
  EXPECT_FALSE(h.form.phase.MenuShown) << "B closes the menu over the game";
  EXPECT_EQ(h.play().SelectedCell, Cell(3, 3)) << "and the selection is still there";

  // The options screen over the game: B leaves it for the menu, and again for the game.
  h.engine.Pad(PadButton::Start);
  h.form.phase.OptionsShown = true;
  h.engine.Pad(PadButton::B);
  EXPECT_FALSE(h.form.phase.OptionsShown);
  EXPECT_TRUE(h.form.phase.MenuShown);
  h.engine.Pad(PadButton::B);
  EXPECT_FALSE(h.form.phase.MenuShown);

  // The level goes on where it was: the cursor onto (4, 3) and A clones there.
  h.Frame();
  h.engine.Pad(PadButton::Right);
  ASSERT_EQ(h.play().HoveredCell, Cell(4, 3));
  h.engine.Pad(PadButton::A);
  h.Run(32);
  EXPECT_EQ(h.play().board[4][3], CellRed);
  EXPECT_EQ(h.play().board[3][3], CellRed);
}

}  // namespace
