// The options screen and the main menu as the player sees them: the text of every row read back
// from the glyphs on the screen, the help lines from the stand-in canvas text, the level preview
// pixel by pixel, and pictures with holes that must let what lies under them show through. The
// expected texts are written out by hand, the expected preview is painted here from the screen's
// own rules (which cells, where, in which order); nothing is taken from the code that draws it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "BitmapFont.h"
#include "BoardFixtures.h"
#include "GameHarness.h"
#include "TestCatalogue.h"
#include "UnitNiveaux.h"
#include "UserLevelFile.h"

namespace {

// Cell k of the font strip, as the strip is laid out: "/", the digits, "$" (also "@"), "A".."Z".
constexpr std::string_view CellCharacters = "/0123456789$ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::uint8_t Background = 0;  // the star field is off and no game runs
constexpr std::uint8_t PanelColour = TestImageColour(34);
constexpr std::uint8_t DotColour = TestImageColour(38);

class OptionsScreen : public testing::Test {
 protected:
  OptionsScreen() {
    // Glyph cell k is a solid block of colour k + 1, so each glyph on the screen says its letter.
    engine::Surface strip(912, 36, 0);
    for (int k = 0; k < GlyphCellCount; ++k) {
      const engine::Rect r = GlyphRect(k);
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) strip.At(x, y) = static_cast<std::uint8_t>(k + 1);
      }
    }
    h.engine.SetImage(FontImage, std::move(strip));
    h.form.StarFieldOn = false;
  }

  // The options screen with these options and the cursor on `row`, as one frame draws it.
  void Show(const GameOptions& options, std::uint8_t row, bool blink = false) {
    h.form.settings.options = options;
    h.form.phase.MenuShown = true;
    h.form.phase.OptionsShown = true;
    h.form.menu.MenuCursor = row;
    h.form.blink.BlinkPhase = blink;
    h.Frame();
  }

  std::uint8_t Pixel(int x, int y) { return h.engine.BackSurface().At(x, y); }

  // The bitmap text whose first character cell starts at x + 20 (as Affichetexte places it), read
  // from the middle of each glyph; a character without a glyph reads as a space. Trailing spaces
  // are dropped.
  std::string TextAt(int x, int y) {
    std::string text;
    for (int gx = x + GlyphWidth; gx + GlyphWidth <= engine::ScreenWidth; gx += GlyphWidth) {
      const std::uint8_t colour = Pixel(gx + GlyphWidth / 2, y + GlyphHeight / 2);
      const bool glyph = colour >= 1 && colour <= CellCharacters.size();
      text += glyph ? CellCharacters[colour - 1] : ' ';
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // A canvas text line at (120, y) as the headless stand-in draws it: "#" where a character cell
  // holds ink, a space where it holds none. Trailing spaces are dropped.
  std::string InkAt(int y) {
    std::string ink;
    for (int x = 120; x + engine::HeadlessTextCellWidth <= engine::ScreenWidth;
         x += engine::HeadlessTextCellWidth) {
      ink += Pixel(x + 3, y + 6) != Background ? '#' : ' ';
    }
    return ink.substr(0, ink.find_last_not_of(' ') + 1);
  }
  // What InkAt gives for a text: ink for every character but a space.
  static std::string InkOf(const std::string& text) {
    std::string ink = text;
    for (char& c : ink) c = c == ' ' ? ' ' : '#';
    return ink.substr(0, ink.find_last_not_of(' ') + 1);
  }

  GameHarness h;
};

// ------------------------------------------------------------------ the rows

struct RowsCase {
  const char* name;
  GameOptions options;
  std::vector<std::string> rows;  // at y = 50, 100, ..., 350
  std::vector<bool> icons;        // the small creatures of players 1, 2, 3
};

void PrintTo(const RowsCase& c, std::ostream* os) {
  *os << c.name;
}

class OptionRows : public OptionsScreen, public testing::WithParamInterface<RowsCase> {};

TEST_P(OptionRows, ShowTheirTexts) {
  const RowsCase& c = GetParam();
  h.form.settings.playerName = {"", "ANN", "BOB", "CY"};
  Show(c.options, 0);
  const int rowX[7] = {100, 100, 100, 150, 150, 150, 100};
  for (int row = 0; row < 7; ++row) {
    EXPECT_EQ(TextAt(rowX[row], 50 * row + 50), c.rows[static_cast<std::size_t>(row)])
        << "row " << row;
  }
  for (int p = 1; p <= 3; ++p) {
    const bool shown = Pixel(115 + 20, 50 * (p + 2) + 40 + 20) == TestImageColour(22 + p);
    EXPECT_EQ(shown, c.icons[static_cast<std::size_t>(p - 1)]) << "icon of player " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionRows,
    testing::Values(RowsCase{"Free",
                             {GameTypeFree, 2, 12, {0, 2, 1, 1}, 1},
                             {"GAME TYPE FREE", "NUMBER OF PLAYERS  2", "SELECTED LEVEL   12",
                              "HUMAN   ANN", "COMPUTER", "", "INTELLIGENCE  STUPID"},
                             {true, true, false}},
                    RowsCase{"UserLevel",
                             {GameTypeUserLevel, 3, 7, {0, 1, 2, 0}, 3},
                             {"GAME TYPE USER LEVEL", "NUMBER OF PLAYERS  3", "USER LEVEL   7",
                              "COMPUTER", "HUMAN   BOB", "HUMAN   CY", "INTELLIGENCE  EXPERT"},
                             {true, true, true}},
                    // A challenge shows its own values whatever was stored.
                    RowsCase{"Challenge",
                             {GameTypeChallenge, 2, 40, {0, 1, 2, 2}, 2},
                             {"GAME TYPE CHALLENGE", "NUMBER OF PLAYERS  3", "SELECTED LEVEL   1",
                              "HUMAN   ANN", "COMPUTER", "COMPUTER", "INTELLIGENCE  NORMAL"},
                             {true, true, true}},
                    // Values only an edited settings file gives, shown as stored.
                    RowsCase{"OnePlayerAndNoDifficulty",
                             {GameTypeFree, 1, 0, {0, 0, 1, 1}, 0},
                             {"GAME TYPE FREE", "NUMBER OF PLAYERS  1", "SELECTED LEVEL   0",
                              "HUMAN   ANN", "", "", "INTELLIGENCE"},
                             {true, false, false}},
                    RowsCase{"UnknownGameTypeAndDifficulty",
                             {0, 3, 60, {0, 7, 1, 0}, 5},
                             {"", "NUMBER OF PLAYERS  3", "SELECTED LEVEL   60", "HUMAN   ANN",
                              "COMPUTER", "HUMAN   CY", "INTELLIGENCE"},
                             {true, true, true}}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsScreen, TheNameBeingEditedShowsItsCursor) {
  h.form.settings.playerName = {"", "ANN", "BOB", "CY"};
  h.form.menu.NameEditing = true;
  Show({GameTypeFree, 3, 5, {0, 2, 2, 2}, 2}, 4, true);
  EXPECT_EQ(TextAt(150, 200), "HUMAN   ANN");
  EXPECT_EQ(TextAt(150, 250), "HUMAN   BOB/") << "the cursor glyph in the marker's place";
  EXPECT_EQ(TextAt(150, 300), "HUMAN   CY");
  h.form.blink.BlinkPhase = false;
  h.Frame();
  EXPECT_EQ(TextAt(150, 250), "HUMAN   BOB");
}

// ------------------------------------------------------------------ the help lines

TEST_F(OptionsScreen, HelpLinesPerRow) {
  const std::string move = " Move arrows LEFT RIGHT to change opponent type ";
  const std::string name = " Press Enter to change Player Name ";
  const std::string locked = " In Challenge Mode no change availlable ";
  struct Case {
    std::uint8_t gameType;
    std::uint8_t row;
    std::string line16, line31;
  };
  // Player 1 human, player 2 a computer, player 3 human; a challenge makes 2 and 3 computers.
  const Case cases[] = {
      {GameTypeFree, 0, " Move arrows LEFT RIGHT to select the game Mode ", ""},
      {GameTypeFree, 1, " Move arrows LEFT RIGHT to select how many players are in the game ", ""},
      {GameTypeFree, 2, " Move arrows LEFT RIGHT to select start level ", ""},
      {GameTypeFree, 3, move, name},
      {GameTypeFree, 4, move, ""},
      {GameTypeFree, 5, move, name},
      {GameTypeFree, 6, " Move arrows LEFT RIGHT to change difficulty ", ""},
      {GameTypeChallenge, 0, " Move arrows LEFT RIGHT to select the game Mode ", ""},
      {GameTypeChallenge, 1, " Challenge mode is 3 players ", ""},
      {GameTypeChallenge, 2, " In challenge mode first level is 1 ", ""},
      {GameTypeChallenge, 3, locked, name},
      {GameTypeChallenge, 4, locked, ""},
      {GameTypeChallenge, 5, locked, ""},
      {GameTypeChallenge, 6, " Move arrows LEFT RIGHT to change difficulty ", ""},
  };
  const std::string esc = " Press ESC to go back.  Move arrows UP DOWN LEFT and RIGHT to select ";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.gameType) << " row " << int(c.row));
    Show({c.gameType, 3, 5, {0, 2, 1, 0}, 2}, c.row);
    ASSERT_NE(Pixel(120 + 7 + 3, 1 + 6), Background) << "the ink must differ from the background";
    EXPECT_EQ(InkAt(16), InkOf(c.line16));
    EXPECT_EQ(InkAt(31), InkOf(c.line31));
    EXPECT_EQ(InkAt(1), InkOf(esc));
  }
}

