// The main menu and the options screen through the real key handler and frames.
#include <gtest/gtest.h>

#include "BitmapFont.h"
#include "BoardFixtures.h"
#include "Catalogue.h"
#include "GameHarness.h"
#include "MenuRules.h"
#include "Rules.h"
#include "TestCatalogue.h"
#include "UnitNiveaux.h"
#include "UserLevelFile.h"

namespace {

using namespace engine::vk;

// Sound indexes counted through h.SoundStarts: SoundStep is started by each cursor move and by
// option changes over a running game, SoundChoose by Return choosing a main-menu entry.
constexpr int SoundChoose = 4;
constexpr int SoundStep = 5;
// The solid colour the test catalogue gives image 35; TextAt takes a pixel of this colour as part
// of a drawn glyph.
constexpr std::uint8_t FontColour = TestImageColour(35);

// Each test gets its own harness, which starts on the main menu with the cursor on entry 1 (New
// game); entries run 1 to 3, and the picture at (176, 91) is the catalogue image numbered one
// below the cursor.
class Menu : public testing::Test {
 protected:
  // A key pressed and released, then the frame that acts on it.
  void Key(int key) {
    h.Press(key);
    // Press alone only queues the key for the handler; the frame is what draws the result and runs
    // anything the key left pending.
    h.Frame();
  }
  void OpenOptions() {
    // Entry 2 is Options; Return then opens the options screen with the cursor on row 2.
    h.form.menu.MenuCursor = 2;
    Key(Return);
    ASSERT_TRUE(h.form.phase.OptionsShown);
  }
  // The options screen with the cursor on `row`.
  void OnRow(std::uint8_t row) {
    // Opening the options screen puts the cursor on row 2, so the wanted row is set afterwards and
    // a frame draws it there.
    OpenOptions();
    h.form.menu.MenuCursor = row;
    h.Frame();
  }
  GameOptions& Options() { return h.form.settings.options; }
  std::uint8_t Pixel(int x, int y) { return h.engine.BackSurface().At(x, y); }
  // Whether the first glyph of a text drawn at (x, y) is there (it stands one cell to the right).
  bool TextAt(int x, int y) { return Pixel(x + GlyphWidth + 1, y + 1) == FontColour; }

  GameHarness h;
};

TEST_F(Menu, CursorWrapsBothWaysWithItsPictureAndSound) {
  // Trace: start on 1, Up wraps to 3 (picture 3 - 1 = 2 would be Quit's, checked as 3 here only
  // through the cursor), Down wraps 3 to 1, Down again gives 2, whose picture is image 1; three
  // moves, three step sounds.
  EXPECT_EQ(Pixel(176, 91), TestImageColour(0)) << "New game highlighted at start";
  Key(Up);
  EXPECT_EQ(h.form.menu.MenuCursor, 3);
  EXPECT_EQ(Pixel(176, 91), TestImageColour(3));
  Key(Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 1);
  Key(Down);
  EXPECT_EQ(Pixel(176, 91), TestImageColour(1));
  EXPECT_EQ(h.SoundStarts(SoundStep), 3);
  EXPECT_EQ(h.SoundStarts(SoundChoose), 0);
}

TEST_F(Menu, AHeldArrowMovesOnEveryKeyEvent) {
  // All events arrive before a single frame; each key-down moves the cursor, the one for 'A' too
  // because Down is still held, so 1 moves three times: 2, 3, then back to 1.
  h.engine.KeyDown(Down);
  h.engine.KeyDown(Down);  // auto-repeat
  h.engine.KeyDown('A');   // any other key while Down is held
  h.engine.KeyUp(Down);
  h.engine.KeyUp('A');
  h.Frame();
  EXPECT_EQ(h.form.menu.MenuCursor, 1) << "1 + 3 wraps to New game";
  EXPECT_EQ(h.SoundStarts(SoundStep), 3);
}

TEST_F(Menu, OptionsOpenOnTheStartLevelRowAndEscReturnsByRow) {
  // Down from New game lands on Options (2), and Return opens it.
  Key(Down);
  Key(Return);
  EXPECT_TRUE(h.form.phase.OptionsShown);
  EXPECT_EQ(h.form.menu.MenuCursor, 2);
  EXPECT_EQ(h.SoundStarts(SoundChoose), 1);

  struct Case {
    std::uint8_t row, entry;
  };
  // Esc maps each row to a main-menu entry: rows 0 and 3 go to 3, rows 1 and 6 to 1, row 2 to 2.
  for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{6, 1}}) {
    h.form.phase.OptionsShown = true;
    h.form.menu.MenuCursor = c.row;
    Key(Escape);
    EXPECT_FALSE(h.form.phase.OptionsShown) << int(c.row);
    EXPECT_TRUE(h.form.phase.MenuShown) << int(c.row);
    EXPECT_EQ(h.form.menu.MenuCursor, c.entry) << int(c.row);
  }
}

