/*
 * Reads and writes the line-based recording text, and holds the helpers the replay tests share.
 * Parse splits the text into lines, trims them, keeps '#' lines as comment events and passes every
 * other line to ParseLine. ParseLine picks the verb and checks each argument's count and range
 * through Words and Number. Format writes events back in the syntax Parse reads, with KeyName
 * undoing KeyCode. AppendJoined folds frame-by-frame recording into single lines, LineDiff
 * compares outcome texts, and Fnv1a is the hash that screen checksums are built from.
 */
#include "ReplayFormat.h"

#include <array>
#include <charconv>
#include <sstream>

namespace replay {

namespace {

// A key name and its virtual-key code. KeyCode searches the table by name and KeyName searches it
// by code; each name and each code appears only once.
struct NamedKey {
  std::string_view name;
  int code;
};

// The keys the game reacts to by name; letters and digits are their own names.
constexpr std::array<NamedKey, 11> NamedKeys = {{
    {"Back", 8},
    {"Tab", 9},
    {"Return", 13},
    {"Shift", 16},
    {"Control", 17},
    {"Escape", 27},
    {"Space", 32},
    {"Left", 37},
    {"Up", 38},
    {"Right", 39},
    {"Down", 40},
}};
// Delete is read and written by name even though it is not in the table. F1 to F12 take the
// consecutive codes from KeyF1 to KeyF12.
constexpr int KeyDelete = 46;
constexpr int KeyF1 = 112, KeyF12 = 123;

struct ActionName {
  Action action;
  std::string_view name;
};
// The verbs that ParseLine looks up. "frame" is handled before this table is searched, and Comment
// has no verb because only a leading '#' makes a comment.
constexpr std::array<ActionName, 11> ActionNames = {{
    {Action::Settings, "settings"},
    {Action::Seed, "seed"},
    {Action::Key, "key"},
    {Action::KeyDown, "keydown"},
    {Action::KeyUp, "keyup"},
    {Action::Move, "move"},
    {Action::RightMove, "rmove"},
    {Action::Click, "click"},
    {Action::Frames, "frames"},
    {Action::Advance, "advance"},
    {Action::Run, "run"},
}};

// Strips spaces, tabs and carriage returns from both ends, so a file with CR LF line ends parses
// like one with LF. An all-blank line becomes empty.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Splits on runs of spaces and tabs and drops empty pieces, so "  a\t b " gives "a" and "b".
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Accepts only a word that is wholly a decimal number within [min, max]. "12x", an empty word and
// a leading '+' fail, while leading zeros and a minus sign are read, so "05" gives 5.
std::optional<std::int64_t> Number(std::string_view word, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<Button> ButtonNamed(std::string_view word) {
  if (word == "left") return Button::Left;
  if (word == "right") return Button::Right;
  if (word == "middle") return Button::Middle;
  return std::nullopt;
}

// These bounds keep x, y and durations well inside the int and uint32 casts the player applies to
// them.
constexpr std::int64_t CoordinateLimit = 100000;
constexpr std::int64_t DurationLimit = 24LL * 60 * 60 * 1000;  // a day of game time

// The event of one line that is not a comment; the error text otherwise.
std::string ParseLine(std::string_view line, Event& e) {
  // The verb runs to the first blank. For a line that is only a verb, space is npos and substr
  // takes the whole line.
  const auto space = line.find_first_of(" \t");
  const std::string_view verb = line.substr(0, space);
  // A lone "frame" means one frame. Any word before a '#' makes the line an error.
  if (verb == "frame") {
    const std::string_view rest = line.substr(verb.size());
    if (!Words(rest.substr(0, rest.find('#'))).empty()) return "bad arguments for frame";
    e.action = Action::Frames;
    e.a = 1;
    return {};
  }
  const ActionName* found = nullptr;
  for (const ActionName& a : ActionNames) {
    if (a.name == verb) found = &a;
  }
  if (!found) return "unknown event \"" + std::string(verb) + "\"";
  e.action = found->action;

  if (e.action == Action::Settings) {
    // The settings line is kept as written, blanks inside included.
    e.text = space == std::string_view::npos ? "" : std::string(Trim(line.substr(space + 1)));
    return {};
  }
  // Text after '#' is dropped before splitting, so "key A # start" has a single argument.
  const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
  const std::vector<std::string_view> args = Words(rest.substr(0, rest.find('#')));
  // True when the argument count lies within [least, most]; each verb below states its own range.
  const auto count = [&](std::size_t least, std::size_t most) {
    return args.size() >= least && args.size() <= most;
  };
  const std::string usage = "bad arguments for " + std::string(verb);

  switch (e.action) {
    case Action::Seed: {
      if (!count(1, 1)) return usage;
      const auto n = Number(args[0], 0, 0xFFFFFFFFLL);
      if (!n) return "seed must be 0..4294967295";
      e.a = *n;
      return {};
    }
    case Action::Key:
    case Action::KeyDown:
    case Action::KeyUp: {
      if (!count(1, 1)) return usage;
      const auto code = KeyCode(args[0]);
      if (!code) return "unknown key \"" + std::string(args[0]) + "\"";
      e.a = *code;
      return {};
    }
    case Action::Move:
    case Action::RightMove:
    case Action::Click: {
      // Only click may take a third word, the button. A click without one keeps the Event default,
      // Left.
      if (!count(2, e.action == Action::Click ? 3 : 2)) return usage;
      const auto x = Number(args[0], -CoordinateLimit, CoordinateLimit);
      const auto y = Number(args[1], -CoordinateLimit, CoordinateLimit);
      if (!x || !y) return "bad position";
      e.a = *x;
      e.b = *y;
      if (args.size() == 3) {
        const auto button = ButtonNamed(args[2]);
        if (!button) return "unknown button \"" + std::string(args[2]) + "\"";
        e.button = *button;
      }
      return {};
    }
    case Action::Frames: {
      if (!count(1, 1)) return usage;
      const auto n = Number(args[0], 1, 1000000);
      if (!n) return "frames must be 1..1000000";
      e.a = *n;
      return {};
    }
    case Action::Advance:
    case Action::Run: {
      if (!count(1, e.action == Action::Run ? 2 : 1)) return usage;
      const auto ms = Number(args[0], 1, DurationLimit);
      if (!ms) return "bad milliseconds";
      e.a = *ms;
      if (e.action == Action::Run) {
        // Without EVERY the interval is DefaultFrameMs. The optional result is checked the same
        // way in both cases.
        const auto every = args.size() == 2 ? Number(args[1], 1, 1000) : DefaultFrameMs;
        if (!every) return "frame interval must be 1..1000";
        e.b = *every;
      }
      return {};
    }
    default:
      return usage;
  }
}

}  // namespace

// Tries the table, then Delete, then a single capital letter or digit, whose character code is the
// key code ("7" gives 55). Next it tries "F" with 1 to 12, and last a number of two or more digits
// up to 255. Lowercase "a" and "F13" match nothing.
std::optional<int> KeyCode(std::string_view name) {
  for (const NamedKey& k : NamedKeys) {
    if (k.name == name) return k.code;
  }
  if (name == "Delete") return KeyDelete;
  if (name.size() == 1 &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    return name[0];
  if (name.size() >= 2 && name[0] == 'F') {
    const auto n = Number(name.substr(1), 1, 12);
    if (n) return KeyF1 + int(*n) - 1;
  }
  // A number stands for itself; one digit is the digit key, so numbers start at two digits.
  if (name.size() >= 2) {
    const auto n = Number(name, 0, 255);
    if (n) return int(*n);
  }
  return std::nullopt;
}

// KeyCode reads each name written here back to the same code for any code KeyCode returns. For
// example, 5 is written "05", which KeyCode reads as 5 rather than as the digit key.
std::string KeyName(int code) {
  for (const NamedKey& k : NamedKeys) {
    if (k.code == code) return std::string(k.name);
  }
  if (code == KeyDelete) return "Delete";
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
    return std::string(1, char(code));
  std::string name;
  if (code >= KeyF1 && code <= KeyF12)
    return name.append("F").append(std::to_string(code - KeyF1 + 1));
  // A single-digit code would read as a digit key.
  if (code < 10) name = "0";
  return name.append(std::to_string(code));
}

// lineNumber counts blank lines too, so an error names the line as the file shows it. Parsing
// stops at the first bad line and keeps the events read before it.
Parsed Parse(std::string_view text) {
  Parsed parsed;
  bool inputSeen = false;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    const std::string_view line = Trim(raw);
    if (line.empty()) continue;
    Event e;
    // A comment keeps its text without the '#' and the Event's default action, Comment.
    if (line[0] == '#') {
      e.text = std::string(Trim(line.substr(1)));
      parsed.events.push_back(e);
      continue;
    }
    const std::string error = ParseLine(line, e);
    // A settings line after any input event is an error; comments may appear anywhere.
    if (error.empty() && e.action == Action::Settings && inputSeen) {
      parsed.error = "line " + std::to_string(lineNumber) + ": settings lines come before input";
      return parsed;
    }
    if (!error.empty()) {
      parsed.error = "line " + std::to_string(lineNumber) + ": " + error;
      return parsed;
    }
    inputSeen = inputSeen || e.action != Action::Settings;
    parsed.events.push_back(e);
  }
  return parsed;
}

// One frame is written as "frame", a left click gets no button word, and a run's interval is
// written only when it differs from DefaultFrameMs.
std::string Format(const std::vector<Event>& events) {
  std::ostringstream out;
  for (const Event& e : events) {
    switch (e.action) {
      case Action::Comment:
        out << "# " << e.text;
        break;
      case Action::Settings:
        out << "settings " << e.text;
        break;
      case Action::Seed:
        out << "seed " << e.a;
        break;
      case Action::Key:
        out << "key " << KeyName(int(e.a));
        break;
      case Action::KeyDown:
        out << "keydown " << KeyName(int(e.a));
        break;
      case Action::KeyUp:
        out << "keyup " << KeyName(int(e.a));
        break;
      case Action::Move:
        out << "move " << e.a << ' ' << e.b;
        break;
      case Action::RightMove:
        out << "rmove " << e.a << ' ' << e.b;
        break;
      case Action::Click:
        out << "click " << e.a << ' ' << e.b;
        if (e.button == Button::Right) out << " right";
        if (e.button == Button::Middle) out << " middle";
        break;
      case Action::Frames:
        if (e.a == 1) {
          out << "frame";
        } else {
          out << "frames " << e.a;
        }
        break;
      case Action::Advance:
        out << "advance " << e.a;
        break;
      case Action::Run:
        out << "run " << e.a;
        if (e.b != DefaultFrameMs) out << ' ' << e.b;
        break;
    }
    out << '\n';
  }
  return out.str();
}

// Runs are joined only when the earlier run's length is a whole number of intervals, so frame
// times stay on the same grid. For example, run 32 then run 16, both at 16, give run 48. Run 40
// then run 16 stay apart, because the first run's last step is only 8 ms long.
void AppendJoined(std::vector<Event>& events, const Event& event) {
  if (event.action == Action::Run && !events.empty() && events.back().action == Action::Run &&
      events.back().b == event.b && events.back().a % event.b == 0) {
    events.back().a += event.a;
    return;
  }
  if (event.action == Action::Frames && !events.empty() && events.back().action == Action::Frames) {
    events.back().a += event.a;
    return;
  }
  events.push_back(event);
}

// Builds a table of common-subsequence lengths, then walks both line lists from the start,
// printing shared lines once and every other line with its marker.
std::string LineDiff(std::string_view expected, std::string_view actual) {
  if (expected == actual) return {};
  const auto lines = [](std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
      const auto end = text.find('\n');
      out.push_back(text.substr(0, end));
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return out;
  };
  const auto a = lines(expected);
  const auto b = lines(actual);
  // Longest common subsequence, table from the ends, then one walk from the starts.
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::ostringstream out;
  bool changed = false;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      out << "  " << a[i++] << '\n';
      ++j;
    } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
      out << "- " << a[i++] << '\n';
      changed = true;
    } else {
      out << "+ " << b[j++] << '\n';
      changed = true;
    }
  }
  // Reached when the texts differ but split into the same lines, as with "a\n" and "a".
  if (!changed) out << "(the texts differ only in their final line break)\n";
  return out.str();
}

// Each byte is XORed in and then multiplied by the 64-bit FNV prime. Passing the previous result
// back as hash continues the sum across calls, as ScreenChecksum does row by row.
std::uint64_t Fnv1a(const void* bytes, std::size_t size, std::uint64_t hash) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace replay
