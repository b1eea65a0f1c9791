// The editor's handlers on its state, with the user level file in a temporary folder and message
// boxes answered by a script: opening, browsing, editing, saving and leaving.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <vector>

#include "EditorSession.h"
#include "EditorTestKit.h"
#include "Processes.h"
#include "TempFolder.h"
#include "UserLevelFile.h"

namespace {

using namespace editor;
using namespace editor_test;

// The session's clock always returns this fixed date, so a saved date can be compared with it
// exactly instead of with the real day.
constexpr const char* Today = "17/12/2025";

// Cell [c][r]'s middle in the grid image.
int MidX(int c) {
  // Cells are 38 pixels wide from x = 0, so column 1 spans 0..37 and its middle is 19; column 10
  // gives 38 * 9 + 19 = 361.
  return 38 * (c - 1) + 19;
}
int MidY(int r) {
  // Cells are 37 pixels tall from y = 0, so row 1 spans 0..36 and its middle is 18; row 10 gives
  // 37 * 9 + 18 = 351.
  return 37 * (r - 1) + 18;
}

// Builds a mixed grid in which every playable cell gets one of five codes, chosen by (3c + 7r +
// seed) mod 5. For example, seed 1 at [1][1] gives 3 + 7 + 1 = 11, and 11 mod 5 = 1, which is
// CellEmpty. Row 0 and column 0 keep the zero of Board{}.
Board Pattern(int seed) {
  const std::uint8_t codes[] = {CellNone, CellEmpty, CellRed, CellPurple, CellBlue};
  // Value-initialised, so any cell the loops skip, index 0 included, stays zero.
  Board cells{};
  for (int c = 1; c <= BoardSide; ++c) {
    for (int r = 1; r <= BoardSide; ++r) cells[c][r] = codes[(c * 3 + r * 7 + seed) % 5];
  }
  return cells;
}

// A grid of holes with these cells set.
Board MakeBoardOf(std::initializer_list<std::tuple<int, int, std::uint8_t>> cells) {
  // Starts from Board{}, so each cell not listed stays zero; if a cell is listed twice, the later
  // entry wins.
  Board board{};
  for (const auto& [c, r, code] : cells) board[c][r] = code;
  return board;
}

// Compares row 0 and column 0 as well, so two boards only match if those unused edges also agree.
bool SameCells(const Board& a, const Board& b) {
  for (int c = 0; c <= BoardSide; ++c) {
    for (int r = 0; r <= BoardSide; ++r) {
      if (a[c][r] != b[c][r]) return false;
    }
  }
  return true;
}

// Each test gets a fresh temporary folder and scripted prompts. The session is only built when
// Open is called, so a test can Store levels in the file first.
class EditorSessionTest : public ::testing::Test {
 protected:
  // Replaces any earlier session. This lets one test reopen from the file, as the case loop below
  // does. Show is what loads and draws level 1, so every handler call must come after it.
  EditorSession& Open() {
    // The last argument is the clock. It is used as the date written by each save.
    session = std::make_unique<EditorSession>(folder.Path(), TestPictures(), prompts,
                                              [] { return std::string(Today); });
    session->Show();
    return *session;
  }
  // The file the session is expected to use: levels.vrl directly inside the temporary folder.
  std::string FilePath() const { return folder / "levels.vrl"; }
  // The default date differs from Today, so a test can tell a date that was loaded from one that a
  // save wrote.
  void Store(int level, const Board& cells, const char* date = "01/02/2003") {
    ASSERT_TRUE(WriteUserLevel(FilePath(), level, cells, date).ok());
  }
  // Turns a column and row into the middle pixel of that cell, so a press never lands on a border
  // between cells.
  void Press(int c, int r) { session->PressOnGrid(MidX(c), MidY(r)); }
  void Arrow(Direction d, int times = 1) {
    for (int i = 0; i < times; ++i) session->PressArrow(d);
  }