TEST_F(Menu, RowsSkipAbsentPlayersWithTheKeys) {
  // With two players in a free game, row 5 (player 3) is skipped both ways, and rows wrap between
  // 6 and 0.
  Options().gameType = GameTypeFree;
  Options().playerCount = 2;
  OnRow(3);
  Key(Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 4);
  Key(Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 6) << "player 3 is not in the game";
  Key(Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 0);
  Key(Up);
  EXPECT_EQ(h.form.menu.MenuCursor, 6);
  Key(Up);
  EXPECT_EQ(h.form.menu.MenuCursor, 4);

  Options().playerCount = 3;
  Key(Down);
  Key(Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 6) << "through player 3";
  Key(Up);
  EXPECT_EQ(h.form.menu.MenuCursor, 5);

  // A player count from an edited settings file never takes the cursor off the rows.
  Options().playerCount = 200;
  // Row 5 edits playerType[3] even though the count is far beyond 3: the row stays reachable and
  // changes its own byte only.
  h.form.menu.MenuCursor = 6;
  Key(Up);
  EXPECT_EQ(h.form.menu.MenuCursor, 5);
  Key(Right);
  EXPECT_EQ(Options().playerType[3], 1) << "the row's own byte changes";
}

TEST_F(Menu, LeftAndRightChangeTheRowValueAndWrap) {
  struct Case {
    std::uint8_t row, before;
    int key;
    std::uint8_t after;
  };
  // Rows and their ranges as traced by the cases: row 1 the player count, 2 to 3; row 2 the start
  // level, 1 to 50; rows 3 to 5 a player's type, 1 to 3; row 6 the difficulty, 1 to 4;
  // out-of-range values such as 1 on row 1 or 0 on a player row jump into range by the key's
  // direction.
  for (const Case c : {
           Case{1, 3, Right, 2},
           Case{1, 2, Right, 3},
           Case{1, 2, Left, 3},
           Case{1, 1, Right, 2},
           Case{1, 1, Left, 3},
           Case{2, 50, Right, 1},
           Case{2, 1, Left, 50},
           Case{2, 7, Left, 6},
           Case{3, 1, Right, 2},
           // A player row: computer 1, human 2 (or 0), another machine's player 3.
           Case{3, 0, Left, 3},
           Case{4, 2, Right, 3},
           Case{4, 3, Right, 1},
           Case{3, 3, Left, 2},
           Case{5, 2, Left, 1},
           Case{6, 3, Right, 4},  // EXPERT, then MASTER
           Case{6, 4, Right, 1},
           Case{6, 1, Left, 4},
           Case{0, 2, Right, 3},  // last: it leaves the free game type
           Case{0, 1, Left, 3},
       }) {
    // Options are reset each case so no case depends on the one before; the free game type keeps
    // every row unlocked.
    Options() = GameOptions{};
    Options().gameType = GameTypeFree;
    h.form.phase.OptionsShown = true;
    h.form.menu.MenuCursor = c.row;
    // OptionOfRow gives the byte the row edits, so the starting value is written straight into it.
    std::uint8_t* option = OptionOfRow(Options(), c.row);
    *option = c.before;
    // No frame follows: the value must already have changed in the key handler itself.
    h.Press(c.key);
    EXPECT_EQ(*option, c.after) << "row " << int(c.row) << " from " << int(c.before);
  }
  EXPECT_EQ(h.SoundStarts(SoundStep), 0) << "the option sound plays only over a running game";
}

