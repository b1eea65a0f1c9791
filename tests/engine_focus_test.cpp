// Keys held when the window takes the focus: which key-downs act in the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/FocusKeyFilter.h"

namespace {

using engine::FocusKeyFilter;

// Each kind maps to one call on the filter in Acts.
enum class Kind { Focus, Down, Repeat, Up, Other };
struct Event {
  Kind kind;
  // Up and Other events leave ms at 0, and Acts does not pass an ms for them.
  int scancode = 0;
  std::uint32_t ms = 0;
};
constexpr int KeyA = 4, KeyB = 5;

// Feeds the events and returns, for each key-down or repeat, whether it acted ('+') or not ('-').
std::string Acts(const std::vector<Event>& events) {
  // Each call builds a fresh filter, so no held key carries over from one case to the next.
  FocusKeyFilter filter;
  std::string acts;
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::Focus:
        filter.FocusGained(e.ms);
        break;
      case Kind::Down:
      case Kind::Repeat:
        // A repeat is passed with the flag set. Per the cases, a repeat acts when it is not from a
        // held key, but a held key's repeats are blocked.
        acts += filter.KeyDown(e.scancode, e.ms, e.kind == Kind::Repeat) ? '+' : '-';
        break;
      case Kind::Up:
        filter.KeyUp(e.scancode);
        break;
      case Kind::Other:
        filter.OtherEvent();
        break;
    }
  }
  return acts;
}

TEST(FocusKeyFilter, KeysHeldAtTheFocusWaitForTheirRelease) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    const char* acts;
  };
  // wrapAt + 32 wraps around to 16, yet the case expects the key to count as held. So the time
  // since the focus must come out as 32 ms across the wrap.
  const std::uint32_t wrapAt = 0xfffffff0u;
  // Per these cases, a key-down comes too soon after the focus when it arrives at most 50 ms after
  // the focus, measured from the focus and not from the previous key. Such a key-down counts as
  // held when only key-downs have come since the focus, and a held key's downs and repeats do not
  // act until its KeyUp.
  const std::vector<Case> cases = {
      {"no focus event: every key acts", {{Kind::Down, KeyA, 10}, {Kind::Down, KeyB, 20}}, "++"},
      {"straight after the focus, 10 ms", {{Kind::Focus, 0, 1000}, {Kind::Down, KeyA, 1010}}, "-"},
      {"straight after the focus, 30 ms", {{Kind::Focus, 0, 1000}, {Kind::Down, KeyA, 1030}}, "-"},
      {"straight after the focus, exactly 50 ms",
       {{Kind::Focus, 0, 1000}, {Kind::Down, KeyA, 1050}},
       "-"},
      {"straight after the focus, 51 ms", {{Kind::Focus, 0, 1000}, {Kind::Down, KeyA, 1051}}, "+"},
      {"another event between focus and key",
       {{Kind::Focus, 0, 1000}, {Kind::Other}, {Kind::Down, KeyA, 1010}},
       "+"},
      {"a key-up between focus and key",
       {{Kind::Focus, 0, 1000}, {Kind::Up, KeyB}, {Kind::Down, KeyA, 1010}},
       "+"},
      {"a repeat right after the focus acts",
       {{Kind::Focus, 0, 1000}, {Kind::Repeat, KeyA, 1010}},
       "+"},
      {"a held key's repeats wait too, until its release",
       {{Kind::Focus, 0, 1000},
        {Kind::Down, KeyA, 1010},
        {Kind::Other},
        {Kind::Repeat, KeyA, 1500},
        {Kind::Repeat, KeyA, 1530},
        {Kind::Up, KeyA},
        {Kind::Down, KeyA, 2000}},
       "---+"},
      {"two held keys in a row both wait",
       {{Kind::Focus, 0, 1000}, {Kind::Down, KeyA, 1005}, {Kind::Down, KeyB, 1020}},
       "--"},
      {"the second of a run, too late, acts",
       {{Kind::Focus, 0, 1000}, {Kind::Down, KeyA, 1005}, {Kind::Down, KeyB, 1060}},
       "-+"},
      {"a run ends at the first key that acts",
       {{Kind::Focus, 0, 1000},
        {Kind::Down, KeyA, 1060},
        {Kind::Down, KeyB, 1061},
        {Kind::Down, KeyA, 1062}},
       "+++"},
      {"releasing one held key leaves the other held",
       {{Kind::Focus, 0, 1000},
        {Kind::Down, KeyA, 1005},
        {Kind::Down, KeyB, 1006},
        {Kind::Up, KeyA},
        {Kind::Repeat, KeyB, 1500},
        {Kind::Down, KeyA, 1600}},
       "---+"},
      {"the clock wrapping between focus and key",
       {{Kind::Focus, 0, wrapAt}, {Kind::Down, KeyA, wrapAt + 32}},
       "-"},
      {"a scan code out of range always acts",
       {{Kind::Focus, 0, 1000}, {Kind::Down, FocusKeyFilter::KeyCount, 1010}},
       "+"},
  };
  // Each case's events are replayed in order, and the act string must match exactly.
  for (const Case& c : cases) EXPECT_EQ(Acts(c.events), c.acts) << c.what;
}

}  // namespace
