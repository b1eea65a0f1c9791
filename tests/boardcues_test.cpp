// What the board shows a player besides the creatures: the hint's target (under the creatures, a
// jump target's rim kept), the keys' cursor (over them), the line of a player who cannot move; and
// how the hint, the player's own choice and the key that lets go of a creature go together.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "BoardFixtures.h"
#include "Catalogue.h"
#include "CursorMark.h"
#include "Didada.h"
#include "GameFolders.h"
#include "GameHarness.h"
#include "Rules.h"
#include "TestCatalogue.h"
#include "UnitJoy.h"
#include "engine/HeadlessEngine.h"

namespace {

constexpr int KeyH = 72;
constexpr std::uint8_t Red = TestImageColour(image::Creature[1]);
constexpr std::uint8_t Light = TestImageColour(image::HoveredSlot);
constexpr std::uint8_t CloneYellow = TestImageColour(image::CloneMark);
constexpr std::uint8_t FontColour = TestImageColour(35);

// The board scan of a human's game on the test catalogue (each picture one solid colour).
class Cues : public testing::Test {
 protected:
  Cues() {
    InstallTestCatalogue(engine);
    form = std::make_unique<reefwar::TForm1>(engine, folders.Paths());
    form->settings.SIZEX = 7;
    form->settings.SIZEY = 7;
    form->play.Bounce = {0, 1, 1, 1};  // no bounce
    form->play.playersInGame = 2;
    form->play.isComputer = {false, false, true, false};
    form->play.turn = 1;
    form->phase.GameInProgress = true;
    form->phase.MenuShown = false;
    form->play.LevelResult = ResultUndecided;
  }

  void Put(int c, int r, std::uint8_t code) { form->play.board[c][r] = code; }
  void Draw() {
    engine.Fill(0);
    form->play.CreatureCount = {};
    form->DrawBoardAndCount();
    form->DrawCursorMark();
  }
  std::uint8_t Pixel(int x, int y) { return engine.BackSurface().At(x, y); }
  static int X(int c, int r) { return CellScreenX(c, r, 7); }
  static int Y(int c, int r) { return CellScreenY(c, r, 7); }