TEST_F(Menu, OptionSoundPlaysOverARunningGame) {
  // A game started and then Esc opens the menu over it, which is the state in which option changes
  // play SoundStep.
  h.StartFreeGame(3, 2, false, true, false);
  Key(Escape);
  ASSERT_TRUE(h.form.phase.MenuShown);
  OnRow(6);
  // The sounds of starting the game and opening the screens are dropped, so only the two option
  // changes are counted.
  h.engine.ClearSoundLog();
  Key(Right);
  Key(Left);
  EXPECT_EQ(h.SoundStarts(SoundStep), 2);
}

TEST_F(Menu, ChallengeForcesItsValuesAndLocksTheirRows) {
  // Aggregate order is game type, player count, start level, player types, difficulty. Opening the
  // options screen under the challenge type overwrites the level, the count and the types, but
  // leaves the difficulty as it was.
  Options() = {GameTypeChallenge, 2, 17, {0, 2, 2, 0}, 1};
  OnRow(2);
  EXPECT_EQ(Options().startLevel, 1);
  EXPECT_EQ(Options().playerCount, 3);
  EXPECT_EQ(Options().playerType, (std::array<std::uint8_t, 4>{0, 0, 1, 1}));
  EXPECT_EQ(Options().difficulty, 1) << "not forced";

  // Right then Left on each locked row must leave every forced value as it was, whatever the row.
  for (std::uint8_t row = 1; row <= 5; ++row) {
    h.form.menu.MenuCursor = row;
    const GameOptions before = Options();
    h.Press(Right);
    h.Press(Left);
    EXPECT_EQ(Options().playerCount, before.playerCount) << int(row);
    EXPECT_EQ(Options().startLevel, before.startLevel) << int(row);
    EXPECT_EQ(Options().playerType, before.playerType) << int(row);
  }
  h.form.menu.MenuCursor = 6;
  h.Press(Right);
  EXPECT_EQ(Options().difficulty, 2);

  // Right on a player row leaves a name edit running; Left ends it.
  h.form.menu.MenuCursor = 3;
  Key(Return);
  ASSERT_TRUE(h.form.menu.NameEditing);
  Key(Right);
  EXPECT_TRUE(h.form.menu.NameEditing);
  Key(Left);
  EXPECT_FALSE(h.form.menu.NameEditing);

  // The game-type row stays unlocked, and Right leaves the challenge type for the free one.
  h.form.menu.MenuCursor = 0;
  Key(Right);
  EXPECT_EQ(Options().gameType, GameTypeFree);
}

TEST_F(Menu, NameEditTakesSevenCharactersAndEndsItself) {
  Options().gameType = GameTypeFree;
  Options().playerType[1] = 2;
  OnRow(3);
  Key(Return);
  EXPECT_TRUE(h.form.menu.NameEditing);
  EXPECT_EQ(h.form.settings.playerName[1], "") << "an edit starts with an empty name";
  const bool stars = h.form.StarFieldOn;
  // Space and digits are taken as name characters too, giving "FIS 7BC" with its blank.
  for (const int key : {int('F'), int('I'), int('S'), Space, int('7'), int('B'), int('C')})
    Key(key);
  EXPECT_EQ(h.form.settings.playerName[1], "FIS 7BC");
  EXPECT_FALSE(h.form.menu.NameEditing) << "the seventh character ends the edit";
  EXPECT_EQ(h.form.StarFieldOn, stars) << "S is a name character here";
  // After the edit ended by itself, a further letter changes nothing.
  Key('D');
  EXPECT_EQ(h.form.settings.playerName[1], "FIS 7BC");
}

TEST_F(Menu, BackspaceAndEnterInANameEdit) {
  Options().gameType = GameTypeFree;
  Options().playerType[2] = 0;
  OnRow(4);
  Key(Return);
  // Backspace on an empty name deletes nothing and is left in LastKey rather than dropped.
  Key(Back);  // nothing to delete: it waits in LastKey
  EXPECT_EQ(h.form.LastKey, Back);
  EXPECT_EQ(h.form.settings.playerName[2], "");
  Key('Z');
  Key('O');
  Key('E');
  // Backspace removes only the last character, E, from "ZOE".
  Key(Back);
  EXPECT_EQ(h.form.settings.playerName[2], "ZO");
  Key(Return);
  EXPECT_FALSE(h.form.menu.NameEditing);
  EXPECT_EQ(h.form.settings.playerName[2], "ZO");

  // The first Return starts a new edit, which empties the name, and the second ends it at once.
  Key(Return);
  Key(Return);
  EXPECT_EQ(h.form.settings.playerName[2], "") << "Enter twice leaves an empty name";

  // A computer's row has no name to edit.
  Options().playerType[2] = 1;
  Key(Return);
  EXPECT_FALSE(h.form.menu.NameEditing);
}

