// The board scan and the overlays of a player's game, read back from the pixels of the back
// surface. Stand-in images are solid blocks of one colour each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Didada.h"
#include "GameFolders.h"
#include "TestCatalogue.h"
#include "UnitJoy.h"
#include "engine/HeadlessEngine.h"

namespace {

constexpr std::uint8_t Slot = TestImageColour(4);
constexpr std::uint8_t Red = TestImageColour(5);
constexpr std::uint8_t Purple = TestImageColour(6);
constexpr std::uint8_t Hover = TestImageColour(41);
constexpr std::uint8_t FontColour = TestImageColour(35);

// Fixture for the board-scan tests. It sets spacing 7 on both axes, three players, a game in
// progress and bounce values per player; index 0 of Bounce is not a player.
class BoardDraw : public testing::Test {
 protected:
  BoardDraw() {
    InstallTestCatalogue(engine);
    form = std::make_unique<reefwar::TForm1>(engine, folders.Paths());
    form->settings.SIZEX = 7;
    form->settings.SIZEY = 7;
    // A bounce value of 2 lets a creature's lift be 0 or 1 pixel. The bounce test shows the
    // highest lift is the value minus one.
    form->play.Bounce = {0, 2, 2, 2};
    form->play.playersInGame = 3;
    form->phase.GameInProgress = true;
  }

  // The board is indexed column first, then row. Nothing here checks the range, so callers keep to
  // the board's cells.
  void Put(int c, int r, std::uint8_t code) { form->play.board[c][r] = code; }

  // One board scan on a cleared screen, with the counts zeroed as a frame does.
  void Scan() {
    // Clearing to 0 lets every test read 0 as "nothing drawn here".
    engine.Fill(0);
    form->play.CreatureCount = {};
    form->DrawBoardAndCount();
  }

  std::uint8_t Pixel(int x, int y) { return engine.BackSurface().At(x, y); }

