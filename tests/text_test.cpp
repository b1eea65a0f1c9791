// Bitmap text and numbers: the glyph mapping, where Affichetexte puts each glyph cell, the name
// cursor, the cut at the screen edge, and the digit pictures of Affichenombre.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BitmapFont.h"
#include "Didada.h"
#include "GameFolders.h"
#include "TestCatalogue.h"
#include "engine/HeadlessEngine.h"

namespace {

TEST(GlyphCell, MapsTheFontCharacters) {
  struct Case {
    char ch;
    int cell;
  };
  const Case cases[] = {{'/', 0},  {'0', 1},  {'5', 6},  {'9', 10}, {'$', 11},
                        {'@', 11}, {'A', 12}, {'M', 24}, {'Z', 37}};
  for (const Case& c : cases) {
    ASSERT_TRUE(GlyphCell(static_cast<unsigned char>(c.ch)).has_value()) << c.ch;
    EXPECT_EQ(*GlyphCell(static_cast<unsigned char>(c.ch)), c.cell) << c.ch;
  }
}

TEST(GlyphCell, EveryOtherByteShowsNothing) {
  for (int ch = 0; ch < 256; ++ch) {
    const bool mapped =
        ch == '/' || (ch >= '0' && ch <= '9') || ch == '$' || ch == '@' || (ch >= 'A' && ch <= 'Z');
    EXPECT_EQ(GlyphCell(static_cast<unsigned char>(ch)).has_value(), mapped) << ch;
  }
}

TEST(GlyphCell, CursorMarkersBelongToTheNameRows) {
  EXPECT_EQ(CursorMarkerRow('?'), 3);
  EXPECT_EQ(CursorMarkerRow('*'), 4);
  EXPECT_EQ(CursorMarkerRow('!'), 5);
  EXPECT_EQ(CursorMarkerRow('/'), 0);
  EXPECT_EQ(CursorMarkerRow('A'), 0);
}

TEST(GlyphRect, CellsAre20By30Every24Pixels) {
  const engine::Rect first = GlyphRect(0), last = GlyphRect(37);
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(first.right, 22);
  EXPECT_EQ(first.top, 0);
  EXPECT_EQ(first.bottom, 30);
  EXPECT_EQ(last.left, 890);
  EXPECT_EQ(last.right, 910);
}

// The game window on the headless engine with stand-in images; the font strip's cell k is a solid
// block of colour k + 1, so every glyph on the back surface says which cell it came from.
class Text : public testing::Test {
 protected:
  Text() : engine(100000), form(engine, folders.Paths()) {
    InstallTestCatalogue(engine);
    engine::Surface strip(912, 36, 0);
    for (int k = 0; k < GlyphCellCount; ++k) {
      const engine::Rect r = GlyphRect(k);
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) strip.At(x, y) = static_cast<std::uint8_t>(k + 1);
      }
    }
    engine.SetImage(FontImage, std::move(strip));
    engine.Fill(0);
  }

  struct Glyph {
    int x, y, cell;
  };
  // The back surface holds exactly these glyph cells on colour 0.
  void ExpectGlyphs(const std::vector<Glyph>& glyphs) {
    engine::Surface expected(engine::ScreenWidth, engine::ScreenHeight, 0);
    for (const Glyph& g : glyphs) {
      for (int y = g.y; y < g.y + GlyphHeight; ++y) {
        for (int x = g.x; x < g.x + GlyphWidth; ++x) {
          expected.At(x, y) = static_cast<std::uint8_t>(g.cell + 1);
        }
      }
    }
    const engine::Surface& back = engine.BackSurface();
    for (int y = 0; y < engine::ScreenHeight; ++y) {
      for (int x = 0; x < engine::ScreenWidth; ++x) {
        ASSERT_EQ(back.At(x, y), expected.At(x, y)) << "at (" << x << ", " << y << ")";
      }
    }
  }

  GameFolders folders;
  engine::HeadlessEngine engine;
  reefwar::TForm1 form;
};

// The font strip's cells of the letters used below, read off the strip's layout: "/" is cell 0,
// the digits 1 to 10, "$" and "@" 11, "A" to "Z" 12 to 37.
int Cell(char ch) {
  // Worked out by hand from the layout above.
  constexpr std::pair<char, int> cells[] = {
      {'A', 12}, {'B', 13}, {'C', 14}, {'D', 15}, {'E', 16}, {'F', 17}, {'G', 18},
      {'M', 24}, {'N', 25}, {'O', 26}, {'R', 29}, {'S', 30}, {'U', 32}, {'V', 33},
  };
  for (const auto& [letter, cell] : cells) {
    if (letter == ch) return cell;
  }
  ADD_FAILURE() << "no hand-worked cell for " << ch;
  return -1;
}

TEST_F(Text, GameOverStandsTwentyPixelsPerCharacterFromX) {
  form.Affichetexte(210, 210, "GAME OVER");
  ExpectGlyphs({{230, 210, Cell('G')},
                {250, 210, Cell('A')},
                {270, 210, Cell('M')},
                {290, 210, Cell('E')},
                {330, 210, Cell('O')},
                {350, 210, Cell('V')},
                {370, 210, Cell('E')},
                {390, 210, Cell('R')}});
}

TEST_F(Text, CharactersWithoutAGlyphTakeTheirRoomAndShowNothing) {
  form.Affichetexte(100, 100, "ab$c@/9 -Z");
  ExpectGlyphs({{160, 100, 11}, {200, 100, 11}, {220, 100, 0}, {240, 100, 10}, {300, 100, 37}});
}