TEST_F(Menu, NewGameStartsEachGameType) {
  // Five seconds on the menu start the demo under it, so the test also shows that New game stops
  // the demo.
  h.engine.Advance(5000);  // the demo is running under the menu
  ASSERT_TRUE(h.form.phase.DemoRunning);
  Options() = {GameTypeFree, 2, 12, {0, 2, 1, 1}, 3};
  Key(Return);
  EXPECT_TRUE(h.form.phase.GameInProgress);
  EXPECT_FALSE(h.form.phase.MenuShown);
  EXPECT_FALSE(h.form.phase.DemoRunning);
  EXPECT_EQ(h.play().levelNumber, 12);
  EXPECT_EQ(h.play().playersInGame, 2);
  // Player type 1 maps to a computer and 2 to a human; entry 0 of the array is unused.
  EXPECT_EQ(h.play().isComputer, (std::array<bool, 4>{false, false, true, true}));
  EXPECT_EQ(h.play().difficulty, 3);
  EXPECT_EQ(h.play().ChallengeLevel, 0);

  Key(Escape);
  // The challenge type ignores the stored level 12 and the types given: it plays built-in level 1
  // with three players, purple and blue computers.
  Options() = {GameTypeChallenge, 2, 12, {0, 2, 2, 2}, 1};
  Key(Return);
  EXPECT_TRUE(h.form.phase.GameInProgress);
  EXPECT_EQ(h.play().ChallengeLevel, 1);
  EXPECT_EQ(h.play().board, BuiltInLevel(1));
  EXPECT_EQ(h.play().isComputer, (std::array<bool, 4>{false, false, true, true}));
  EXPECT_EQ(h.play().playersInGame, 3);

  // User level 7 is written to the file and the present flag set by hand, so New game plays
  // exactly this board at level 7.
  const Board user = MakeBoard({{2, 2, CellRed}, {9, 9, CellPurple}, {5, 5, CellBlue}});
  ASSERT_TRUE(WriteUserLevel(h.folders.UserLevelFile(), 7, user, "01/02/2026").ok());
  h.form.UserLevelFilePresent = true;  // as the options screen or start-up finds it
  Key(Escape);
  Options() = {GameTypeUserLevel, 3, 7, {0, 2, 1, 1}, 2};
  Key(Return);
  EXPECT_TRUE(h.form.phase.GameInProgress);
  EXPECT_EQ(h.play().board, user);
  EXPECT_EQ(h.play().ChallengeLevel, 0);
  EXPECT_EQ(h.play().levelNumber, 7);
}

// Enter and then Esc between two frames: the menu closes and the choice made in it is dropped, so
// the next Esc only opens the menu again, over the same level.
TEST_F(Menu, AChoiceMadeJustBeforeTheMenuClosesIsDropped) {
  h.StartFreeGame(12, 2, false, true, true);
  Key(Escape);
  ASSERT_TRUE(h.form.phase.MenuShown);
  ASSERT_EQ(h.form.menu.MenuCursor, MenuNewGame);
  // Return sets a pending choice and Escape closes the menu before any frame acts on it; the
  // pending flag must be cleared by the close.
  h.Press(Return);
  h.Press(Escape);
  EXPECT_FALSE(h.form.phase.MenuShown);
  EXPECT_FALSE(h.form.menu.MenuSelectPending);
  h.Frame();
  h.form.play.board[1][1] = CellBlue;  // a mark that a restart of the level would wipe out
  h.engine.ClearSoundLog();
  // Esc in the game opens the menu again; had the dropped choice run, the level would restart and
  // the blue mark at (1, 1) would vanish.
  Key(Escape);
  EXPECT_TRUE(h.form.phase.MenuShown) << "the menu opened and stays";
  EXPECT_TRUE(h.form.phase.GameInProgress);
  EXPECT_EQ(h.form.play.board[1][1], CellBlue) << "the level was not started again";
  EXPECT_EQ(h.SoundStarts(sound::LevelStart), 0);
  h.Run(200);
  EXPECT_TRUE(h.form.phase.MenuShown);
}