  TempFolder folder;
  ScriptedPrompts prompts;
  std::unique_ptr<EditorSession> session;
};

// A missing file is not an error: no message is shown, and level 1 opens as an all-zero board with
// the square item selected.
TEST_F(EditorSessionTest, OpensLevelOneEmptyWithoutAFile) {
  EditorSession& s = Open();
  EXPECT_EQ(s.EditorLevel(), 1);
  EXPECT_EQ(s.UpDownPosition(), 0);
  EXPECT_EQ(s.LevelLabel(), "USER LEVEL 1 /50");
  EXPECT_EQ(s.DateLabel(), "Created on : NOT DEFINED");
  EXPECT_EQ(s.StatusLabel(), "Status: Saved To File");
  EXPECT_EQ(s.FileLabel(), folder.Path() + " levels.vrl");
  EXPECT_TRUE(SameCells(s.EditorBoard(), Board{}));
  EXPECT_EQ(s.SelectedItem(), ItemSquare);
  EXPECT_EQ(s.Preview().At(0, 0), Black) << "the preview starts black";
  EXPECT_EQ(s.Grid().At(1, 100), Red) << "opening draws the grid twice";
  EXPECT_TRUE(prompts.informed.empty());
}

TEST_F(EditorSessionTest, OpensLevelOneOfTheFileWithItsDate) {
  // Two levels are stored so the test can show that opening takes level 1 and not the last level
  // written.
  Store(1, Pattern(1));
  Store(2, Pattern(2));
  EditorSession& s = Open();
  EXPECT_EQ(s.DateLabel(), "Created on : 01/02/2003");
  EXPECT_TRUE(SameCells(s.EditorBoard(), Pattern(1)));
}

// Every step loads the level's grid and draws its preview anew. One red creature at [1][1] shows
// as the slot miniature at (2, 7)-(12, 17) with the red dot at (5, 9)-(9, 13).
TEST_F(EditorSessionTest, EveryStepShowsThePreviewOfTheLevelLoaded) {
  // Level 1 has a red creature in the corner. Level 3 has one slot in the far corner, and level 2
  // is left undefined, so each step changes which preview pixels are lit.
  Store(1, MakeBoardOf({{1, 1, CellRed}}));
  Store(3, MakeBoardOf({{10, 10, CellEmpty}}));
  EditorSession& s = Open();
  EXPECT_EQ(s.Preview().At(6, 10), RedDot);
  EXPECT_EQ(s.Preview().At(3, 8), MiniSlot);
  Arrow(Direction::Next);  // level 2 is not defined: an empty grid
  EXPECT_EQ(s.Preview().At(6, 10), Black);
  EXPECT_EQ(s.Preview().At(3, 8), Black);
  Arrow(Direction::Next);  // level 3: one empty slot at [10][10], at (110, 65) in the preview
  EXPECT_EQ(s.Preview().At(6, 10), Black);
  EXPECT_EQ(s.Preview().At(111, 66), MiniSlot);
  // Stepping back two levels reads level 1 from the file again. Its red dot returns and level 3's
  // slot is cleared.
  Arrow(Direction::Previous, 2);
  EXPECT_EQ(s.Preview().At(6, 10), RedDot);
  EXPECT_EQ(s.Preview().At(111, 66), Black);
}

// Save is only offered once a level is shown; before that it writes nothing (there is no level 0).
TEST_F(EditorSessionTest, SaveBeforeALevelIsShownWritesNothing) {
  // Built without Show, so no level is current. Save must return false and create no file.
  EditorSession early(folder.Path(), TestPictures(), prompts, [] { return std::string(Today); });
  EXPECT_FALSE(early.Save());
  EXPECT_FALSE(FileExists(FilePath()));
  Store(1, Pattern(1));
  const std::string before = ReadFileText(FilePath());
  // Once a file exists, this early Save still leaves its bytes untouched.
  EXPECT_FALSE(early.Save());
  EXPECT_EQ(ReadFileText(FilePath()), before);
  EXPECT_TRUE(prompts.informed.empty());
}

TEST_F(EditorSessionTest, PressPlacesTheChosenObjectAnyCellAndMarksUnsaved) {
  EditorSession& s = Open();
  // Pixel (0, 0) is in cell [1][1]. The default square item places CellEmpty there.
  s.PressOnGrid(0, 0);
  EXPECT_EQ(s.EditorBoard()[1][1], CellEmpty);
  EXPECT_EQ(s.StatusLabel(), "Status: Not Saved");
  s.Choose(ItemPurple);
  // 377 / 38 = 9 and 369 / 37 = 9, using whole-number division, so this is column 10, row 10: the
  // last cell.
  s.PressOnGrid(377, 369);
  EXPECT_EQ(s.EditorBoard()[10][10], CellPurple);
  s.Choose(ItemRed);
  // A different pixel in the same cell: 370 / 38 = 9 and 340 / 37 = 9, so this is still [10][10].
  s.PressOnGrid(370, 340);
  EXPECT_EQ(s.EditorBoard()[10][10], CellRed) << "a creature replaces another";
  s.Choose(ItemBlank);
  // 37 / 38 = 0 and 36 / 37 = 0, so the last pixel of cell [1][1] still belongs to it.
  s.PressOnGrid(37, 36);
  EXPECT_EQ(s.EditorBoard()[1][1], CellNone);
}

TEST_F(EditorSessionTest, PressBelowRowTenPlacesNothingButMarksUnsaved) {
  EditorSession& s = Open();
  // 370 / 37 = 10 gives row 11, which is outside the 10-row grid. The board is unchanged, but the
  // press still counts as an edit.
  s.PressOnGrid(100, 370);
  EXPECT_TRUE(SameCells(s.EditorBoard(), Board{}));
  EXPECT_TRUE(s.Unsaved());
  EXPECT_EQ(s.StatusLabel(), "Status: Not Saved");
}

TEST_F(EditorSessionTest, FillAndClearChangeTheGridAndMarkUnsaved) {
  EditorSession& s = Open();
  s.Choose(ItemBlue);
  // Fill puts the chosen item's code into all 100 cells from [1][1] to [10][10].
  s.FillGrid();
  Board blue{};
  for (int c = 1; c <= 10; ++c) {
    for (int r = 1; r <= 10; ++r) blue[c][r] = CellBlue;
  }
  EXPECT_TRUE(SameCells(s.EditorBoard(), blue));
  EXPECT_EQ(s.StatusLabel(), "Status: Not Saved");
  EXPECT_EQ(s.Preview().At(116, 70), RedDot) << "the preview follows";
  ASSERT_TRUE(s.Save());
  // Clear after a save marks the level unsaved again, even though nothing had been edited since
  // the save.
  s.ClearGrid();
  EXPECT_TRUE(SameCells(s.EditorBoard(), Board{}));
  EXPECT_EQ(s.StatusLabel(), "Status: Not Saved");
  ASSERT_TRUE(s.Save());
  s.Choose(ItemBlank);
  // Filling a saved blank board with blanks gives the same cells, yet it still counts as an edit:
  // the status does not compare boards.
  s.FillGrid();
  EXPECT_EQ(s.StatusLabel(), "Status: Not Saved");
}

TEST_F(EditorSessionTest, SixtyStepsUpEndAtFiftyAndStepsBeyondKeepTheEdits) {
  EditorSession& s = Open();
  // 49 steps from level 1 reach the last level, 50.
  Arrow(Direction::Next, 49);
  EXPECT_EQ(s.EditorLevel(), 50);
  EXPECT_EQ(s.LevelLabel(), "USER LEVEL 50 /50");
  // Written straight to the file while level 50 is on screen. Because the steps past 50 do not
  // reload, the edit at [4][4] survives, not this pattern.
  Store(50, Pattern(5));  // a step beyond 50 does not read the file again
  Press(4, 4);
  Arrow(Direction::Next, 11);
  EXPECT_EQ(s.EditorLevel(), 50);
  // The arrow control keeps counting past 50 (49 + 11 = 60), while the level stays at 50.
  EXPECT_EQ(s.UpDownPosition(), 60);
  EXPECT_EQ(s.EditorBoard()[4][4], CellEmpty);
  EXPECT_TRUE(s.Unsaved());
  EXPECT_TRUE(prompts.asked.empty());
  // Back down one level per press.
  prompts.answers = {UnsavedChoice::Discard};
  // The level has edits, so the first step down asks. The single Discard answer lets it move to
  // 49.
  Arrow(Direction::Previous);
  EXPECT_EQ(s.EditorLevel(), 49);
  Arrow(Direction::Previous);
  EXPECT_EQ(s.EditorLevel(), 48);
  // The control dropped one per press (60, 59, 58) while the level went 50, 49, 48. The control
  // now stays 10 above the level.
  EXPECT_EQ(s.UpDownPosition(), 58);
}

TEST_F(EditorSessionTest, DownAtLevelOneAfterStartReportsNothing) {
  EditorSession& s = Open();
  Press(2, 2);
  // At level 1 a step down has nowhere to go. No prompt is shown and the edit at [2][2] is kept.
  Arrow(Direction::Previous, 3);
  EXPECT_EQ(s.EditorLevel(), 1);
  EXPECT_EQ(s.UpDownPosition(), 0);
  EXPECT_EQ(s.EditorBoard()[2][2], CellEmpty);
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(EditorSessionTest, StepAwayFromEditsAsksAndDiscardReloadsFromTheFile) {
  Store(3, Pattern(3));
  Store(4, Pattern(4));
  EditorSession& s = Open();
  Arrow(Direction::Next, 2);
  ASSERT_EQ(s.EditorLevel(), 3);
  s.Choose(ItemBlank);
  s.FillGrid();
  prompts.answers = {UnsavedChoice::Discard};
  Arrow(Direction::Next);
  // The prompt is given the number of the level being left, not the one being opened.
  EXPECT_EQ(prompts.asked, std::vector<int>{3});
  EXPECT_EQ(s.EditorLevel(), 4);
  // Discard moves on without writing, and level 4 comes from the file.
  EXPECT_TRUE(SameCells(s.EditorBoard(), Pattern(4)));
  Arrow(Direction::Previous);
  EXPECT_EQ(s.EditorLevel(), 3);
  // Coming back to level 3 reads the file again. The blank fill is gone and the level counts as
  // saved.
  EXPECT_TRUE(SameCells(s.EditorBoard(), Pattern(3)));
  EXPECT_EQ(s.StatusLabel(), "Status: Saved To File");
  EXPECT_TRUE(SameCells(ReadUserLevel(FilePath(), 3).cells, Pattern(3)));
}

TEST_F(EditorSessionTest, CancelStaysOnTheLevelWithItsEdits) {
  EditorSession& s = Open();
  Press(5, 5);
  // Cancel refuses the step. The level, the control, the edit and the unsaved status all stay as
  // they were, and nothing is written.
  prompts.answers = {UnsavedChoice::Cancel};
  Arrow(Direction::Next);
  EXPECT_EQ(s.EditorLevel(), 1);
  EXPECT_EQ(s.UpDownPosition(), 0) << "the control keeps in step with the level";
  EXPECT_EQ(s.EditorBoard()[5][5], CellEmpty);
  EXPECT_EQ(s.StatusLabel(), "Status: Not Saved");
  EXPECT_FALSE(FileExists(FilePath()));
}

TEST_F(EditorSessionTest, SaveAnswerStoresTheEditsThenSteps) {
  EditorSession& s = Open();
  s.Choose(ItemRed);
  s.FillGrid();
  prompts.answers = {UnsavedChoice::Save};
  Arrow(Direction::Next);
  EXPECT_EQ(s.EditorLevel(), 2);
  // The Save answer writes level 1 with the clock's date before the step goes on to level 2.
  const UserLevel stored = ReadUserLevel(FilePath(), 1);
  EXPECT_EQ(stored.date, Today);
  EXPECT_EQ(stored.cells[7][3], CellRed);
  // An all-red board gets, in order: a message for each missing colour, the size warning, and the
  // empty-slot warning.
  EXPECT_EQ(prompts.informed,
            (std::vector<std::string>{
                "You need a Purple player Start Position", "You need a Blue player Start Position",
                "WARNING your level seems Big !",
                "User level 1 has fewer than 4 empty slots: the game will not start it."}));
}

TEST_F(EditorSessionTest, SaveWarnsInOrderThenWritesLevelGridAndDate) {
  Store(6, Pattern(6));
  Store(8, Pattern(8));
  EditorSession& s = Open();
  // Six steps from level 1 reach level 7. No level 7 was stored, so it opens blank between two
  // stored levels.
  Arrow(Direction::Next, 6);
  ASSERT_EQ(s.EditorLevel(), 7);
  // Even an all-zero board is written and then reads back as defined.
  EXPECT_TRUE(s.Save()) << "an all-blank level is stored too";
  EXPECT_EQ(prompts.informed,
            (std::vector<std::string>{
                "You need a Red player Start Position", "You need a Purple player Start Position",
                "You need a Blue player Start Position", "WARNING your level seems too little !",
                "User level 7 has fewer than 4 empty slots: the game will not start it."}));
  UserLevel stored = ReadUserLevel(FilePath(), 7);
  EXPECT_TRUE(stored.defined);
  EXPECT_EQ(stored.date, Today);
  EXPECT_TRUE(SameCells(stored.cells, Board{}));
  // Now a drawn level: one of each colour and 47 slots, no warning.
  prompts.informed.clear();
  s.Choose(ItemSquare);
  // Fills slots in reading order. For example, k = 46 gives column 46 % 10 + 1 = 7 and row 46 / 10
  // + 1 = 5, so rows 1 to 4 are full and row 5 runs to column 7.
  for (int k = 0; k < 47; ++k) Press(k % 10 + 1, k / 10 + 1);
  s.Choose(ItemRed);
  Press(1, 9);
  s.Choose(ItemPurple);
  Press(2, 9);
  s.Choose(ItemBlue);
  Press(3, 9);
  Board drawn = s.EditorBoard();
  EXPECT_TRUE(s.Save());
  EXPECT_TRUE(prompts.informed.empty());
  EXPECT_EQ(s.StatusLabel(), "Status: Saved To File");
  EXPECT_EQ(s.FileLabel(), folder.Path() + " levels.vrl");
  stored = ReadUserLevel(FilePath(), 7);
  EXPECT_TRUE(SameCells(stored.cells, drawn));
  EXPECT_EQ(stored.cells[7][5], CellEmpty);
  EXPECT_EQ(stored.cells[8][5], CellNone);
  EXPECT_EQ(stored.cells[3][9], CellBlue);
  // The levels on either side are unchanged, so a save rewrites only its own level.
  EXPECT_TRUE(SameCells(ReadUserLevel(FilePath(), 6).cells, Pattern(6)));
  EXPECT_TRUE(SameCells(ReadUserLevel(FilePath(), 8).cells, Pattern(8)));
}

// A level the game would refuse (fewer than 4 empty slots) is saved all the same, after a warning
// that follows the others.
TEST_F(EditorSessionTest, SaveWarnsAboutALevelTheGameWillNotStart) {
  // Each case draws the same seven creatures and then a given number of empty slots. Seven
  // creatures alone count as too little; with three slots added they do not.
  struct Case {
    const char* name;
    int emptySlots;
    std::vector<std::string> messages;
  };
  const std::string refused =
      "User level 4 has fewer than 4 empty slots: the game will not start it.";
  // Each case reopens the session. It therefore starts from whatever level 4 the case before
  // saved, which ClearGrid then wipes.
  for (const Case& c :
       {Case{"three empty", 3, {refused}}, Case{"four empty", 4, {}},
        Case{"none empty", 0, {"WARNING your level seems too little !", refused}}}) {
    SCOPED_TRACE(c.name);
    prompts.informed.clear();
    // Open clears nothing in the file, so the level 4 stored by the case before is what loads
    // here.
    EditorSession& s = Open();
    Arrow(Direction::Next, 3);
    ASSERT_EQ(s.EditorLevel(), 4);
    s.ClearGrid();  // the level the case before stored
    // R R R P P P B in row 1, then the empty slots in row 2.
    const int items[] = {ItemRed, ItemRed, ItemRed, ItemPurple, ItemPurple, ItemPurple, ItemBlue};
    for (int col = 1; col <= 7; ++col) {
      s.Choose(items[col - 1]);
      Press(col, 1);
    }
    s.Choose(ItemSquare);
    // Slots go in row 2, columns 1 to emptySlots. Zero slots leave row 2 blank.
    for (int col = 1; col <= c.emptySlots; ++col) Press(col, 2);
    const Board drawn = s.EditorBoard();
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(prompts.informed, c.messages);
    const UserLevel stored = ReadUserLevel(FilePath(), 4);
    EXPECT_TRUE(stored.defined) << "the level is stored all the same";
    EXPECT_TRUE(SameCells(stored.cells, drawn));
  }
}

// A user level file that cannot be read is told at once, naming it and why, and not again at every
// step through the levels.
TEST_F(EditorSessionTest, FileOverTheSizeLimitIsToldAtOnce) {
  {
    // Creates the level file by hand, without writing any levels into it.
    const int fd = ::open(FilePath().c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // 2 << 20 is 2,097,152 bytes. The open must turn this size down with a message naming the
    // path.
    ASSERT_EQ(::ftruncate(fd, 2 << 20), 0);  // sparse: takes no room on the disk
    ::close(fd);
  }
  EditorSession& s = Open();
  ASSERT_EQ(prompts.informed.size(), 1u);
  const std::string& told = prompts.informed[0];
  EXPECT_NE(told.find(FilePath()), std::string::npos) << told;
  EXPECT_NE(told.find("larger than"), std::string::npos) << told;
  EXPECT_EQ(s.DateLabel(), "Created on : NOT DEFINED");
  // Stepping through three more levels does not show the unreadable-file message again.
  Arrow(Direction::Next, 3);
  EXPECT_EQ(prompts.informed.size(), 1u) << "told once";
}

TEST_F(EditorSessionTest, FileTheUserMayNotReadIsToldAtOnce) {
  Store(1, Pattern(1));
  // The folder is opened to all users, while the file itself is readable only by its owner.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(FilePath().c_str(), 0600), 0);
  // The check for root comes after the two chmod calls, so they run even when the test is skipped.
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the editor as another user";
  const std::string path = FilePath();
  // The lambda's return value is the number of failed checks, so each check below adds one on
  // failure and zero means all passed.
  const int failures = RunAsOrdinaryUser([&] {
    // Uses its own prompts object and session, built inside the lambda, rather than the fixture's.
    ScriptedPrompts told;
    EditorSession s(folder.Path(), TestPictures(), told, [] { return std::string(Today); });
    s.Show();
    int failed = told.informed.size() != 1;
    failed += !told.informed.empty() && told.informed[0].find(path) == std::string::npos;
    failed +=
        !told.informed.empty() && told.informed[0].find("Permission denied") == std::string::npos;
    failed += s.DateLabel() != "Created on : NOT DEFINED";
    return failed;
  });
  EXPECT_EQ(failures, 0);
}

// After a save the labels show what the file now holds: the date just written, and the name of
// the file the save used.
TEST_F(EditorSessionTest, SaveShowsTheDateWrittenAndTheFileUsed) {
  EditorSession& s = Open();
  ASSERT_EQ(s.DateLabel(), "Created on : NOT DEFINED");
  Press(1, 1);
  ASSERT_TRUE(s.Save());
  // After a save, the date label shows the date just written, not the NOT DEFINED it showed
  // before.
  EXPECT_EQ(s.DateLabel(), std::string("Created on : ") + Today);
  EXPECT_EQ(s.FileLabel(), folder.Path() + " levels.vrl");
  EXPECT_TRUE(FileExists(folder / "levels.vrl"));
}

TEST_F(EditorSessionTest, FileLabelNamesTheFileInUseWhateverItsCase) {
  // Three spellings of the file name differing only in case, each in its own folder. The session
  // must find and keep using whichever one exists.
  for (const char* name : {"Levels.vrl", "LEVELS.VRL", "levels.vrl"}) {
    SCOPED_TRACE(name);
    // A fresh folder for each name, so only one spelling exists at a time.
    TempFolder own;
    ASSERT_TRUE(WriteUserLevel(own / name, 1, Pattern(1), "01/02/2003").ok());
    EditorSession s(own.Path(), TestPictures(), prompts, [] { return std::string(Today); });
    s.Show();
    EXPECT_EQ(s.FileLabel(), own.Path() + " " + name);
    // An edit is needed so that Save has something to write.
    s.PressOnGrid(0, 0);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(s.FileLabel(), own.Path() + " " + name);
    EXPECT_EQ(ReadUserLevel(own / name, 1).date, Today) << "saved into that file";
  }
}

TEST_F(EditorSessionTest, FailedWriteKeepsTheFileAndSaysWhy) {
  Store(1, Pattern(1));
  const std::string before = ReadFileText(FilePath());
  EditorSession& s = Open();
  s.Choose(ItemBlank);
  s.FillGrid();
  // The file now holds a blank level 1.
  ASSERT_TRUE(s.Save());  // the file now holds a blank level 1
  const std::string saved = ReadFileText(FilePath());
  ASSERT_NE(saved, before);
  s.Choose(ItemSquare);
  Press(1, 1);  // an unchanged level would not be written again
  prompts.informed.clear();
  {
    // The limit lasts only for this block. Half the saved size is smaller than what is already on
    // disk, so the write is refused.
    FileSizeLimit limit(saved.size() / 2);
    EXPECT_FALSE(s.Save());
  }
  // The failed save leaves the file byte for byte as the last successful save wrote it.
  EXPECT_EQ(ReadFileText(FilePath()), saved);
  EXPECT_EQ(s.StatusLabel(), "Status: Not Saved");
  EXPECT_TRUE(s.Unsaved());
  // With one slot at [1][1], there are three colour messages, the too-little warning and the
  // empty-slot warning. The failure message comes after these five.
  ASSERT_EQ(prompts.informed.size(), 6u) << "five warnings, then the failure";
  const std::string& failure = prompts.informed.back();
  EXPECT_NE(failure.find("User level 1 was not saved"), std::string::npos) << failure;
  EXPECT_NE(failure.find(FilePath()), std::string::npos) << failure;
  EXPECT_NE(failure.find("File too large"), std::string::npos) << failure;
}

TEST_F(EditorSessionTest, StatusSavedOnlyAfterTheWriteSucceeded) {
  EditorSession& s = Open();
  Press(1, 1);
  std::vector<std::string> statusDuringWarnings;
  // The callback runs on every change notification, so it records the status at each message box
  // during the save.
  s.SetOnChanged([&] { statusDuringWarnings.push_back(s.StatusLabel()); });
  ASSERT_TRUE(s.Save());
  ASSERT_GE(statusDuringWarnings.size(), 2u);
  // While the warnings are shown, the status still says Not Saved; it turns to Saved only after
  // the write.
  EXPECT_EQ(statusDuringWarnings.front(), "Status: Not Saved");
  EXPECT_EQ(statusDuringWarnings.back(), "Status: Saved To File");
}

TEST_F(EditorSessionTest, LeavingAsksOnlyWithUnsavedEdits) {
  EditorSession& s = Open();
  // With no edits, leaving is allowed without asking.
  EXPECT_TRUE(s.MayLeave());
  EXPECT_TRUE(prompts.asked.empty());
  Press(1, 1);
  prompts.answers = {UnsavedChoice::Cancel, UnsavedChoice::Discard};
  EXPECT_FALSE(s.MayLeave());
  // Discard allows leaving without writing. The edits still count as unsaved, so the next call
  // asks again.
  EXPECT_TRUE(s.MayLeave());
  EXPECT_EQ(prompts.asked, (std::vector<int>{1, 1}));
  EXPECT_FALSE(FileExists(FilePath()));
  prompts.answers = {UnsavedChoice::Save};
  // A Save answer writes level 1 and then allows leaving.
  EXPECT_TRUE(s.MayLeave());
  EXPECT_EQ(ReadUserLevel(FilePath(), 1).cells[1][1], CellEmpty);
}

TEST_F(EditorSessionTest, SaveAnswerThatFailsStaysOnTheLevel) {
  Store(2, Pattern(2));
  const std::string before = ReadFileText(FilePath());
  EditorSession& s = Open();
  Press(1, 1);
  prompts.answers = {UnsavedChoice::Save};
  {
    // A limit at the file's present size makes the save fail. The step is then refused, as if
    // Cancel had been answered.
    FileSizeLimit limit(before.size());
    Arrow(Direction::Next);
  }
  // The session stays on level 1, the edit at [1][1] is kept, and the file is unchanged.
  EXPECT_EQ(s.EditorLevel(), 1);
  EXPECT_EQ(s.EditorBoard()[1][1], CellEmpty);
  EXPECT_EQ(ReadFileText(FilePath()), before);
}

TEST_F(EditorSessionTest, DamagedLevelLoadsWhatIsValidTellsOnceAndSavesWhole) {
  // Writes the raw file text by hand, with CRLF line ends.
  WriteFileText(FilePath(),
                "[User Level]\r\nLevel 1 Creation Date=today\r\nLevel 1 Data=1236x1111\r\n");
  EditorSession& s = Open();
  ASSERT_EQ(prompts.informed.size(), 1u);
  EXPECT_NE(prompts.informed[0].find("User level 1"), std::string::npos);
  EXPECT_NE(prompts.informed[0].find(FilePath()), std::string::npos);
  // Cells are read in order into row 1. The four before the bad character load, and every later
  // cell stays CellNone.
  EXPECT_EQ(s.EditorBoard()[1][1], CellEmpty);
  EXPECT_EQ(s.EditorBoard()[2][1], CellRed);
  EXPECT_EQ(s.EditorBoard()[3][1], CellPurple);
  EXPECT_EQ(s.EditorBoard()[4][1], CellBlue);
  EXPECT_EQ(s.EditorBoard()[5][1], CellNone);
  EXPECT_EQ(s.EditorBoard()[6][1], CellNone) << "nothing after the fault";
  // The stored date text is shown as it stands, even though it is not in date form.
  EXPECT_EQ(s.DateLabel(), "Created on : today");
  prompts.informed.clear();
  // The save writes the whole board as it is now shown, so the level reads back undamaged.
  ASSERT_TRUE(s.Save());
  const UserLevel stored = ReadUserLevel(FilePath(), 1);
  EXPECT_FALSE(stored.damaged);
  EXPECT_TRUE(SameCells(stored.cells, s.EditorBoard()));
}

// A target mark or any digit but 0, 1, 2, 3 and 6 is damage, as in the game: the editor says so
// and shows the level up to it; a save stores a whole level of level codes.
TEST_F(EditorSessionTest, AMarkOrOtherDigitIsDamageShownUpToIt) {
  Board odd{};
  odd[1][1] = CellRed;
  odd[2][1] = CellCloneTarget;
  // A bare number with no named cell code. Because loading stops at [2][1], this cell is never
  // reached.
  odd[3][1] = 9;
  Store(1, odd);
  EditorSession& s = Open();
  ASSERT_EQ(prompts.informed.size(), 1u);
  EXPECT_NE(prompts.informed[0].find("damaged"), std::string::npos) << prompts.informed[0];
  EXPECT_EQ(s.EditorBoard()[1][1], CellRed);
  // Loading stops at the target mark in [2][1], so neither that cell nor the one after it is
  // shown.
  EXPECT_EQ(s.EditorBoard()[2][1], CellNone);
  EXPECT_EQ(s.EditorBoard()[3][1], CellNone);
  ASSERT_TRUE(s.Save());
  const UserLevel stored = ReadUserLevel(FilePath(), 1);
  EXPECT_FALSE(stored.damaged);
  EXPECT_EQ(stored.cells[1][1], CellRed);
  EXPECT_EQ(stored.cells[2][1], CellNone);
}

TEST_F(EditorSessionTest, TheFirstSaveCreatesAMissingDataFolderAndTheLabelNamesIt) {
  // The trailing slash is kept in the path. The file label joins this folder and the file name
  // with a space.
  const std::string data = folder / "share/DRAVELON/";
  EditorSession s(data, TestPictures(), prompts, [] { return std::string(Today); });
  s.Show();
  EXPECT_EQ(s.FileLabel(), data + " levels.vrl");
  s.PressOnGrid(0, 0);
  // The save creates the missing folders on its way to writing the file.
  ASSERT_TRUE(s.Save());
  struct stat st {};
  ASSERT_EQ(::stat((folder / "share/DRAVELON").c_str(), &st), 0);
  // Masked with 0777, the mode of the new folder must allow its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a new data folder is the user's alone";
  EXPECT_TRUE(ReadUserLevel(data + "levels.vrl", 1).defined);
}

}  // namespace
