// The menu arithmetic on its own: cursor wraps, row skipping, option values and their rows.
#include "MenuRules.h"

#include <gtest/gtest.h>

namespace {

TEST(MainMenuCursor, WrapsBelowNewGameAndAboveQuit) {
  struct Case {
    std::uint8_t cursor, wrapped;
  };
  for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 1}, Case{255, 1}}) {
    EXPECT_EQ(WrapMainMenuCursor(c.cursor), c.wrapped) << int(c.cursor);
  }
}

TEST(OptionRows, EachRowEditsItsOwnOptionByte) {
  GameOptions o;
  EXPECT_EQ(OptionOfRow(o, 0), &o.gameType);
  EXPECT_EQ(OptionOfRow(o, 1), &o.playerCount);
  EXPECT_EQ(OptionOfRow(o, 2), &o.startLevel);
  EXPECT_EQ(OptionOfRow(o, 3), &o.playerType[1]);
  EXPECT_EQ(OptionOfRow(o, 4), &o.playerType[2]);
  EXPECT_EQ(OptionOfRow(o, 5), &o.playerType[3]);
  EXPECT_EQ(OptionOfRow(o, 6), &o.difficulty);
  EXPECT_EQ(OptionOfRow(o, 7), nullptr);
  EXPECT_EQ(OptionOfRow(o, 255), nullptr);
  // A player row: computer 1, human 2, a player on another machine 3.
  const std::uint8_t maxima[] = {3, 3, 50, 3, 3, 3, 4, 0};
  for (std::uint8_t row = 0; row < 8; ++row) EXPECT_EQ(OptionRowMaximum(row), maxima[row]) << row;
}

TEST(OptionValues, RightAndLeftWrapAtTheRowMaximum) {
  struct Case {
    std::uint8_t value, maximum, right, left;
  };
  for (const Case c : {
           Case{1, 3, 2, 3},       // game type, difficulty
           Case{3, 3, 1, 2},       //
           Case{2, 2, 1, 1},       // a human player becomes a computer both ways
           Case{1, 2, 2, 2},       // a computer becomes a human both ways
           Case{0, 2, 1, 2},       // a human stored as 0
           Case{50, 50, 1, 49},    // start level
           Case{1, 50, 2, 50},     //
           Case{200, 50, 1, 199},  // from an edited settings file: Left counts down
           Case{0, 3, 1, 3},       //
       }) {
    EXPECT_EQ(OptionAfterRight(c.value, c.maximum), c.right)
        << int(c.value) << "/" << int(c.maximum);
    EXPECT_EQ(OptionAfterLeft(c.value, c.maximum), c.left) << int(c.value) << "/" << int(c.maximum);
  }
}

TEST(OptionsCursor, SkipsAbsentPlayersAndWrapsWithinTheSevenRows) {
  struct Case {
    std::uint8_t row, players, above, below;
  };
  for (const Case c : {
           Case{0, 3, 6, 1},
           Case{6, 3, 5, 0},
           Case{4, 3, 3, 5},
           Case{5, 3, 4, 6},
           Case{6, 2, 4, 0},  // player 3 absent
           Case{4, 2, 3, 6},
           Case{6, 1, 3, 0},  // players 2 and 3 absent
           Case{3, 1, 2, 6},
           Case{2, 2, 1, 3},
           // Counts only an edited settings file gives skip like three players.
           Case{6, 0, 5, 0},
           Case{4, 0, 3, 5},
           Case{6, 9, 5, 0},
           Case{5, 255, 4, 6},
           // A cursor that came from elsewhere beyond the rows comes back.
           Case{9, 3, 6, 0},
       }) {
    EXPECT_EQ(OptionsRowAbove(c.row, c.players), c.above) << int(c.row) << "/" << int(c.players);
    EXPECT_EQ(OptionsRowBelow(c.row, c.players), c.below) << int(c.row) << "/" << int(c.players);
  }
}

TEST(NewGameOptions, LevelAndPlayerCountComeIntoRange) {
  struct Case {
    std::uint8_t level, players, levelAfter, playersAfter;
  };
  for (const Case c : {
           Case{1, 2, 1, 2},
           Case{50, 3, 50, 3},
           Case{17, 2, 17, 2},
           Case{0, 3, 1, 3},
           Case{51, 2, 50, 2},
           Case{60, 3, 50, 3},
           Case{255, 3, 50, 3},
           Case{12, 1, 12, 3},
           Case{12, 0, 12, 3},
           Case{12, 4, 12, 3},
           Case{12, 255, 12, 3},
       }) {
    GameOptions o{1, c.players, c.level, {0, 1, 2, 1}, 3};
    BringIntoRangeForNewGame(o);
    EXPECT_EQ(o.startLevel, c.levelAfter) << int(c.level) << "/" << int(c.players);
    EXPECT_EQ(o.playerCount, c.playersAfter) << int(c.level) << "/" << int(c.players);
    EXPECT_EQ(o.gameType, 1);
    EXPECT_EQ(o.playerType, (std::array<std::uint8_t, 4>{0, 1, 2, 1}));
    EXPECT_EQ(o.difficulty, 3);
  }
}

}  // namespace