// A hand-edited settings file with a level or player count the arrows never give: the options
// screen shows them as stored; New game plays them brought into range, so the level is not decided
// at once.
TEST_F(Menu, NewGameBringsOutOfRangeSettingsIntoRange) {
  struct Case {
    std::uint8_t gameType, level, players, levelPlayed, playersPlayed;
  };
  const Board userLevel1 = MakeBoard({{2, 2, CellRed}, {9, 9, CellPurple}, {5, 5, CellBlue}});
  const Board userLevel50 = MakeBoard({{3, 3, CellRed}, {8, 8, CellPurple}, {6, 6, CellBlue}});
  // Traces: level 0 becomes 1 and 60 becomes 50; a player count of 0 or 1 becomes 3, while 2 and 3
  // stay.
  for (const Case c :
       {Case{GameTypeFree, 0, 2, 1, 2}, Case{GameTypeFree, 60, 3, 50, 3},
        Case{GameTypeFree, 5, 1, 5, 3}, Case{GameTypeFree, 5, 0, 5, 3},
        Case{GameTypeUserLevel, 0, 1, 1, 3}, Case{GameTypeUserLevel, 60, 2, 50, 2}}) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.gameType) << " level " << int(c.level)
                                    << " players " << int(c.players));
    GameHarness fresh;
    // Both level 1 and level 50 are written so that a clamped user level finds its board either
    // way.
    ASSERT_TRUE(WriteUserLevel(fresh.folders.UserLevelFile(), 1, userLevel1, "d").ok());
    ASSERT_TRUE(WriteUserLevel(fresh.folders.UserLevelFile(), 50, userLevel50, "d").ok());
    fresh.form.UserLevelFilePresent = true;
    fresh.form.settings.options = {c.gameType, c.players, c.level, {0, 2, 2, 2}, 2};
    // Options as the cursor and a pending choice make the next frame open the options screen as
    // Return would, without changing the stored values.
    fresh.form.menu.MenuCursor = MenuOptions;
    fresh.form.menu.MenuSelectPending = true;
    fresh.Frame();
    ASSERT_TRUE(fresh.form.phase.OptionsShown);
    EXPECT_EQ(fresh.form.settings.options.startLevel, c.level) << "shown as stored until then";
    EXPECT_EQ(fresh.form.settings.options.playerCount, c.players);

    fresh.ChooseNewGame();
    ASSERT_TRUE(fresh.form.phase.GameInProgress);
    EXPECT_EQ(fresh.play().levelNumber, c.levelPlayed);
    EXPECT_EQ(fresh.play().playersInGame, c.playersPlayed);
    EXPECT_EQ(fresh.form.settings.options.startLevel, c.levelPlayed);
    EXPECT_EQ(fresh.form.settings.options.playerCount, c.playersPlayed);
    const Board& source = c.gameType == GameTypeFree
                              ? BuiltInLevel(c.levelPlayed)
                              : (c.levelPlayed == 1 ? userLevel1 : userLevel50);
    // The slot count must come from the board of the level actually played, not from the stored
    // level.
    EXPECT_EQ(fresh.play().SlotCount, CountSlots(source));
    fresh.Run(6000);  // every player is human: nobody moves, nothing is decided
    EXPECT_EQ(fresh.play().LevelResult, ResultUndecided);
  }
}

