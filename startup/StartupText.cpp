/*
 * Builds the one-line messages a program prints when it cannot start. The display text picks its
 * cause from the platform, X and Wayland variables in that order, and the asset texts end with the
 * shared reinstall advice.
 */
#include "StartupText.h"

#include <string_view>

namespace startup {
namespace {

// A variable counts as set only when present and non-empty, so an exported empty DISPLAY reads as
// unset.
bool Set(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool DisplayNamed(const char* qtPlatform, const char* display, const char* waylandDisplay) {
  return Set(qtPlatform) || Set(display) || Set(waylandDisplay);
}

std::string DisplayFailureText(const char* qtPlatform, const char* display,
                               const char* waylandDisplay, const std::string& program) {
  const std::string advice = " Start " + program + " from a desktop session.";
  // A platform chosen by hand that is none of the usual two is what failed, whatever the display.
  const std::string_view platform = Set(qtPlatform) ? qtPlatform : "";
  // A failing "offscreen" platform gets this text, while "xcb" or "wayland-egl" fall through to
  // the display checks.
  if (!platform.empty() && platform != "xcb" && !platform.starts_with("wayland")) {
    return "Cannot open the display: the platform \"" + std::string(platform) +
           "\" named by QT_QPA_PLATFORM does not work here. Unset QT_QPA_PLATFORM or start " +
           program + " from a desktop session.";
  }
  // X is tried first unless Wayland was asked for by name.
  const bool waylandFirst = platform.starts_with("wayland");
  // X is named whenever DISPLAY is set, unless the platform starts with "wayland" and
  // WAYLAND_DISPLAY is set too.
  if (Set(display) && !(waylandFirst && Set(waylandDisplay))) {
    return "Cannot open the display " + std::string(display) + ": no X server answers." + advice;
  }
  if (Set(waylandDisplay)) {
    return "Cannot open the display " + std::string(waylandDisplay) +
           ": no Wayland compositor answers." + advice;
  }
  return "Cannot open the display: none is set (DISPLAY is empty)." + advice;
}

namespace {
const char* const ReinstallAdvice = "Reinstall the game, or build it again with scripts/play.";
}

std::string AssetFailureText(const std::string& what) {
  return "Cannot start: " + what + ". " + ReinstallAdvice;
}

std::string MissingAssetsText(const std::vector<std::string>& foldersLookedIn) {
  std::string folders;
  for (std::size_t i = 0; i < foldersLookedIn.size(); ++i) {
    // {"a", "b", "c"} joins to "a, b nor c", read as "neither a, b nor c exists."; one folder
    // reads "a does not exist."
    if (i > 0) folders += i + 1 == foldersLookedIn.size() ? " nor " : ", ";
    folders += foldersLookedIn[i];
  }
  const char* const neither = foldersLookedIn.size() > 1 ? "neither " : "";
  return "Cannot start: the game's files are missing: " + std::string(neither) + folders +
         (foldersLookedIn.size() > 1 ? " exists. " : " does not exist. ") + ReinstallAdvice;
}

}  // namespace startup
