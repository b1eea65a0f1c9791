/*
 * Checks the frame helpers: a tick comparison against a clock that wraps in 32 bits, a best-list
 * angle that steps round a circle and the offset it maps to, the cut of best-list lines to 26
 * characters, and where centred text starts.
 */
#include "FrameMath.h"

#include <gtest/gtest.h>

TEST(TimeAfter, ComparesInSigned32BitTickArithmetic) {
  struct Case {
    std::uint32_t now;
    std::int32_t start;
    std::int32_t delta;
    bool after;
  };
  // Expected values fit a signed comparison of now, read as int32, with start + delta wrapped to
  // int32: in the third case the limit wraps negative, so now is after it; in the fourth both are
  // negative and now is 16 above 0x80000000.
  const Case cases[] = {
      {1000, 0, 1000, false},  // not strictly after
      {1001, 0, 1000, true},
      {0x7FFFFFFFu, 0x7FFFFFF0, 1000, true},  // start + delta wraps to a negative limit
      {0x80000010u, 0x7FFFFFF0, 16, true},    // the clock itself crossed into negative values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now << " vs " << c.start << " + " << c.delta);
    EXPECT_EQ(TimeAfter(c.now, c.start, c.delta), c.after);
  }
}

TEST(BestList, AngleStepsByTwoAndWrapsAt360) {
  EXPECT_EQ(NextBestListAngle(0), 2);
  EXPECT_EQ(NextBestListAngle(356), 358);
  EXPECT_EQ(NextBestListAngle(358), 0);
}

TEST(BestList, OffsetFollowsTheCircleWithinItsRange) {
  const BestListOffset first = BestListOffsetAt(2);
  EXPECT_EQ(first.x, 31);
  EXPECT_EQ(first.y, 48);
  int minX = 255, maxX = 0, minY = 255, maxY = 0;
  for (int angle = 0; angle < 360; angle += 2) {
    const BestListOffset o = BestListOffsetAt(angle);
    minX = std::min<int>(minX, o.x);
    maxX = std::max<int>(maxX, o.x);
    minY = std::min<int>(minY, o.y);
    maxY = std::max<int>(maxY, o.y);
  }
  EXPECT_EQ(minX, 2);
  EXPECT_EQ(maxX, 58);
  EXPECT_EQ(minY, 12);
  EXPECT_EQ(maxY, 48);
}

TEST(BestList, LongLinesAreCutTo26Characters) {
  EXPECT_EQ(BestListLine("LEVEL 06         KRAKLIN"), "LEVEL 06         KRAKLIN");
  EXPECT_EQ(BestListLine(std::string(40, 'A')), std::string(26, 'A'));
}

TEST(CentredText, GlyphsStandCentredOnTheScreen) {
  // Glyphs of "KRAKLIN" span x + 20 .. x + 160; centred means they start at 250.
  EXPECT_EQ(CentredTextX("KRAKLIN") + 20, 250);
}