TEST_F(Menu, UserLevelNeedsFourEmptySlotsAndACreatureInTheGame) {
  struct Case {
    const char* name;
    Board level;
    int players;
    bool starts;
  };
  // With CellNone as the filler only the listed cells exist: red, three empty slots, then purple
  // in column 1.
  Board threeEmpty = MakeBoard({{1, 1, CellRed},
                                {1, 2, CellEmpty},
                                {1, 3, CellEmpty},
                                {1, 4, CellEmpty},
                                {1, 5, CellPurple}},
                               CellNone);
  Board fourEmpty = threeEmpty;
  fourEmpty[1][6] = CellEmpty;
  const Board noCreature = MakeBoard({});
  const Board onlyBlue = MakeBoard({{4, 4, CellBlue}});
  // Blue is the third player, so a board holding only blue is refused with two players and
  // accepted with three.
  for (const Case& c :
       {Case{"three empty", threeEmpty, 2, false}, Case{"four empty", fourEmpty, 2, true},
        Case{"no creature", noCreature, 3, false}, Case{"blue not in the game", onlyBlue, 2, false},
        Case{"blue in the game", onlyBlue, 3, true}}) {
    SCOPED_TRACE(c.name);
    GameHarness fresh;
    ASSERT_TRUE(WriteUserLevel(fresh.folders.UserLevelFile(), 1, c.level, "d").ok());
    fresh.form.UserLevelFilePresent = true;
    fresh.form.settings.options = {GameTypeUserLevel, std::uint8_t(c.players), 1, {0, 2, 2, 2}, 2};
    fresh.form.menu.MenuSelectPending = true;
    fresh.Frame();
    EXPECT_EQ(fresh.form.phase.GameInProgress, c.starts);
    EXPECT_EQ(fresh.form.phase.MenuShown, !c.starts);
    // A refused start also clears the present flag, which is why a second New game does nothing
    // until the file is found again.
    EXPECT_EQ(fresh.form.UserLevelFilePresent, c.starts);
    if (!c.starts) {
      EXPECT_NE(fresh.engine.BackSurface().At(176, 91), TestImageColour(0))
          << "a refused start draws no menu in its frame";
      fresh.form.menu.MenuSelectPending = true;
      fresh.Frame();
      EXPECT_FALSE(fresh.form.phase.GameInProgress) << "nothing until a level is loaded again";
    }
  }
}

// A refused user level says why on standard error, once: not again in the frames that follow.
TEST_F(Menu, RefusedUserLevelSaysWhyOnce) {
  struct Case {
    Board level;
    int players;
    std::string said;
  };
  Board threeEmpty = MakeBoard({}, CellNone);
  // Three creatures of each of red and purple, one blue, and only three empty slots in row 1; the
  // rest is holes.
  const std::uint8_t row[] = {CellRed,    CellRed,  CellRed,   CellPurple, CellPurple,
                              CellPurple, CellBlue, CellEmpty, CellEmpty,  CellEmpty};
  for (int c = 1; c <= BoardSide; ++c) threeEmpty[c][1] = row[c - 1];
  const Board onlyBlue = MakeBoard({{4, 4, CellBlue}});
  for (const Case& c :
       {Case{threeEmpty, 3, "reefwar: user level 4 not started: it has fewer than 4 empty slots\n"},
        Case{onlyBlue, 2,
             "reefwar: user level 4 not started: it has no creature of a player in the game\n"}}) {
    SCOPED_TRACE(c.said);
    GameHarness fresh;
    ASSERT_TRUE(WriteUserLevel(fresh.folders.UserLevelFile(), 4, c.level, "d").ok());
    fresh.form.UserLevelFilePresent = true;
    fresh.form.settings.options = {GameTypeUserLevel, std::uint8_t(c.players), 4, {0, 2, 2, 2}, 2};
    testing::internal::CaptureStderr();
    fresh.form.menu.MenuSelectPending = true;
    fresh.Run(100);
    // The second New game finds the present flag cleared and writes nothing, so the captured text
    // holds the message once.
    fresh.form.menu.MenuSelectPending = true;  // New game again: nothing until a level is loaded
    fresh.Run(100);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_FALSE(fresh.form.phase.GameInProgress);
  }
}

TEST_F(Menu, UserLevelWithoutTheFileDoesNothing) {
  // The user-level file was never marked present, so Return on New game leaves the menu drawn with
  // its first picture.
  Options().gameType = GameTypeUserLevel;
  Key(Return);
  EXPECT_FALSE(h.form.phase.GameInProgress);
  EXPECT_TRUE(h.form.phase.MenuShown);
  EXPECT_EQ(Pixel(176, 91), TestImageColour(0));
}