  GameFolders folders;
  engine::HeadlessEngine engine;
  std::unique_ptr<reefwar::TForm1> form;
};

TEST_F(Cues, TheHintBlinksUnderTheCreatureOfTheRowBelow) {
  // The target (5, 5) above a red creature at (5, 6), whose picture (drawn 15 pixels up) covers
  // the lower part of the target's slot: y 172 on, the slot reaching down to 220.
  Put(5, 5, CellCloneTarget);
  Put(5, 6, CellRed);
  form->coach.hintTarget = Cell(5, 5);
  const int inSlotOnly = Y(5, 5) + 8;      // above the creature's picture
  const int underCreature = Y(5, 5) + 50;  // where the creature's head is
  const int x = X(5, 6) + 27;
  form->blink.BlinkPhase = true;
  Draw();
  EXPECT_EQ(Pixel(X(5, 5) + 27, inSlotOnly), Light) << "the target lights up";
  EXPECT_EQ(Pixel(x, underCreature), Red) << "the creature stays whole";
  form->blink.BlinkPhase = false;
  Draw();
  EXPECT_EQ(Pixel(X(5, 5) + 27, inSlotOnly), CloneYellow) << "and goes back to its mark";
}

TEST_F(Cues, AJumpTargetKeepsItsRimWhileTheHintBlinks) {
  // A plain slot of one colour, and a jump mark that adds a ring of another colour to it.
  constexpr std::uint8_t Plain = 200, Rim = 201;
  const engine::Surface& slotPicture = engine.Image(image::Slot);
  engine::Surface mark(slotPicture.Width(), slotPicture.Height(), Plain);
  for (int y = 0; y < mark.Height(); ++y) {
    for (int x = 0; x < mark.Width(); ++x) {
      if (x < 3 || y < 3 || x >= mark.Width() - 3 || y >= mark.Height() - 3) mark.At(x, y) = Rim;
    }
  }
  engine.SetImage(image::Slot, engine::Surface(mark.Width(), mark.Height(), Plain));
  engine.SetImage(image::JumpMark, mark);
  Put(5, 5, CellJumpTarget);
  form->coach.hintTarget = Cell(5, 5);
  form->blink.BlinkPhase = true;
  Draw();
  EXPECT_EQ(Pixel(X(5, 5) + 1, Y(5, 5) + 30), Rim) << "the rim shows";
  EXPECT_EQ(Pixel(X(5, 5) + 27, Y(5, 5) + 30), Light) << "inside it, the light slot";
}

TEST_F(Cues, TheKeysCursorIsDrawnOverTheCreatures) {
  // The cursor on the empty slot (5, 5), mostly hidden by the creature of (5, 6).
  Put(5, 5, CellEmpty);
  Put(5, 6, CellRed);
  form->play.HoveredCell = Cell(5, 5);
  form->cursor.keysDriving = true;
  const std::uint8_t white = engine::NearestColour(engine.GetPalette(), {255, 255, 255});
  const int bottom = Y(5, 5) + CursorBottom - 1;  // the lower brackets' last row, over the creature
  Draw();
  EXPECT_EQ(Pixel(X(5, 5) + CursorLeft, bottom), white);
  EXPECT_EQ(Pixel(X(5, 5) + CursorRight - 2, bottom), white);
  EXPECT_EQ(Pixel(X(5, 5) + CursorLeft, Y(5, 5) + CursorTop), white);
  EXPECT_EQ(Pixel(X(5, 5) + 27, bottom), Red) << "between the brackets the creature shows";

  // Not while the mouse drives, nor on a computer's turn: the creature of (5, 6), drawn from
  // 10 pixels right of (5, 5), shows under the lower right bracket's place.
  form->cursor.keysDriving = false;
  Draw();
  EXPECT_EQ(Pixel(X(5, 5) + CursorRight - 2, bottom), Red);
  form->cursor.keysDriving = true;
  form->play.turn = 2;
  Draw();
  EXPECT_EQ(Pixel(X(5, 5) + CursorRight - 2, bottom), Red);
}

// --- in play: red a human, purple an EXPERT computer ---

class HintInPlay : public testing::Test {
 protected:
  void StartAt(const Board& b) {
    h.StartPosition(b, 2, false, true, false, DifficultyExpert);
    h.Run(32);
    ASSERT_EQ(h.play().turn, 1);
  }
  // Waits (in real time) for the hint's worker thread, running frames.
  bool WaitForHint() {
    for (int i = 0; i < 3000 && h.form.coach.hintTarget.IsNone(); ++i) {
      h.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !h.form.coach.hintTarget.IsNone();
  }
  GameHarness h;
};

// On TrapRowBoard (row 5: R E P E R P) MASTER clones (5, 5) -> (4, 5).
TEST_F(HintInPlay, WithTheKeysTheCursorGoesToTheHintAndEnterPlaysIt) {
  StartAt(TrapRowBoard());
  h.Press(engine::vk::Right);  // the first key shows the cursor on red's first creature
  ASSERT_TRUE(h.form.cursor.keysDriving);
  h.Press(KeyH);
  ASSERT_TRUE(WaitForHint());
  EXPECT_EQ(h.play().HoveredCell, Cell(4, 5));
  h.Press(engine::vk::Return);
  h.Run(32);
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellRed) << "the hint's move was played";
  EXPECT_EQ(At(h.play().board, Cell(5, 5)), CellRed) << "a clone";
}

TEST_F(HintInPlay, ThePlayersOwnChoiceEndsTheHint) {
  StartAt(TrapRowBoard());
  h.Press(KeyH);
  ASSERT_TRUE(WaitForHint());
  h.ClickAt(Cell(1, 5));
  h.Run(32);
  EXPECT_TRUE(h.form.coach.hintTarget.IsNone());
  EXPECT_EQ(h.play().SelectedCell, Cell(1, 5));
  EXPECT_EQ(At(h.play().board, Cell(2, 5)), CellCloneTarget);
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellEmpty) << "the hint's target is no longer marked";
}

TEST_F(HintInPlay, AChoiceWhileTheHintIsWorkedOutDropsIt) {
  StartAt(TrapRowBoard());
  std::atomic<bool> stopped{false};
  h.form.coach.hintSearch.SetSearch(
      [&](const Board&, std::uint8_t, std::uint8_t, const std::atomic<bool>& stop) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop.load() && std::chrono::steady_clock::now() < giveUp) {
          std::this_thread::yield();
        }
        stopped = stop.load();
        return ComputerMove{MoveClone, Cell(5, 5), Cell(4, 5)};
      });
  h.Press(KeyH);
  h.ClickAt(Cell(1, 5));
  h.Run(32);
  EXPECT_TRUE(stopped.load()) << "the search was stopped";
  EXPECT_FALSE(h.form.coach.hintSearch.StartedNotTaken());
  EXPECT_EQ(h.play().SelectedCell, Cell(1, 5));
}