TEST_F(OptionsScreen, HelpLinesCycleThroughTheirColours) {
  struct Case {
    std::uint8_t colour, step;
    engine::Rgb rgb;  // worked out by hand: C = step + 100
  };
  const Case cases[] = {
      {1, 0, {20, 20, 100}},  {1, 150, {20, 20, 250}}, {2, 0, {100, 20, 20}},
      {2, 70, {170, 20, 20}}, {3, 10, {110, 20, 110}}, {3, 150, {250, 20, 250}},
  };
  const engine::Palette& palette = h.engine.GetPalette();
  const auto distance = [](engine::Rgb a, engine::Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << int(c.colour) << " step " << int(c.step));
    h.form.blink.RampColour = c.colour;
    h.form.blink.RampStep = c.step;
    Show({GameTypeFree, 3, 5, {0, 2, 1, 0}, 2}, 0);
    int best = INT_MAX;
    for (const engine::Rgb& entry : palette) best = std::min(best, distance(entry, c.rgb));
    for (const int y : {1 + 6, 16 + 6}) {
      const engine::Rgb shown = palette[Pixel(120 + 7 + 3, y)];
      EXPECT_EQ(distance(shown, c.rgb), best) << "the palette colour nearest to the line's colour";
    }
  }
}

// ------------------------------------------------------------------ the level preview