TEST_F(Menu, QuitWritesTheSettingsAndPlaysNothingMore) {
  // Up from New game wraps to Quit, and Return asks to quit.
  Key(Up);
  Key(Return);
  EXPECT_TRUE(h.form.phase.QuitRequested);
  h.engine.ClearSoundLog();
  h.Frame();
  EXPECT_TRUE(h.form.TimerFin.Enabled());
  // After the quit frame a key and a rules sound are ignored, and 20 ms of the end timer are
  // enough for the close request.
  h.Press(Up);
  h.form.PlayRulesSound(6);
  h.engine.Advance(20);
  EXPECT_TRUE(h.engine.CloseRequested());
  EXPECT_EQ(h.SoundStarts(SoundStep), 0);
  EXPECT_EQ(h.SoundStarts(6), 0);
  // The quit writes the settings file, which must hold the option and size keys.
  const std::string written = ReadFileText(h.folders.SettingsFile());
  EXPECT_NE(written.find("OPTION1=3"), std::string::npos) << written;
  EXPECT_NE(written.find("SIZEY=7"), std::string::npos) << written;
}

// The options screen's pictures and texts where they belong, with a user level's preview.
TEST_F(Menu, OptionsScreenDrawsRowsPointerAndPreview) {
  // User level 4 with holes everywhere but the listed cells, read by the preview since the type is
  // user level.
  const Board level = MakeBoard({{1, 2, CellRed},
                                 {1, 1, CellEmpty},
                                 {2, 1, CellEmpty},
                                 {3, 1, CellEmpty},
                                 {4, 1, CellRed},
                                 {5, 1, CellEmpty}},
                                CellNone);
  ASSERT_TRUE(WriteUserLevel(h.folders.UserLevelFile(), 4, level, "d").ok());
  Options() = {GameTypeUserLevel, 3, 4, {0, 2, 1, 2}, 3};
  h.form.settings.playerName[1] = "ANN";
  OnRow(2);
  h.form.blink.BlinkPhase = true;
  h.Frame();

  // The seven row texts, one per row at steps of 50; the three player rows start further right, at
  // x 150.
  for (const auto& [x, y] : {std::pair{100, 50},
                             {100, 100},
                             {100, 150},
                             {150, 200},
                             {150, 250},
                             {150, 300},
                             {100, 350}}) {
    EXPECT_TRUE(TextAt(x, y)) << x << ", " << y;
  }
  // Player rows 3 to 5 show the small creature pictures, images 23 to 25, left of their texts.
  EXPECT_EQ(Pixel(115, 190), TestImageColour(23));
  EXPECT_EQ(Pixel(115, 240), TestImageColour(24));
  EXPECT_EQ(Pixel(115, 290), TestImageColour(25));
  // The pointer image 33 marks the cursor row, row 2 at y 150, and shifts by five pixels with the
  // blink.
  EXPECT_EQ(Pixel(70, 150), TestImageColour(33)) << "pointer at x 70 while the blink is on";
  EXPECT_NE(Pixel(176, 91), TestImageColour(1)) << "no main-menu picture";

  // Preview: the panel, then cell (c, r) at CellScreenX / 5 + 510, CellScreenY / 5 + 170.
  // (1, 1) lies at (7 / 5 + 510, 32 / 5 + 170) = (511, 176); (1, 2) at (17 / 5 + 510, 59 / 5 + 170)
  // = (513, 181) with its dot at (518, 184), under the slot of (1, 1), which is drawn later;
  // (4, 1) at (148 / 5 + 510, 47 / 5 + 170) = (539, 179) with its dot at (544, 182) in view.
  EXPECT_EQ(Pixel(505, 155), TestImageColour(34));
  EXPECT_EQ(Pixel(511, 176), TestImageColour(26));
  EXPECT_EQ(Pixel(513, 190), TestImageColour(26)) << "slot of (1, 2)";
  EXPECT_EQ(Pixel(518, 184), TestImageColour(26)) << "the upper row is drawn over the dot";
  EXPECT_EQ(Pixel(539, 179), TestImageColour(26));
  for (const auto& [x, y] : {std::pair{544, 182}, {545, 182}, {544, 184}, {545, 184}}) {
    EXPECT_EQ(Pixel(x, y), TestImageColour(38)) << "dot pixel " << x << ", " << y;
  }
  EXPECT_EQ(Pixel(546, 182), TestImageColour(26)) << "the dot is two pixels wide";
  EXPECT_EQ(Pixel(544, 185), TestImageColour(26)) << "and three high";
  EXPECT_EQ(Pixel(516, 196), TestImageColour(34)) << "(1, 3) is a hole";

  h.form.blink.BlinkPhase = false;
  h.Frame();
  EXPECT_EQ(Pixel(75, 150), TestImageColour(33));
  EXPECT_NE(Pixel(74, 150), TestImageColour(33)) << "pointer at x 75 while the blink is off";
}

