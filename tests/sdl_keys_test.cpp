// SDL key codes and the Windows virtual-key codes the game speaks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SdlKeys.h"

namespace {

// One table row: an SDL key code and the virtual-key code it must map to; several SDL keys can
// share one code, as both Shift keys give 16 and both Enter keys give 13.
struct KeyCase {
  SDL_Keycode sdl;
  int virtualKey;
};

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

// One way is checked exactly, the other by membership, since SdlKeysFromVirtualKey returns a list:
// for 13 the list must hold SDLK_RETURN in one case and SDLK_KP_ENTER in another.
TEST_P(KeyMapTest, MapsBothWays) {
  EXPECT_EQ(engine::VirtualKeyFromSdl(GetParam().sdl), GetParam().virtualKey);
  const auto keys = engine::SdlKeysFromVirtualKey(GetParam().virtualKey);
  EXPECT_NE(std::find(keys.begin(), keys.end(), GetParam().sdl), keys.end());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTest,
    ::testing::Values(KeyCase{SDLK_BACKSPACE, 8}, KeyCase{SDLK_TAB, 9}, KeyCase{SDLK_RETURN, 13},
                      KeyCase{SDLK_KP_ENTER, 13}, KeyCase{SDLK_LSHIFT, 16},
                      KeyCase{SDLK_RSHIFT, 16}, KeyCase{SDLK_LCTRL, 17}, KeyCase{SDLK_RCTRL, 17},
                      KeyCase{SDLK_ESCAPE, 27}, KeyCase{SDLK_SPACE, 32}, KeyCase{SDLK_LEFT, 37},
                      KeyCase{SDLK_UP, 38}, KeyCase{SDLK_RIGHT, 39}, KeyCase{SDLK_DOWN, 40},
                      KeyCase{SDLK_DELETE, 46}, KeyCase{SDLK_0, 48}, KeyCase{SDLK_9, 57},
                      KeyCase{SDLK_a, 65}, KeyCase{SDLK_f, 70}, KeyCase{SDLK_i, 73},
                      KeyCase{SDLK_s, 83}, KeyCase{SDLK_z, 90}, KeyCase{SDLK_KP_0, 96},
                      KeyCase{SDLK_F1, 112}, KeyCase{SDLK_F12, 123}, KeyCase{SDLK_MINUS, 189}));

// Zero means no code in both directions: an SDL key with no mapping gives 0, and both 0 and 255
// give an empty list.
TEST(KeyMapTest, KeysWithoutACodeGiveZero) {
  EXPECT_EQ(engine::VirtualKeyFromSdl(SDLK_UNKNOWN), 0);
  EXPECT_EQ(engine::VirtualKeyFromSdl(SDLK_AUDIOPLAY), 0);
  EXPECT_TRUE(engine::SdlKeysFromVirtualKey(0).empty());
  EXPECT_TRUE(engine::SdlKeysFromVirtualKey(255).empty());
}

TEST(KeyMapTest, EveryCodeTheGameUsesHasAKey) {
  for (int key : {8, 13, 17, 27, 32, 37, 38, 39, 40, 70, 73, 83}) {
    EXPECT_FALSE(engine::SdlKeysFromVirtualKey(key).empty()) << key;
  }
  // Whole ranges, not samples: every digit 48 to 57 and every letter 65 to 90 needs at least one
  // SDL key.
  for (int key = 48; key <= 57; ++key) EXPECT_FALSE(engine::SdlKeysFromVirtualKey(key).empty());
  for (int key = 65; key <= 90; ++key) EXPECT_FALSE(engine::SdlKeysFromVirtualKey(key).empty());
}

}  // namespace