// The image of a preview slot with a colour for every pixel (140 + x + 10 y), so that where two
// miniatures overlap the screen tells which was drawn last.
engine::Surface GradientSlot() {
  engine::Surface slot(10, 11, 0);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 10; ++x) slot.At(x, y) = static_cast<std::uint8_t>(140 + x + 10 * y);
  }
  return slot;
}

// The panel and its miniatures painted from the screen's rules: cell (c, r) at one fifth of its
// board place plus (510, 170), built-in levels column by column and each column top down, user
// levels from the bottom row up and each row left to right; a slot for an empty slot or a
// creature, and a creature's 2 x 3 dot at (5, 3) inside it.
engine::Surface PaintedPreview(const Board& cells, bool userLevel, int sizeX, int sizeY) {
  engine::Surface screen(engine::ScreenWidth, engine::ScreenHeight, Background);
  for (int y = 155; y < 255; ++y) {
    for (int x = 505; x < 635; ++x) screen.At(x, y) = PanelColour;
  }
  const engine::Surface slot = GradientSlot();
  const auto paint = [&](int c, int r) {
    const int code = cells[c][r];
    if (code != CellEmpty && code != CellRed && code != CellPurple && code != CellBlue) return;
    const int x = (c * (sizeX + 40) + r * 10 - 50) / 5 + 510;
    const int y = (r * (sizeY + 20) + c * 5) / 5 + 170;
    for (int dy = 0; dy < 11; ++dy) {
      for (int dx = 0; dx < 10; ++dx) screen.At(x + dx, y + dy) = slot.At(dx, dy);
    }
    if (code == CellEmpty) return;
    for (int dy = 0; dy < 3; ++dy) {
      for (int dx = 0; dx < 2; ++dx) screen.At(x + 5 + dx, y + 3 + dy) = DotColour;
    }
  };
  if (userLevel) {
    for (int r = 10; r >= 1; --r) {
      for (int c = 1; c <= 10; ++c) paint(c, r);
    }
  } else {
    for (int c = 1; c <= 10; ++c) {
      for (int r = 1; r <= 10; ++r) paint(c, r);
    }
  }
  return screen;
}

