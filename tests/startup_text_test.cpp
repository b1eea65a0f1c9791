// What the programs say when they cannot open a display, for each way the display was chosen.
#include <gtest/gtest.h>

#include "StartupText.h"

namespace {

// One row of inputs and the expected line; nullptr stands for an unset variable and "" for one
// that is set but empty.
struct Case {
  const char* qtPlatform;
  const char* display;
  const char* waylandDisplay;
  const char* expected;
};

// QT_QPA_PLATFORM, when set, decides which display is named: "xcb" names DISPLAY even with a
// Wayland display present, "wayland" names WAYLAND_DISPLAY, and any other value is blamed itself.
// With it unset, a lone WAYLAND_DISPLAY is named, and with nothing set the line says none is set.
TEST(StartupText, TheDisplayThatFailedIsNamedWithWhatToDo) {
  const Case cases[] = {
      {nullptr, nullptr, nullptr,
       "Cannot open the display: none is set (DISPLAY is empty). Start the game from a desktop "
       "session."},
      {"", "", "",
       "Cannot open the display: none is set (DISPLAY is empty). Start the game from a "
       "desktop session."},
      {nullptr, ":42", nullptr,
       "Cannot open the display :42: no X server answers. Start the game from a desktop session."},
      {"xcb", ":42", "wayland-0",
       "Cannot open the display :42: no X server answers. Start the game from a desktop session."},
      {nullptr, nullptr, "wayland-1",
       "Cannot open the display wayland-1: no Wayland compositor answers. Start the game from a "
       "desktop session."},
      {"wayland", ":0", "wayland-1",
       "Cannot open the display wayland-1: no Wayland compositor answers. Start the game from a "
       "desktop session."},
      {"vnc", ":0", nullptr,
       "Cannot open the display: the platform \"vnc\" named by QT_QPA_PLATFORM does not work "
       "here. Unset QT_QPA_PLATFORM or start the game from a desktop session."},
  };
  // The extra message names the row's display and platform so a failing row can be found; "-"
  // replaces null because a null const char* cannot be streamed.
  for (const Case& c : cases) {
    EXPECT_EQ(startup::DisplayFailureText(c.qtPlatform, c.display, c.waylandDisplay, "the game"),
              c.expected)
        << (c.display ? c.display : "-") << " " << (c.qtPlatform ? c.qtPlatform : "-");
  }
}

// One folder reads "X does not exist"; two read "neither X nor Y exists".
TEST(StartupText, MissingAssetsNameEveryFolderLookedIn) {
  EXPECT_EQ(startup::MissingAssetsText({"/a/assets"}),
            "Cannot start: the game's files are missing: /a/assets does not exist. Reinstall the "
            "game, or build it again with scripts/play.");
  EXPECT_EQ(startup::MissingAssetsText({"/usr/games/assets", "/usr/share/games/kraklin/assets"}),
            "Cannot start: the game's files are missing: neither /usr/games/assets nor "
            "/usr/share/games/kraklin/assets exists. Reinstall the game, or build it again with "
            "scripts/play.");
}

// Empty strings count as unset, just as nullptr does; any one non-empty variable is enough, even
// QT_QPA_PLATFORM alone.
TEST(StartupText, AnyVariableNamesADisplay) {
  EXPECT_FALSE(startup::DisplayNamed(nullptr, nullptr, nullptr));
  EXPECT_FALSE(startup::DisplayNamed("", "", ""));
  EXPECT_TRUE(startup::DisplayNamed("offscreen", nullptr, nullptr));
  EXPECT_TRUE(startup::DisplayNamed(nullptr, ":0", nullptr));
  EXPECT_TRUE(startup::DisplayNamed(nullptr, nullptr, "wayland-0"));
}

// Wayland asked for by name but no Wayland display set: X is what is left to try, and the line
// names the X display that was set (never "none is set" while DISPLAY holds one).
TEST(StartupText, WaylandAskedForWithoutAWaylandDisplayNamesTheXDisplay) {
  const Case cases[] = {
      {"wayland", ":0", nullptr,
       "Cannot open the display :0: no X server answers. Start the game from a desktop session."},
      {"wayland", ":0", "",
       "Cannot open the display :0: no X server answers. Start the game from a desktop session."},
      {"wayland-egl", ":3", nullptr,
       "Cannot open the display :3: no X server answers. Start the game from a desktop session."},
  };
  // qtPlatform is streamed without a null guard because every row here sets it.
  for (const Case& c : cases) {
    EXPECT_EQ(startup::DisplayFailureText(c.qtPlatform, c.display, c.waylandDisplay, "the game"),
              c.expected)
        << c.qtPlatform << " " << (c.display ? c.display : "-") << " "
        << (c.waylandDisplay ? c.waylandDisplay : "-");
  }
}

}  // namespace