  GameFolders folders;
  engine::HeadlessEngine engine;
  std::unique_ptr<reefwar::TForm1> form;
};

// At spacing 7, cell (1, 1) has its corner at (7, 32). Its creature's top is 15 pixels higher, at
// y = 17, or at y = 16 when lifted by one.
TEST_F(BoardDraw, CellOneOneStandsAtItsGeometryWithASmallBounce) {
  Put(1, 1, CellRed);
  bool sawRaised = false, sawLevel = false;
  // Over 200 scans both lifts are expected to turn up. Each scan also checks the fixed parts of
  // the slot and the creature.
  for (int i = 0; i < 200; ++i) {
    Scan();
    EXPECT_EQ(Pixel(7, 91), Slot) << "slot from (7, 32), 60 pixels high";
    EXPECT_EQ(Pixel(7, 17), Red) << "creature from (7, 17) or (7, 16)";
    // The pixel just above the raised top and the one left of x = 7 must stay clear, so the
    // creature has exactly this corner.
    EXPECT_NE(Pixel(7, 15), Red);
    EXPECT_NE(Pixel(6, 17), Red);
    (Pixel(7, 16) == Red ? sawRaised : sawLevel) = true;
  }
  EXPECT_TRUE(sawRaised && sawLevel) << "the creature jitters by one pixel";
  // One red creature counts once, because Scan zeroes the counts before each scan.
  EXPECT_EQ(form->play.CreatureCount[1], 1);
}

// Cell (10, 10) is red and (1, 1) is purple. Even with the extreme spacings, the expected count is
// one each for players 1 and 2.
TEST_F(BoardDraw, ExtremeSpacingFromAnEditedSettingsFileStillCountsAndDrawsNothingOffScreen) {
  Put(10, 10, CellRed);
  Put(1, 1, CellPurple);
  // Both axes take the same extreme value, first the lowest int32 and then the highest.
  for (const std::int32_t spacing : {INT32_MIN, INT32_MAX}) {
    form->settings.SIZEX = spacing;
    form->settings.SIZEY = spacing;
    Scan();  // the sanitizer build fails here on any overflow
    EXPECT_EQ(form->play.CreatureCount, (std::array<std::uint8_t, 4>{0, 1, 1, 0})) << spacing;
  }
}

TEST_F(BoardDraw, ALowerRowCoversTheRowAbove) {
  // A column near each side of the board is tried. The board is cleared each time so the earlier
  // column leaves nothing behind.
  for (int c : {2, 9}) {
    form->play.board = {};
    Put(c, 1, CellPurple);
    Put(c, 2, CellRed);
    // With bounce 1 every lift is 0, so a creature's top sits exactly 15 pixels above its cell.
    form->play.Bounce = {0, 1, 1, 1};
    Scan();
    const int x = CellScreenX(c, 2, 7);
    const int yLower = CellScreenY(c, 2, 7) - 15;
    // One pixel below the lower creature's top must be red, so the later row covers the earlier
    // one. One pixel above must be purple, where the upper creature still shows.
    EXPECT_EQ(Pixel(x + 2, yLower + 1), Red) << "column " << c;
    EXPECT_EQ(Pixel(x + 2, yLower - 1), Purple) << "column " << c;
  }
}

// The selected creature is hidden in one blink phase and drawn in the other. It is counted in
// both.
TEST_F(BoardDraw, TheSelectedCreatureBlinksButIsCounted) {
  Put(1, 1, CellRed);
  form->play.SelectedCell = {1, 1};
  form->blink.BlinkPhase = false;
  Scan();
  // y = 40 lies inside both the slot and the creature's body, so the slot colour means the
  // creature was skipped.
  EXPECT_EQ(Pixel(7, 40), Slot) << "hidden: the slot shows";
  EXPECT_EQ(form->play.CreatureCount[1], 1);
  form->blink.BlinkPhase = true;
  Scan();
  EXPECT_EQ(Pixel(7, 40), Red);
}

TEST_F(BoardDraw, HoverHighlightOnlyWhenAHumanMayAct) {
  Put(5, 5, CellEmpty);
  form->play.HoverGrid[5][5] = 1;
  // Thirty pixels below the cell corner lies inside the slot, below where a creature on it would
  // end.
  const int x = CellScreenX(5, 5, 7) + 1;
  const int y = CellScreenY(5, 5, 7) + 30;
  Scan();
  EXPECT_EQ(Pixel(x, y), Hover);

  struct Case {
    const char* what;
    bool ordi, capture, demo;
  };
  // Each case sets all three flags, so only one blocking condition holds at a time and earlier
  // cases leave nothing set.
  for (const Case& c :
       {Case{"computer about to move", true, false, false},
        Case{"capture pending", false, true, false}, Case{"demo", false, false, true}}) {
    form->TimerOrdiAction.SetEnabled(c.ordi);
    form->TimerCapture.SetEnabled(c.capture);
    form->phase.DemoRunning = c.demo;
    Scan();
    EXPECT_EQ(Pixel(x, y), Slot) << c.what;
  }
}

// The hover mark is left from the pointer's last move, which may have been over another level's
// board: only a cell that holds a slot now is highlighted.
TEST_F(BoardDraw, HoverHighlightOnlyOnASlot) {
  struct Case {
    std::uint8_t code;
    std::uint8_t expected;
  };
  // Below where a creature (drawn 15 pixels higher) ends.
  const int x = CellScreenX(5, 5, 7) + 1;
  const int y = CellScreenY(5, 5, 7) + 50;
  form->play.HoverGrid[5][5] = 1;
  // CellNone expects 0: with no slot, neither the slot nor the hover mark is drawn.
  for (const Case c : {Case{CellNone, 0}, Case{CellEmpty, Hover}, Case{CellRed, Hover},
                       Case{CellBlueToRed, Hover}}) {
    Put(5, 5, c.code);
    Scan();
    EXPECT_EQ(Pixel(x, y), c.expected) << "code " << int(c.code);
  }
}

TEST_F(BoardDraw, CapturedCreatureIsDrawnRaisedInItsOldColourAndNotCounted) {
  // A creature changing from red to purple is drawn in red and lifted 8 pixels. Its top is at 32 −
  // 15 − 8 = 9.
  Put(1, 1, CellRedToPurple);
  Scan();
  EXPECT_EQ(Pixel(7, 9), Red) << "raised 8 pixels: from (7, 9)";
  EXPECT_NE(Pixel(7, 8), Red);
  // A creature in mid-change counts for no player.
  EXPECT_EQ(form->play.CreatureCount, (std::array<std::uint8_t, 4>{}));
}

TEST_F(BoardDraw, PanelsFollowTheCountsAndThePlayersInTheGame) {
  // Purple's count of 0 and the two-player game each take a panel away. Red's count of 5 keeps its
  // panel.
  form->play.CreatureCount = {0, 5, 0, 3};
  form->play.playersInGame = 2;
  form->play.turn = 1;
  form->phase.MenuShown = true;
  engine.Fill(0);
  form->DrawGameOverlays();
  EXPECT_EQ(Pixel(1, 366), TestImageColour(38)) << "red panel";
  EXPECT_EQ(Pixel(246, 366), 0) << "purple has no creature: no panel";
  EXPECT_EQ(Pixel(481, 366), 0) << "blue is not in a two-player game";
  // Below the panel (88 pixels from y = 365), the name's glyphs show.
  EXPECT_EQ(Pixel(14, 460), FontColour) << "red's name on its turn at x = -7";
  EXPECT_NE(Pixel(12, 460), FontColour);
  // The level title would cover (221, 5) if it were drawn. With the menu shown it must not be.
  EXPECT_NE(Pixel(221, 5), FontColour) << "no level title under the menu";
}

TEST_F(BoardDraw, DemoNoticeBlinksAndHidesUnderTheOptions) {
  form->phase.DemoRunning = true;
  form->phase.GameInProgress = false;
  struct Case {
    bool blink, options, shown;
  };
  // The notice shows only in the false blink phase and with the options closed.
  for (const Case& c :
       {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    form->blink.BlinkPhase = c.blink;
    form->phase.OptionsShown = c.options;
    engine.Fill(0);
    form->jeuencours();
    EXPECT_EQ(Pixel(231, 401) == FontColour, c.shown)
        << "blink " << c.blink << " options " << c.options;
  }
}

TEST_F(BoardDraw, EveryCellCodeDrawsItsSlotMarkOrCreature) {
  // Images 7 and 8 are the two marks drawn in place of a slot.
  constexpr std::uint8_t CloneMark = TestImageColour(8), JumpMark = TestImageColour(7);
  constexpr std::uint8_t Blue = TestImageColour(22);
  struct Case {
    int code;
    std::uint8_t low;     // the slot's bottom part: slot, mark or nothing
    std::uint8_t raised;  // 20 pixels above the cell: only a creature waiting to change colour
    std::uint8_t body;    // 12 pixels above the cell: any creature
    int counted;          // player whose count goes up, 0 for none
  };
  // Codes with no shown name, such as 7, 19, 26 and 255, are included. So are codes that draw
  // nothing at all. Code 2, for example, draws a slot with a red body and counts player 1.
  const Case cases[] = {
      {0, 0, 0, 0, 0},           {1, Slot, 0, 0, 0},
      {2, Slot, 0, Red, 1},      {3, Slot, 0, Purple, 2},
      {4, CloneMark, 0, 0, 0},   {5, JumpMark, 0, 0, 0},
      {6, Slot, 0, Blue, 3},     {7, 0, 0, 0, 0},
      {19, 0, 0, 0, 0},          {20, Slot, Purple, Purple, 0},
      {21, Slot, Red, Red, 0},   {22, Slot, Purple, Purple, 0},
      {23, Slot, Blue, Blue, 0}, {24, Slot, Red, Red, 0},
      {25, Slot, Blue, Blue, 0}, {26, Slot, 0, 0, 0},
      {255, Slot, 0, 0, 0},
  };
  // Bounce 1 keeps every lift at 0, so the three probe heights stay fixed for each code.
  form->play.Bounce = {0, 1, 1, 1};
  const int x = CellScreenX(5, 5, 7) + 10;
  const int y = CellScreenY(5, 5, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    form->play.board = {};
    Put(5, 5, static_cast<std::uint8_t>(c.code));
    Scan();
    EXPECT_EQ(Pixel(x, y + 55), c.low);
    EXPECT_EQ(Pixel(x, y - 20), c.raised);
    EXPECT_EQ(Pixel(x, y - 12), c.body);
    // Every player's count is checked, so a code counted for the wrong player fails too.
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(form->play.CreatureCount[p], p == c.counted ? 1 : 0);
  }
}

TEST_F(BoardDraw, EachCreatureBouncesByItsOwnPlayersValueDrawnAnew) {
  // Row 5 full of red, row 7 full of purple; rows between stay holes so nothing overlaps the
  // creatures' tops where they are looked at (10 pixels in, clear of the left neighbour).
  for (int c = 1; c <= BoardSide; ++c) {
    Put(c, 5, CellRed);
    Put(c, 7, CellPurple);
  }
  // The lambda walks down from 40 pixels above the cell to the first pixel of the colour. The lift
  // is how far that top stands above y − 15. A top at y − 22 gives a lift of 7.
  const auto lift = [&](int c, int r, std::uint8_t colour) {
    const int x = CellScreenX(c, r, 7) + 10;
    const int y = CellScreenY(c, r, 7);
    int top = y - 40;
    while (top < y && Pixel(x, top) != colour) ++top;
    return y - 15 - top;
  };
  struct Case {
    std::uint8_t red, purple;
    int redMax, purpleMax;  // highest lift expected
  };
  // A bounce of 0, like a bounce of 1, allows no lift. A value of 8 allows lifts from 0 to 7.
  for (const Case& k : {Case{8, 1, 7, 0}, Case{0, 2, 0, 1}, Case{1, 8, 0, 7}}) {
    SCOPED_TRACE(testing::Message() << int(k.red) << "/" << int(k.purple));
    form->play.Bounce = {0, k.red, k.purple, 0};
    // Eight entries cover lifts 0 to 7. The ASSERT_LE checks run before indexing, so they keep
    // every index in range.
    std::array<bool, 8> redSeen{}, purpleSeen{};
    bool redDifferInOneFrame = false;
    for (int frame = 0; frame < 100; ++frame) {
      Scan();
      int first = -1;
      for (int c = 1; c <= BoardSide; ++c) {
        const int r = lift(c, 5, Red), p = lift(c, 7, Purple);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, k.redMax);
        ASSERT_GE(p, 0);
        ASSERT_LE(p, k.purpleMax);
        redSeen[r] = purpleSeen[p] = true;
        // `first` holds the previous column's lift. Any difference inside one frame shows that
        // lifts are drawn per creature, not once per frame.
        if (first >= 0 && r != first) redDifferInOneFrame = true;
        first = r;
      }
    }
    for (int h = 0; h <= k.redMax; ++h) EXPECT_TRUE(redSeen[h]) << "red lift " << h;
    for (int h = 0; h <= k.purpleMax; ++h) EXPECT_TRUE(purpleSeen[h]) << "purple lift " << h;
    if (k.redMax > 0) {
      EXPECT_TRUE(redDifferInOneFrame) << "one random lift per creature";
    }
    // Row 5 holds ten red creatures, and each scan counts them anew.
    EXPECT_EQ(form->play.CreatureCount[1], 10);
  }
}

TEST_F(BoardDraw, TargetMarksCoverTheHoverHighlight) {
  Put(5, 5, CellCloneTarget);
  form->play.HoverGrid[5][5] = 1;
  Scan();
  // Image 8, the clone mark, must cover the hover highlight at the spot where the hover test finds
  // it.
  EXPECT_EQ(Pixel(CellScreenX(5, 5, 7) + 1, CellScreenY(5, 5, 7) + 30), TestImageColour(8));
}

// The overlays with score panels that are transparent except for their top row and one row 26
// pixels down (y = 391), so what lies under them shows and what they cover tells the order.
class Overlays : public BoardDraw {
 protected:
  Overlays() {
    // Panels 38 to 40 are replaced by 159 × 88 surfaces. Only rows 0 and 26 are opaque; the rest
    // is 0.
    for (int image : {38, 39, 40}) {
      engine::Surface panel(159, 88, 0);
      for (int x = 0; x < 159; ++x) panel.At(x, 0) = panel.At(x, 26) = TestImageColour(image);
      engine.SetImage(image, std::move(panel));
    }
    form->phase.MenuShown = false;
    // The pointer picture is drawn from this point. The demo test looks for it one pixel in, at
    // (301, 151).
    form->pointerX = 300;
    form->pointerY = 150;
  }