struct PreviewCase {
  int level;
  int sizeX, sizeY;
};

void PrintTo(const PreviewCase& c, std::ostream* os) {
  *os << "level " << c.level << " spacing " << c.sizeX << ", " << c.sizeY;
}

class LevelPreview : public OptionsScreen, public testing::WithParamInterface<PreviewCase> {
 protected:
  void ExpectPreview(const Board& cells, bool userLevel) {
    const PreviewCase& c = GetParam();
    const engine::Surface expected = PaintedPreview(cells, userLevel, c.sizeX, c.sizeY);
    int wrong = 0;
    for (int y = 155; y < 270 && wrong < 5; ++y) {
      for (int x = 505; x < engine::ScreenWidth && wrong < 5; ++x) {
        if (Pixel(x, y) != expected.At(x, y)) {
          ++wrong;
          ADD_FAILURE() << "at (" << x << ", " << y << "): " << int(Pixel(x, y)) << ", painted "
                        << int(expected.At(x, y));
        }
      }
    }
  }
};

TEST_P(LevelPreview, BuiltInLevelColumnByColumn) {
  const PreviewCase& c = GetParam();
  h.engine.SetImage(26, GradientSlot());
  h.form.settings.SIZEX = c.sizeX;
  h.form.settings.SIZEY = c.sizeY;
  Show({GameTypeFree, 3, static_cast<std::uint8_t>(c.level), {0, 2, 2, 2}, 2}, 2);
  ExpectPreview(BuiltInLevel(c.level), false);
}

TEST_P(LevelPreview, UserLevelFromTheBottomRowUp) {
  const PreviewCase& c = GetParam();
  // A user level made of the built-in level's cells, so every case has its own board.
  ASSERT_TRUE(WriteUserLevel(h.folders.UserLevelFile(), c.level, BuiltInLevel(c.level), "d").ok());
  h.engine.SetImage(26, GradientSlot());
  h.form.settings.SIZEX = c.sizeX;
  h.form.settings.SIZEY = c.sizeY;
  Show({GameTypeUserLevel, 3, static_cast<std::uint8_t>(c.level), {0, 2, 2, 2}, 2}, 2);
  ExpectPreview(BuiltInLevel(c.level), true);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPreview,
                         testing::Values(PreviewCase{1, 7, 7}, PreviewCase{2, 7, 7},
                                         PreviewCase{12, 7, 7}, PreviewCase{33, 7, 7},
                                         PreviewCase{50, 7, 7}, PreviewCase{12, 0, 13},
                                         PreviewCase{27, 13, 0}));