TEST_F(HintInPlay, HAgainGivesBackTheSelectionOfBefore) {
  StartAt(TrapRowBoard());
  h.ClickAt(Cell(1, 5));
  h.Run(32);
  ASSERT_EQ(h.play().SelectedCell, Cell(1, 5));
  h.Press(KeyH);
  ASSERT_TRUE(WaitForHint());
  ASSERT_EQ(h.play().SelectedCell, Cell(5, 5));
  h.Press(KeyH);
  h.Run(32);
  EXPECT_TRUE(h.form.coach.hintTarget.IsNone());
  EXPECT_EQ(h.play().SelectedCell, Cell(1, 5));
  EXPECT_EQ(h.play().MoveSource, Cell(1, 5));
  EXPECT_EQ(At(h.play().board, Cell(2, 5)), CellCloneTarget) << "its marks are back";
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellEmpty);
  // And the selection is the player's: a click on (2, 5) clones from (1, 5).
  h.ClickAt(Cell(2, 5));
  h.Run(32);
  EXPECT_EQ(At(h.play().board, Cell(2, 5)), CellRed);
}

TEST_F(HintInPlay, DeleteLetsGoOfTheSelectedCreature) {
  StartAt(TrapRowBoard());
  h.ClickAt(Cell(5, 5));
  h.Run(32);
  ASSERT_EQ(h.play().MoveSource, Cell(5, 5));
  h.Press(engine::vk::Delete);
  h.Run(32);
  EXPECT_TRUE(h.play().SelectedCell.IsNone());
  EXPECT_TRUE(h.play().MoveSource.IsNone());
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellEmpty) << "no marks left";
  // A click on a former target now does nothing.
  h.ClickAt(Cell(4, 5));
  h.Run(32);
  EXPECT_EQ(At(h.play().board, Cell(4, 5)), CellEmpty);
  EXPECT_EQ(h.play().turn, 1);
}

// Row 5: R P P E. Red at 1 reaches 2 (purple) and 3 (purple): no move, so it passes. Both players
// are human here.
class PassLine : public testing::Test {
 protected:
  PassLine() {
    h.StartPosition(MakeBoard({{1, 5, CellRed},
                               {2, 5, CellPurple},
                               {3, 5, CellPurple},
                               {4, 5, CellEmpty},
                               {5, 5, CellEmpty}},
                              CellNone),
                    2, false, false, false, DifficultyExpert);
    h.Run(32);
  }
  // "PLAYER1 CANNOT MOVE": 19 glyphs of 20 pixels, centred, the first one at x 130.
  bool GlyphAt(int x) {
    return h.engine.BackSurface().At(x + 1, reefwar::TForm1::PassNoticeY + 1) == FontColour;
  }
  GameHarness h;
};

TEST_F(PassLine, ShownFromThePassUntilTheNextMove) {
  EXPECT_EQ(h.play().turn, 2) << "red has passed";
  EXPECT_TRUE(GlyphAt(130));
  EXPECT_TRUE(GlyphAt(130 + 20 * 18)) << "the last letter";
  EXPECT_FALSE(GlyphAt(130 + 20 * 19));
  h.Run(1000);
  EXPECT_TRUE(GlyphAt(130)) << "still, while purple thinks";
  // Purple jumps 2 -> 4: red can clone into 2 again, and the line goes.
  h.ClickAt(Cell(2, 5));
  h.Run(32);
  h.ClickAt(Cell(4, 5));
  h.Run(32);
  ASSERT_EQ(At(h.play().board, Cell(4, 5)), CellPurple);
  EXPECT_FALSE(GlyphAt(130));
}

TEST_F(PassLine, GoneAfterAMomentAndNothingElseChanges) {
  const Board before = h.play().board;
  h.Run(1500);
  EXPECT_FALSE(GlyphAt(130));
  EXPECT_EQ(h.play().board, before);
  EXPECT_EQ(h.play().turn, 2);
}

}  // namespace
