// The marks as people with other colour vision see them. Each player's creature is drawn by the
// game window with MARKS on, from the committed art: on the board, raised in a capture frame, and
// in its score panel. Seen in greyscale and through the protanopia, deuteranopia and tritanopia
// simulations, every two players must differ clearly inside the creature's outline.
//
// The measure: the pixels of one creature whose colour differs by at least DeltaE 20 in CIELAB
// from every pixel of the other creature within one pixel (ColourVision.h; the reach forgives a
// pixel's shift, as between the mirrored purple panel and the others). DeltaE 20 is far beyond a
// just noticeable difference (about 2.3): such colours side by side are told apart at a glance,
// even in greyscale, where only lightness is left. The count is an area because every picture is
// shown at the same scale on the same 640 x 480 screen, so area is what the eye gets to see; it
// must be at least 80 pixels, a 9 x 9 patch, more than half an eye of the board creature. Without
// marks two players' creatures differ by fewer than 20 such pixels in greyscale, and purple and
// blue under protanopia and deuteranopia: the trouble the marks are for, checked below so that the
// measure is seen to find it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "Catalogue.h"
#include "ColourVision.h"
#include "Didada.h"
#include "GameCatalogue.h"
#include "GameFolders.h"
#include "engine/HeadlessEngine.h"

namespace {

using namespace colourvision;

const std::string AssetsFolder = std::string(KRAKLIN_SOURCE_DIR) + "/game/assets";

constexpr double Threshold = 20;  // CIELAB distance
constexpr int Reach = 1;          // pixels
constexpr double Margin = 80;     // pixels of one creature

// The specified plain pictures, by hand: their outlines are the creatures' outlines (a mark lies
// inside the mantle and never changes the outline).
constexpr int PlainCreature[4] = {0, 5, 6, 22};
constexpr int PlainPanel[4] = {0, 38, 39, 40};
constexpr std::uint8_t CreatureCode[4] = {0, CellRed, CellPurple, CellBlue};
// A creature of that player being captured (its old colour is drawn).
constexpr std::uint8_t CapturedCode[4] = {0, CellRedToPurple, CellPurpleToBlue, CellBlueToRed};
constexpr int PanelX[4] = {0, 0, 245, 480};

class ColourVisionOfMarks : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_ = new engine::HeadlessEngine();
    engine_->LoadCatalogue(AssetsFolder, GameCatalogue());
  }
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
  }

  ColourVisionOfMarks() : form(*engine_, folders.Paths()) {
    form.settings.SIZEX = 7;
    form.settings.SIZEY = 7;
    form.play.Bounce = {0, 0, 0, 0};
    form.play.playersInGame = 3;
    form.phase.GameInProgress = true;
    form.phase.MenuShown = true;  // no level title over the panels
  }

  // The rectangle of the back surface at (left, top), seen through the outline of catalogue image
  // `outline` (mirrored when the creature faces the other way).
  Picture Cut(int left, int top, int outline, bool mirror = false) const {
    const engine::Surface& shape = engine_->Image(outline);
    Picture p{shape.Width(), shape.Height(), {}};
    p.pixels.resize(std::size_t(p.width) * p.height);
    const engine::Palette& palette = engine_->GetPalette();
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (shape.At(x, y) == 0) continue;
        const engine::Rgb c = palette[engine_->BackSurface().At(left + x, top + y)];
        p.pixels[std::size_t(y) * p.width + x] = Rgb8{c.r, c.g, c.b};
      }
    }
    return mirror ? Mirrored(p) : p;
  }

  // The board picture of player p's creature at cell (1, 1): the slot at (7, 32), the creature
  // standing at (7, 17) or, in a capture frame, raised to (7, 9).
  Picture BoardPicture(int p, bool marks, bool captured) {
    form.settings.marks = marks;
    form.play.board = {};
    form.play.board[1][1] = captured ? CapturedCode[p] : CreatureCode[p];
    engine_->Fill(0);
    form.play.CreatureCount = {};
    form.DrawBoardAndCount();
    return Cut(7, captured ? 9 : 17, PlainCreature[p]);
  }

  // The score panel as a game draws it, icon and count under it; purple's faces the other way and
  // is mirrored to face as the others do.
  Picture PanelPicture(int p, bool marks) {
    form.settings.marks = marks;
    form.play.CreatureCount = {0, 12, 12, 12};
    engine_->Fill(0);
    form.DrawGameOverlays();
    return Cut(PanelX[p], 365, PlainPanel[p], p == 2);
  }

  static inline engine::HeadlessEngine* engine_ = nullptr;
  GameFolders folders;
  reefwar::TForm1 form;
};