  void Draw() {
    engine.Fill(0);
    form->DrawGameOverlays();
  }

  // The probe sits one pixel in from the place's corner.
  bool GlyphAt(int x, int y) { return Pixel(x + 1, y + 1) == FontColour; }
};

TEST_F(Overlays, PanelsIconsAndCountsOfEachPlayer) {
  struct Place {
    int iconX, countX, panelX;
  };
  // Index 0 is unused. Each entry gives the x of the player's icon, count and panel.
  const Place places[4] = {{}, {120, 10, 0}, {257, 350, 245}, {600, 490, 480}};
  struct Case {
    int players;
    std::array<std::uint8_t, 4> counts;
    std::array<bool, 4> computer;
    std::array<bool, 4> panel;
  };
  // A panel shows only for a player in the game with creatures. In the last case, blue has 40
  // creatures but the game has two players, so blue gets no panel.
  const Case cases[] = {
      {3, {0, 12, 5, 100}, {false, false, true, true}, {false, true, true, true}},
      {3, {0, 0, 7, 1}, {false, true, false, false}, {false, false, true, true}},
      {2, {0, 9, 0, 40}, {false, true, true, false}, {false, true, false, false}},
  };
  for (const Case& c : cases) {
    form->play.playersInGame = static_cast<std::uint8_t>(c.players);
    form->play.CreatureCount = c.counts;
    form->play.isComputer = c.computer;
    Draw();
    for (int p = 1; p <= 3; ++p) {
      SCOPED_TRACE(testing::Message() << "players " << c.players << ", player " << p);
      const Place& at = places[p];
      const std::uint8_t panel = TestImageColour(37 + p);
      if (!c.panel[p]) {
        // The panel's top row is at y = 365. Icon and count are read at y = 392, under the panel's
        // clear row 27.
        EXPECT_EQ(Pixel(at.panelX + 1, 365), 0);
        EXPECT_EQ(Pixel(at.iconX + 1, 392), 0);
        EXPECT_EQ(Pixel(at.countX + 21, 392), 0);
        continue;
      }
      EXPECT_EQ(Pixel(at.panelX + 1, 365), panel);
      EXPECT_EQ(Pixel(at.iconX + 1, 392), TestImageColour(c.computer[p] ? 28 : 27));
      const int n = c.counts[p];
      // Digits are images 10 to 19. A count of 12 draws image 12 at countX + 20 and image 11 at
      // countX. A count of 100 expects image 10 for the units and image 20 for the tens.
      EXPECT_EQ(Pixel(at.countX + 21, 392), TestImageColour(10 + n % 10)) << "units at x + 20";
      EXPECT_EQ(Pixel(at.countX + 1, 392), n >= 10 ? TestImageColour(10 + n / 10) : 0);
      // Drawn last, the panel covers icon and count where it is opaque.
      EXPECT_EQ(Pixel(at.iconX + 1, 391), panel);
      EXPECT_EQ(Pixel(at.countX + 21, 391), panel);
    }
  }
}

TEST_F(Overlays, NameOfThePlayerToMoveWhileItHasCreatures) {
  // Index 0 is unused. Red's name starts off the screen's left edge.
  const int nameX[4] = {0, -7, 230, 470};
  form->settings.playerName = {"", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZABCD"};
  for (int turn = 1; turn <= 3; ++turn) {
    for (int count : {0, 4}) {
      SCOPED_TRACE(testing::Message() << "turn " << turn << ", count " << count);
      form->play.turn = static_cast<std::uint8_t>(turn);
      form->play.CreatureCount = {0, 1, 1, 1};
      form->play.CreatureCount[turn] = static_cast<std::uint8_t>(count);
      Draw();
      for (int p = 1; p <= 3; ++p) {
        const bool shown = p == turn && count > 0;
        // Letter places are 20 pixels wide, starting 20 pixels in. So x + 20 is the first letter
        // and x + 140 the seventh.
        EXPECT_EQ(GlyphAt(nameX[p] + 20, 440), shown) << "player " << p;
        EXPECT_EQ(GlyphAt(nameX[p] + 140, 440), shown) << "seventh letter";
      }
      EXPECT_FALSE(GlyphAt(nameX[turn] + 160, 440)) << "names are cut to 7 letters";
    }
  }
}

TEST_F(Overlays, LevelTitleByGameTypeOnlyWithoutTheMenu) {
  form->play.levelNumber = 7;
  form->play.ChallengeLevel = 12;
  struct Case {
    int gameType;
    int x;              // where the text stands
    const char* cells;  // one mark per character place from x + 20: '#' a glyph, '.' none
  };
  // Type 1 shows levelNumber and type 3 shows ChallengeLevel. Type 2 adds a word and starts 50
  // pixels further left.
  const Case cases[] = {
      {1, 200, "#####.#.."},       // "LEVEL 7"
      {3, 200, "#####.##.."},      // "LEVEL 12"
      {2, 150, "####.#####.#.."},  // "USER LEVEL 7"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.gameType);
    form->settings.options.gameType = static_cast<std::uint8_t>(c.gameType);
    form->phase.MenuShown = false;
    Draw();
    for (int i = 0; c.cells[i] != 0; ++i) {
      EXPECT_EQ(GlyphAt(c.x + 20 + 20 * i, 4), c.cells[i] == '#') << "place " << i + 1;
    }
    form->phase.MenuShown = true;
    Draw();
    // The ASSERT stops at the first font pixel, so one failing frame does not report 640 failures.
    for (int x = 0; x < engine::ScreenWidth; ++x) ASSERT_NE(Pixel(x, 5), FontColour) << "menu";
  }
}

TEST_F(Overlays, OnlyInAPlayersGameAndNeverInTheDemo) {
  form->play.board = {};
  form->play.turn = 1;
  struct Case {
    bool game, demo, drawn;
  };
  for (const Case& c :
       {Case{true, false, true}, Case{true, true, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "game " << c.game << ", demo " << c.demo);
    form->phase.GameInProgress = c.game;
    form->phase.DemoRunning = c.demo;
    // The demo notice is hidden in this phase, so its glyphs cannot be mistaken for overlay
    // pixels.
    form->blink.BlinkPhase = true;  // no demo notice
    engine.Fill(0);
    form->jeuencours();
    // The overlay fixture's pointer is at (300, 150), and image 9 is the pointer picture.
    EXPECT_EQ(Pixel(301, 151) == TestImageColour(9), c.drawn) << "pointer";
    // With x = 200, the level title's first letter place is at x = 220.
    EXPECT_EQ(GlyphAt(220, 4), c.drawn) << "level title";
  }
}

TEST(BlinkTimer, RampClimbsAndColourCycles) {
  GameFolders folders;
  engine::HeadlessEngine engine;
  InstallTestCatalogue(engine);
  reefwar::TForm1 form(engine, folders.Paths());
  // After 16 ticks the ramp step is back to 0 with colour 2, and the blink phase is off. After 32
  // more ticks the colour is 1.
  for (int tick = 1; tick <= 16; ++tick) form.TimerClignoteTimer();
  EXPECT_EQ(form.blink.RampStep, 0);
  EXPECT_EQ(form.blink.RampColour, 2);
  EXPECT_FALSE(form.blink.BlinkPhase);
  for (int tick = 1; tick <= 32; ++tick) form.TimerClignoteTimer();
  EXPECT_EQ(form.blink.RampColour, 1);
}

}  // namespace