TEST_F(Menu, PreviewOffTheScreenSkipsCellsInsteadOfFailingTheFrame) {
  Options().gameType = GameTypeFree;
  Options().startLevel = 1;
  // A row spacing of 1000 puts every row below the first off the surface; those cells are skipped
  // and the panel is still drawn.
  h.form.settings.SIZEY = 1000;  // row 2 and below fall off the bottom
  OnRow(0);
  h.Frame();
  EXPECT_EQ(h.engine.Beeps(), 0) << "the frame was drawn to its end";
  EXPECT_EQ(Pixel(505, 155), TestImageColour(34));
}

TEST_F(Menu, HelpLinesLeaveTheFrameRateLineOpaque) {
  h.form.ShowFps = true;
  OnRow(1);
  h.Frame();
  // The palette index nearest to white stands for the paper behind the frame-rate line.
  const std::uint8_t paper = engine::NearestColour(h.engine.GetPalette(), {255, 255, 255});
  int paperPixels = 0;
  // More than 100 of the 650 pixels in this area must be paper, which fails if the help lines make
  // the line's background see-through.
  for (int y = 15; y < 28; ++y) {
    for (int x = 10; x < 60; ++x) paperPixels += Pixel(x, y) == paper;
  }
  EXPECT_GT(paperPixels, 100);
}

TEST_F(Menu, JoystickMovesTheMainMenuCursorSilently) {
  // No frame is needed: a joystick event moves the cursor as it arrives, and it never starts a
  // step sound.
  h.engine.Joystick(engine::JoyDirection::Up);
  h.Frame();
  EXPECT_EQ(h.form.menu.MenuCursor, 3) << "Up on New game highlights Quit";
  h.engine.Joystick(engine::JoyDirection::Down);
  h.Frame();
  EXPECT_EQ(h.form.menu.MenuCursor, 1) << "Down on Quit highlights New game";
  h.engine.Joystick(engine::JoyDirection::Left);
  // Left and the diagonal UpRight leave the cursor where it was.
  h.engine.Joystick(engine::JoyDirection::UpRight);
  h.Frame();
  EXPECT_EQ(h.form.menu.MenuCursor, 1) << "only Up and Down move it";
  EXPECT_TRUE(h.engine.SoundLog().empty());

  h.form.phase.MenuShown = false;
  // With the menu hidden the event is ignored.
  h.engine.Joystick(engine::JoyDirection::Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 1) << "nothing while the menu is hidden";
}

TEST_F(Menu, JoystickOnTheOptionsScreenStaysOnTheRowsAndEndsANameEdit) {
  Options() = {GameTypeFree, 2, 5, {0, 2, 2, 0}, 2};
  OnRow(4);
  Key(Return);
  ASSERT_TRUE(h.form.menu.NameEditing);
  h.engine.ClearSoundLog();
  // From player 2's row the absent player 3's row is skipped, and the move also ends the name
  // edit.
  h.engine.Joystick(engine::JoyDirection::Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 6) << "player 3 is not in the game";
  EXPECT_FALSE(h.form.menu.NameEditing);
  h.engine.Joystick(engine::JoyDirection::Down);
  EXPECT_EQ(h.form.menu.MenuCursor, 0);
  h.engine.Joystick(engine::JoyDirection::Up);
  EXPECT_EQ(h.form.menu.MenuCursor, 6);
  EXPECT_TRUE(h.engine.SoundLog().empty());
}

}  // namespace