TEST_F(OptionsScreen, NoneBlinksWhileNoUserLevelFileIsFound) {
  struct Case {
    bool filePresent, blink;
    std::string shown;
  };
  for (const Case& c : {Case{false, true, "NONE"}, Case{false, false, ""}, Case{true, true, ""}}) {
    SCOPED_TRACE(testing::Message() << "file " << c.filePresent << " blink " << c.blink);
    if (c.filePresent) {
      ASSERT_TRUE(WriteUserLevel(h.folders.UserLevelFile(), 9, MakeBoard({}, CellNone), "d").ok());
    }
    h.form.UserLevelFilePresent = c.filePresent;
    Show({GameTypeUserLevel, 3, 3, {0, 2, 2, 2}, 2}, 2, c.blink);
    EXPECT_EQ(TextAt(510, 190), c.shown);
  }
}

// ------------------------------------------------------------------ see-through pictures

// The picture with one hole (colour 0) at (hx, hy) in its solid block.
void Punch(engine::HeadlessEngine& engine, int image, int hx, int hy) {
  engine::Surface picture = engine.Image(image);
  picture.At(hx, hy) = 0;
  engine.SetImage(image, std::move(picture));
}

TEST_F(OptionsScreen, MainMenuPicturesLetTheFrameShowThrough) {
  constexpr std::uint8_t Under = 77;
  for (const int image : {0, 1, 3}) Punch(h.engine, image, 5, 5);
  h.form.phase.MenuShown = true;
  h.form.phase.OptionsShown = false;
  for (const std::uint8_t entry : {1, 2, 3}) {
    h.form.menu.MenuCursor = entry;
    h.engine.Fill(Under);
    h.form.AfficheMenu();
    EXPECT_EQ(Pixel(175 + 5, 90 + 5), Under) << "entry " << int(entry);
    EXPECT_EQ(Pixel(175 + 6, 90 + 5), TestImageColour(entry == 3 ? 3 : entry - 1));
  }
}

TEST_F(OptionsScreen, PicturesOverThePanelAndTheFrameAreSeeThroughThePanelIsNot) {
  constexpr std::uint8_t Under = 77;
  // A user level with a red creature at (1, 1) and an empty slot at (2, 1): their miniatures lie
  // at (511, 176) and (520, 177), the creature's dot at (516, 179).
  ASSERT_TRUE(WriteUserLevel(h.folders.UserLevelFile(), 5,
                             MakeBoard({{1, 1, CellRed}, {2, 1, CellEmpty}}, CellNone), "d")
                  .ok());
  for (const int image : {23, 24, 25, 26, 33, 34}) Punch(h.engine, image, 5, 5);
  Punch(h.engine, 38, 60, 60);  // the dot's top-left pixel
  h.form.UserLevelFilePresent = true;
  h.form.settings.options = {GameTypeUserLevel, 3, 5, {0, 2, 2, 2}, 2};
  h.form.phase.MenuShown = true;
  h.form.phase.OptionsShown = true;
  h.form.menu.MenuCursor = 1;
  h.form.blink.BlinkPhase = false;  // the pointer at x = 75
  h.engine.Fill(Under);
  h.form.AfficheMenu();

  EXPECT_EQ(Pixel(75 + 5, 100 + 5), Under) << "pointer";
  EXPECT_EQ(Pixel(115 + 5, 190 + 5), Under) << "player 1's creature";
  EXPECT_EQ(Pixel(115 + 5, 240 + 5), Under) << "player 2's creature";
  EXPECT_EQ(Pixel(115 + 5, 290 + 5), Under) << "player 3's creature";
  EXPECT_EQ(Pixel(505 + 5, 155 + 5), Background) << "the panel is copied whole, its hole too";
  EXPECT_EQ(Pixel(520 + 5, 177 + 5), PanelColour) << "the empty slot's miniature";
  EXPECT_EQ(Pixel(516, 179), TestImageColour(26)) << "the dot's hole shows the slot under it";
  EXPECT_EQ(Pixel(517, 179), DotColour);
}

}  // namespace