TEST_F(Text, ANegativeXDrawsTheFirstGlyphAtXPlus20) {
  form.Affichetexte(-7, 440, "RED");
  ExpectGlyphs({{13, 440, Cell('R')}, {33, 440, Cell('E')}, {53, 440, Cell('D')}});
}

TEST_F(Text, EmptyTextDrawsNothing) {
  form.Affichetexte(0, 0, "");
  ExpectGlyphs({});
}

TEST_F(Text, GlyphsThatWouldLeaveTheScreenAreLeftOut) {
  // A long name from an edited settings file: cut at the right edge, the frame goes on.
  EXPECT_NO_THROW(form.Affichetexte(470, 440, "ABCDEFGHIJ"));
  ExpectGlyphs({{490, 440, Cell('A')},
                {510, 440, Cell('B')},
                {530, 440, Cell('C')},
                {550, 440, Cell('D')},
                {570, 440, Cell('E')},
                {590, 440, Cell('F')},
                {610, 440, Cell('G')}});
}

TEST_F(Text, EveryScreenEdgeCutsWholeGlyphs) {
  struct Case {
    int x, y;
    std::vector<int> drawnXs;  // for the text "AB"
  };
  const Case cases[] = {
      {-40, 0, {0}},           // A at -20 is cut, B at 0 stands
      {-41, 0, {}},            // B at -1 is cut too
      {580, 450, {600, 620}},  // B ends on the last column and row
      {581, 450, {601}},       // B at 621 would end one column outside
      {0, 451, {}},            // one row too low
      {0, -1, {}},             // one row too high
      {INT_MAX - 5, 0, {}},    // far to the right, without overflowing
      {INT_MIN, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    engine.Fill(0);
    EXPECT_NO_THROW(form.Affichetexte(c.x, c.y, "AB"));
    std::vector<Glyph> glyphs;
    for (int x : c.drawnXs) glyphs.push_back({x, c.y, Cell(x == c.x + 20 ? 'A' : 'B')});
    ExpectGlyphs(glyphs);
  }
}

TEST_F(Text, NameCursorBlinksOnlyAfterTheNameBeingTyped) {
  struct Case {
    bool editing, blink;
    int cursorRow;
    std::vector<int> drawnMarkers;  // 0 for "?", 1 for "*", 2 for "!"
  };
  const Case cases[] = {
      {true, true, 3, {0}}, {true, true, 4, {1}}, {true, true, 5, {2}},
      {true, false, 3, {}}, {false, true, 3, {}}, {true, true, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.editing << c.blink << c.cursorRow);
    form.menu.NameEditing = c.editing;
    form.blink.BlinkPhase = c.blink;
    form.menu.MenuCursor = static_cast<std::uint8_t>(c.cursorRow);
    engine.Fill(0);
    form.Affichetexte(150, 200, "BOB?");
    form.Affichetexte(150, 250, "ANN*");
    form.Affichetexte(150, 300, "SUE!");
    std::vector<Glyph> glyphs = {
        {170, 200, Cell('B')}, {190, 200, Cell('O')}, {210, 200, Cell('B')},
        {170, 250, Cell('A')}, {190, 250, Cell('N')}, {210, 250, Cell('N')},
        {170, 300, Cell('S')}, {190, 300, Cell('U')}, {210, 300, Cell('E')},
    };
    for (int m : c.drawnMarkers) glyphs.push_back({230, 200 + 50 * m, CursorGlyphCell});
    ExpectGlyphs(glyphs);
  }
}

// Numbers: the stand-in digit images are solid blocks of colour 100 + image index.
TEST_F(Text, NumbersDrawTheTensOnlyWhenThereAreAny) {
  struct Case {
    int n;
    int tensImage;  // -1: the tens place stays empty
    int unitsImage;
  };
  const Case cases[] = {{7, -1, 17},  {0, -1, 10},  {10, 11, 10},
                        {56, 15, 16}, {99, 19, 19}, {100, 20, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    engine.Fill(0);
    form.Affichenombre(10, 390, c.n);
    const engine::Surface& back = engine.BackSurface();
    const engine::Surface& units = engine.Image(c.unitsImage);
    // The units picture stands whole at x + 20.
    EXPECT_EQ(back.At(30, 390), TestImageColour(c.unitsImage));
    EXPECT_EQ(back.At(30 + units.Width() - 1, 390 + units.Height() - 1),
              TestImageColour(c.unitsImage));
    EXPECT_EQ(back.At(30 + units.Width(), 390), 0);
    // The tens place, from x up to where the units begin.
    const std::uint8_t tens = c.tensImage < 0 ? 0 : TestImageColour(c.tensImage);
    const int tensRight =
        c.tensImage < 0 ? 30 : 10 + std::min(engine.Image(c.tensImage).Width(), 20);
    EXPECT_EQ(back.At(10, 390), tens);
    EXPECT_EQ(back.At(tensRight - 1, 390 + 20), tens);
    EXPECT_EQ(back.At(9, 390), 0);
  }
}

TEST_F(Text, NumbersAreClippedAtTheScreenEdge) {
  EXPECT_NO_THROW(form.Affichenombre(625, 470, 42));
  EXPECT_EQ(engine.BackSurface().At(639, 479), TestImageColour(14));
}

}  // namespace
