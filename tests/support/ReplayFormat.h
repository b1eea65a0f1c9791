#pragma once
// Golden replays: a recorded input sequence as plain text, one event per line, and the pieces that
// compare a replay's outcome with the stored one. Nothing here knows the game.
//
//   # a comment line (kept in the list, ignored when played); "#" also ends any other line
//   settings TEXT       a line of the settings file the game starts with (before any input)
//   seed N              the random generator is seeded with N
//   key K               key K pressed and released (K: a name such as Return, Up, F1, A, 7, or
//                       a virtual-key number)
//   keydown K, keyup K  a key pressed, a key released
//   move X Y            the pointer moves to (X, Y)
//   rmove X Y           the pointer moves with the right button held (the spacing drag)
//   click X Y [BUTTON]  the pointer moves to (X, Y) and the button (left, right, middle; left by
//                       default) is released there
//   frame, frames N     one frame, N frames (the game's EcranFlip and the present); the clock
//                       stands still
//   advance MS          the clock moves MS milliseconds; due timers fire, no frame is drawn
//   run MS [EVERY]      frames every EVERY milliseconds (16 by default) for MS milliseconds, the
//                       clock moving and timers firing between them
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace replay {

enum class Action {
  Comment,
  Settings,
  Seed,
  Key,
  KeyDown,
  KeyUp,
  Move,
  RightMove,
  Click,
  Frames,
  Advance,
  Run,
};

enum class Button { Left, Right, Middle };

struct Event {
  Event() = default;
  Event(Action action, std::int64_t a = 0, std::int64_t b = 0, Button button = Button::Left,
        std::string text = {})
      : action(action), a(a), b(b), button(button), text(std::move(text)) {}

  Action action = Action::Comment;
  std::int64_t a = 0;  // seed, key, x, frame count or milliseconds
  std::int64_t b = 0;  // y, or the frame interval of run
  Button button = Button::Left;
  std::string text;  // comment or settings line
  friend bool operator==(const Event&, const Event&) = default;
};

constexpr std::int64_t DefaultFrameMs = 16;

struct Parsed {
  std::vector<Event> events;
  std::string error;  // "line N: ..." when the text is not a recording; events are then partial
  bool ok() const { return error.empty(); }
};

Parsed Parse(std::string_view text);
// One line per event, in the syntax Parse reads (key names where a key has one).
std::string Format(const std::vector<Event>& events);

// Appends an event, joining a run to a run just before it with the same frame interval, so that a
// recorder stepping frame by frame still writes one line per pause.
void AppendJoined(std::vector<Event>& events, const Event& event);

// A key's virtual-key code from its name or number; nullopt when neither.
std::optional<int> KeyCode(std::string_view name);
// The name Format writes: a named key's name, else the number.
std::string KeyName(int code);

// A line-by-line difference of two texts: unchanged lines start with two spaces, lines only in
// `expected` with "- ", lines only in `actual` with "+ ". Empty when the texts are equal.
std::string LineDiff(std::string_view expected, std::string_view actual);

// FNV-1a, 64 bits, continued from `hash` over the bytes.
constexpr std::uint64_t Fnv1aStart = 14695981039346656037ull;
std::uint64_t Fnv1a(const void* bytes, std::size_t size, std::uint64_t hash = Fnv1aStart);

}  // namespace replay