constexpr std::array<std::pair<int, int>, 3> Pairs = {{{1, 2}, {1, 3}, {2, 3}}};

TEST_F(ColourVisionOfMarks, EveryTwoPlayersDifferClearlyInEveryVision) {
  const char* kinds[] = {"board", "capture frame", "score panel"};
  for (int kind = 0; kind < 3; ++kind) {
    std::array<Picture, 4> pictures;
    for (int p = 1; p <= 3; ++p) {
      pictures[p] = kind == 2 ? PanelPicture(p, true) : BoardPicture(p, true, kind == 1);
    }
    for (const Vision vision : Simulated) {
      for (const auto& [first, second] : Pairs) {
        const double pixels =
            DifferingPixels(pictures[first], pictures[second], vision, Threshold, Reach);
        EXPECT_GE(pixels, Margin) << kinds[kind] << ", " << Name(vision) << ": players " << first
                                  << " and " << second;
        RecordProperty(std::string(kinds[kind]) + " " + Name(vision) + " " + std::to_string(first) +
                           std::to_string(second),
                       std::to_string(pixels));
      }
    }
  }
}

// The two target marks differ without colour too (a filled yellow top against a yellow rim round
// a dark slot), with or without MARKS: the same measure and margin as the creatures, over the
// slot's outline.
TEST_F(ColourVisionOfMarks, CloneAndJumpTargetsDifferInEveryVision) {
  for (const bool marks : {false, true}) {
    form.settings.marks = marks;
    std::array<Picture, 2> pictures;
    for (int k = 0; k < 2; ++k) {
      form.play.board = {};
      form.play.board[1][1] = k == 0 ? CellCloneTarget : CellJumpTarget;
      engine_->Fill(0);
      form.play.CreatureCount = {};
      form.DrawBoardAndCount();
      pictures[std::size_t(k)] = Cut(7, 32, image::Slot);
    }
    for (const Vision vision : Simulated) {
      EXPECT_GE(DifferingPixels(pictures[0], pictures[1], vision, Threshold, Reach), Margin)
          << Name(vision) << (marks ? ", marks on" : ", marks off");
    }
  }
}

// Without the marks the measure finds what the players complain of: in greyscale no two players
// differ, and under protanopia and deuteranopia purple and blue do not.
TEST_F(ColourVisionOfMarks, WithoutMarksTheMeasureFindsTheProblem) {
  std::array<Picture, 4> plain;
  for (int p = 1; p <= 3; ++p) plain[p] = BoardPicture(p, false, false);
  for (const auto& [first, second] : Pairs) {
    EXPECT_LT(DifferingPixels(plain[first], plain[second], Vision::Greyscale, Threshold, Reach),
              Margin / 4)
        << first << " and " << second;
  }
  for (const Vision vision : {Vision::Protanopia, Vision::Deuteranopia}) {
    EXPECT_LT(DifferingPixels(plain[2], plain[3], vision, Threshold, Reach), Margin / 4)
        << Name(vision);
  }
  // In full colour they differ nearly everywhere.
  EXPECT_GT(DifferingShare(plain[1], plain[3], Vision::Normal, Threshold, Reach), 0.5);
}

// With MARKS off the game draws exactly the specified pictures, pixel for pixel.
TEST_F(ColourVisionOfMarks, WithoutMarksThePicturesAreTheSpecifiedOnes) {
  for (int p = 1; p <= 3; ++p) {
    for (const bool captured : {false, true}) {
      BoardPicture(p, false, captured);
      const engine::Surface& specified = engine_->Image(PlainCreature[p]);
      const int top = captured ? 9 : 17;
      for (int y = 0; y < specified.Height(); ++y) {
        for (int x = 0; x < specified.Width(); ++x) {
          if (specified.At(x, y) == 0) continue;
          ASSERT_EQ(engine_->BackSurface().At(7 + x, top + y), specified.At(x, y))
              << "player " << p << (captured ? " captured" : "") << " at " << x << ", " << y;
        }
      }
    }
    PanelPicture(p, false);
    const engine::Surface& panel = engine_->Image(PlainPanel[p]);
    for (int y = 0; y < panel.Height(); ++y) {
      for (int x = 0; x < panel.Width(); ++x) {
        if (panel.At(x, y) == 0) continue;
        ASSERT_EQ(engine_->BackSurface().At(PanelX[p] + x, 365 + y), panel.At(x, y))
            << "panel of player " << p << " at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
