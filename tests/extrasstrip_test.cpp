// The start window's strip of extras: where its controls go, worked out by hand.
#include "ExtrasStrip.h"

#include <gtest/gtest.h>

namespace {

using extras::StripRect;

TEST(ExtrasStrip, LiesInTheFreePartOfThePanel) {
  // Below HOW TO PLAY (16, 312, 115 x 25), left of QUIT (281, 333), above the panel's bottom
  // (388), clear of the logo (176, 270, 197 x 57, to y 327).
  const StripRect a = extras::Area;
  EXPECT_GE(a.x, 16);
  EXPECT_GT(a.y, 312 + 25);
  EXPECT_LT(a.x + a.w, 281);
  EXPECT_LE(a.y + a.h, 388);
  EXPECT_GT(a.y, 270 + 57);
  // Two rows fit.
  EXPECT_GE(a.h, 2 * extras::RowHeight + extras::Gap);
}

TEST(ExtrasStrip, PlacesControlsInRows) {
  const StripRect area{10, 100, 100, 43};
  struct Case {
    std::vector<int> widths;
    std::vector<StripRect> expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{60}, {{10, 100, 60, 20}}},
      // 40 + 3 + 57 = 100 fits exactly; the next starts the second row at y 123.
      {{40, 57, 30}, {{10, 100, 40, 20}, {53, 100, 57, 20}, {10, 123, 30, 20}}},
      {{40, 58}, {{10, 100, 40, 20}, {10, 123, 58, 20}}},
      // Wider than the strip: cut to its width, on a row of its own.
      {{150, 20}, {{10, 100, 100, 20}, {10, 123, 20, 20}}},
      // No third row in 43 pixels: the last control gets nothing.
      {{80, 80, 80}, {{10, 100, 80, 20}, {10, 123, 80, 20}, {}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(extras::LayOut(area, c.widths), c.expected) << c.widths.size();
  }
}

}  // namespace
