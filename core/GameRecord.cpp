// The record text (docs/RECORDS.md): tag lines, then the numbered moves. The reader checks every
// tag and replays the moves by the rules, so a record it returns is one the game can play back.
#include "GameRecord.h"

#include <algorithm>

#include "Match.h"
#include "UnitNiveaux.h"
#include "UserLevelFile.h"

namespace {

// ReadRecord refuses records above this version; WriteRecord always writes this one.
constexpr int FormatVersion = 1;
// Seat names are cut to this length when written and refused above it when read.
constexpr std::size_t NameMax = 7;
constexpr std::size_t RunMax = 40;
constexpr std::size_t TagNameMax = 32;
// Level tags are 1 to this value; ReadRecord refuses anything else.
constexpr int LevelMax = 50;
// Index of the last entry of StrengthWords; WriteRecord writes "?" for any strength above it.
constexpr int StrengthMax = 4;
// WriteRecord starts a new move line when a space and the next item would take the line past this
// width.
constexpr std::size_t MoveLineWidth = 79;
constexpr std::size_t LevelStringLength = BoardSide * BoardSide;

// The two seat colours' tag names and the words of the record, indexed as the record's fields.
constexpr std::string_view SeatTags[] = {"", "Red", "Purple", "Blue"};
// Index 0 is empty so that player numbers 1 to 3 index the words directly in error messages.
constexpr std::string_view ColourWords[] = {"", "red", "purple", "blue"};
// The order matches RecordGameType: TakeTags casts the found index to the enum, and WriteRecord
// indexes by the enum's value.
constexpr std::string_view GameWords[] = {"free", "user", "challenge"};
// TakeTags searches from the second entry, so a strength read back is always 1 to 4.
constexpr std::string_view StrengthWords[] = {"", "STUPID", "NORMAL", "EXPERT", "MASTER"};

struct ResultWord {
  std::uint8_t result;
  std::string_view word;
};
// Read both ways: ResultText maps a code to its word, and ReadRecord searches by word to get the
// code.
constexpr ResultWord ResultWords[] = {
    {ResultUndecided, "unfinished"},
    {ResultRedWins, "red wins"},
    {ResultPurpleWins, "purple wins"},
    {ResultBlueWins, "blue wins"},
    {ResultTie, "tie"},
    {ResultThreeWayTie, "three-way tie"},
};

std::string_view ResultText(std::uint8_t result) {
  for (const ResultWord& r : ResultWords) {
    if (r.result == result) return r.word;
  }
  // "?" is not a word in ResultWords, so a record written with an unknown result is refused when
  // read.
  return "?";
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only upper-case letters, digits and space; RecordSeatName upper-cases a-z first so lower-case
// names survive.
bool NameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == ' ';
}

// A tag value may hold any byte but the quote, the backslash and control characters.
bool ValueCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up pass here, unlike RunCharacter below, which stops at 0x7E.
  return u >= 0x20 && u != 0x7F && c != '"' && c != '\\';
}

bool RunCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
}

// A number written the plain way: digits only, no leading zero, at most `maxDigits`.
std::optional<int> PlainNumber(std::string_view s, std::size_t maxDigits) {
  // The digit limit keeps the value within int; "0" is accepted, "07" is not.
  if (s.empty() || s.size() > maxDigits || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  int n = 0;
  for (const char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The caller must have checked both characters are digits; ValidDate does so in its shape loop.
int TwoDigits(std::string_view s, std::size_t at) {
  return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// "YYYY-MM-DD HH:MM", or empty.
bool ValidDate(std::string_view d) {
  // An empty date is valid; WriteRecord writes one in place of a date that fails this check.
  if (d.empty()) return true;
  constexpr std::string_view shape = "0000-00-00 00:00";
  if (d.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    // Where the shape has '0' a digit is needed, elsewhere the exact separator character.
    if (shape[i] == '0' ? !IsDigit(d[i]) : d[i] != shape[i]) return false;
  }
  const int month = TwoDigits(d, 5);
  const int day = TwoDigits(d, 8);
  // Only ranges are checked: day 31 passes for every month.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && TwoDigits(d, 11) <= 23 &&
         TwoDigits(d, 14) <= 59;
}

}  // namespace

// The result always passes TakeTags's name check: for example "abc-defgh" is cut to "abc-def" and
// written "ABC DEF".
std::string RecordSeatName(std::string_view name) {
  std::string out;
  for (const char c : name.substr(0, NameMax)) {
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else {
      out += NameCharacter(c) ? c : ' ';
    }
  }
  return out;
}

namespace {

// Cut to 40 characters, every character RunCharacter refuses replaced by '_'.
std::string CleanRun(std::string_view run) {
  std::string out(run.substr(0, RunMax));
  for (char& c : out) {
    if (!RunCharacter(c)) c = '_';
  }
  return out;
}

// Inverse of ParseCell: column 4, row 5 gives "d5".
std::string CellText(CellPos p) {
  std::string text(1, static_cast<char>('a' + p.col - 1));
  text += std::to_string(p.row);
  return text;
}

// The value is written as given, with no escaping; callers pass values that ParseTagLine accepts.
void Tag(std::string& out, std::string_view name, std::string_view value,
         std::string_view word = {}) {
  out += '[';
  out += name;
  out += " \"";
  out += value;
  out += '"';
  if (!word.empty()) {
    out += ' ';
    out += word;
  }
  out += "]\n";
}

// --- reading ---

struct Reader {
  // May be null; Fail then only returns false.
  std::string* error;

  bool Fail(const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  }
};

struct TagLine {
  std::string_view name;
  std::string_view value;
  std::string_view word;  // after the value: a seat's kind
};

// `[Name "value"]` or `[Name "value" word]`, spaces after it allowed.
std::optional<TagLine> ParseTagLine(std::string_view line, std::string& why) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  // Trailing blanks were stripped first, so "] " still counts as closed.
  if (line.size() < 2 || line.back() != ']') {
    why = "the tag is not closed with ']'";
    return std::nullopt;
  }
  // Drops the first character unchecked; ReadRecord calls this only for lines starting with '['.
  line = line.substr(1, line.size() - 2);
  TagLine tag;
  std::size_t i = 0;
  // A letter first, then letters, digits or '_'.
  while (i < line.size() &&
         ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= 'a' && line[i] <= 'z') ||
          (i > 0 && IsDigit(line[i])) || (i > 0 && line[i] == '_'))) {
    ++i;
  }
  tag.name = line.substr(0, i);
  if (tag.name.empty() || tag.name.size() > TagNameMax) {
    why = "a tag's name is a letter then letters, digits or '_', up to 32";
    return std::nullopt;
  }
  // Exactly one space, then the opening quote: two spaces fail here.
  if (line.substr(i, 2) != " \"") {
    why = "the tag [" + std::string(tag.name) + "] needs one space, then its value in quotes";
    return std::nullopt;
  }
  i += 2;
  // The value ends at the first quote; with no escaping, a value can never hold one.
  const std::size_t close = line.find('"', i);
  if (close == std::string_view::npos) {
    why = "the value of [" + std::string(tag.name) + "] has no closing quote";
    return std::nullopt;
  }
  tag.value = line.substr(i, close - i);
  if (!std::all_of(tag.value.begin(), tag.value.end(), ValueCharacter)) {
    why = "the value of [" + std::string(tag.name) + "] holds a backslash or a control character";
    return std::nullopt;
  }
  const std::string_view rest = line.substr(close + 1);
  // " computer" gives the word "computer"; "  human" fails because the character after the first
  // space is not a-z.
  if (!rest.empty()) {
    if (rest.size() < 2 || rest[0] != ' ' ||
        !std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      why = "after the value of [" + std::string(tag.name) + "] only a space and a word may follow";
      return std::nullopt;
    }
    tag.word = rest.substr(1);
  }
  return tag;
}

// A cell of the move text: a column letter a..j, then a row 1..10.
std::optional<CellPos> ParseCell(std::string_view s) {
  // "d5" gives column 4, row 5; "d05" fails on PlainNumber's leading-zero rule, and a letter past
  // 'j' fails here.
  if (s.size() < 2 || s[0] < 'a' || s[0] > 'j') return std::nullopt;
  const auto row = PlainNumber(s.substr(1), 2);
  if (!row || *row < 1 || *row > BoardSide) return std::nullopt;
  return CellPos{static_cast<std::uint8_t>(s[0] - 'a' + 1), static_cast<std::uint8_t>(*row)};
}

// Newline counts because ReadRecord joins the move lines with '\n'.
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// "1. d5 2. f5-d5 3. --": each move after its number and a full stop, numbered from 1.
bool ParseMoves(std::string_view text, std::vector<RecordMove>& moves, std::string& why) {
  // Each pass reads a number, its '.', then one token up to the next blank; the end of the text
  // after blanks ends the list.
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && Blank(text[i])) ++i;
    if (i == text.size()) return true;
    const std::size_t number = moves.size() + 1;
    const std::size_t numberStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // At most 5 digits, so an overlong number fails as "does not begin with its number".
    const auto n = PlainNumber(text.substr(numberStart, i - numberStart), 5);
    if (!n || i == text.size() || text[i] != '.') {
      why = "move " + std::to_string(number) + " does not begin with its number and '.'";
      return false;
    }
    // Numbers must run 1, 2, 3 with no gap or repeat.
    if (static_cast<std::size_t>(*n) != number) {
      why = "move " + std::to_string(number) + " is numbered " + std::to_string(*n);
      return false;
    }
    // Checked before the move is parsed, so move RecordMaxMoves + 1 fails even if it is well
    // formed.
    if (number > RecordMaxMoves) {
      why = "more than " + std::to_string(RecordMaxMoves) + " moves";
      return false;
    }
    // Skips the '.'; blanks after it are optional, so "1.d5" parses too.
    ++i;
    while (i < text.size() && Blank(text[i])) ++i;
    const std::size_t moveStart = i;
    while (i < text.size() && !Blank(text[i])) ++i;
    const std::string_view token = text.substr(moveStart, i - moveStart);
    const auto move = ParseRecordMove(token);
    if (!move) {
      // Only the first 16 characters of a bad token go into the message.
      why = "move " + std::to_string(number) + " \"" + std::string(token.substr(0, 16)) +
            "\" is not a clone (d5), a jump (f5-d5) or a pass (--)";
      return false;
    }
    moves.push_back(*move);
  }
}

// The order matches KnownTags; a name not in it maps to TagCount in ReadRecord and is then
// dropped.
enum TagIndex {
  TagFormat,
  TagDate,
  TagGame,
  TagLevel,
  TagRun,
  TagPlayers,
  TagStrength,
  TagRed,
  TagPurple,
  TagBlue,
  TagResult,
  TagStart,
  TagCount
};
constexpr std::string_view KnownTags[TagCount] = {"Format", "Date",    "Game",     "Level",
                                                  "Run",    "Players", "Strength", "Red",
                                                  "Purple", "Blue",    "Result",   "Start"};

// The value of each known tag, checked into the record.
bool TakeTags(const std::array<std::optional<TagLine>, TagCount>& tags, GameRecord& r,
              std::string& why) {
  // Format is checked by ReadRecord, and Run and Blue depend on other tags, so they are not in
  // this list.
  for (const TagIndex required : {TagDate, TagGame, TagLevel, TagPlayers, TagStrength, TagRed,
                                  TagPurple, TagResult, TagStart}) {
    if (!tags[required]) {
      why = "the tag [" + std::string(KnownTags[required]) + "] is missing";
      return false;
    }
  }
  // Only the seat tags may carry a word after the value.
  for (int t = 0; t < TagCount; ++t) {
    const bool seat = t == TagRed || t == TagPurple || t == TagBlue;
    if (tags[t] && !seat && !tags[t]->word.empty()) {
      why = "the tag [" + std::string(KnownTags[t]) + "] takes a value only";
      return false;
    }
  }

  if (!ValidDate(tags[TagDate]->value)) {
    why = "the date \"" + std::string(tags[TagDate]->value) + "\" is not YYYY-MM-DD HH:MM";
    return false;
  }
  r.date = tags[TagDate]->value;

  const auto game = std::find(std::begin(GameWords), std::end(GameWords), tags[TagGame]->value);
  if (game == std::end(GameWords)) {
    why = "the game \"" + std::string(tags[TagGame]->value) + "\" is not free, user or challenge";
    return false;
  }
  r.gameType = static_cast<RecordGameType>(game - std::begin(GameWords));

  // At most two digits, so "05" and "100" both fail.
  const auto level = PlainNumber(tags[TagLevel]->value, 2);
  if (!level || *level < 1 || *level > LevelMax) {
    why = "the level \"" + std::string(tags[TagLevel]->value) + "\" is not 1 to 50";
    return false;
  }
  r.level = *level;

  const bool challenge = r.gameType == RecordGameType::Challenge;
  // A Run tag is required exactly when the game is a challenge.
  if (challenge != tags[TagRun].has_value()) {
    why = challenge ? "a challenge record needs its [Run] tag" : "only a challenge has a [Run] tag";
    return false;
  }
  if (challenge) {
    const std::string_view run = tags[TagRun]->value;
    if (run.empty() || run.size() > RunMax || !std::all_of(run.begin(), run.end(), RunCharacter)) {
      why = "the run is 1 to 40 printable characters";
      return false;
    }
    r.run = run;
  }

  // One digit, then bounded by PlayerCountMax.
  const auto players = PlainNumber(tags[TagPlayers]->value, 1);
  if (!players || *players < 2 || *players > PlayerCountMax) {
    why = "the players \"" + std::string(tags[TagPlayers]->value) + "\" are not 2 or 3";
    return false;
  }
  r.players = static_cast<std::uint8_t>(*players);
  // A Blue tag is required exactly when three play.
  if ((r.players == 3) != tags[TagBlue].has_value()) {
    why = r.players == 3 ? "a game of 3 players needs the [Blue] tag"
                         : "a game of 2 players has no [Blue] tag";
    return false;
  }

  const auto strength =
      std::find(std::begin(StrengthWords) + 1, std::end(StrengthWords), tags[TagStrength]->value);
  if (strength == std::end(StrengthWords)) {
    why = "the strength \"" + std::string(tags[TagStrength]->value) +
          "\" is not STUPID, NORMAL, EXPERT or MASTER";
    return false;
  }
  r.strength = static_cast<std::uint8_t>(strength - std::begin(StrengthWords));

  // Player p reads the seat tag TagRed + p - 1: Red, Purple, then Blue.
  for (int p = 1; p <= r.players; ++p) {
    const TagLine& seat = *tags[TagRed + p - 1];
    if (seat.value.size() > NameMax ||
        !std::all_of(seat.value.begin(), seat.value.end(), NameCharacter)) {
      why = "the name of " + std::string(ColourWords[p]) + " \"" + std::string(seat.value) +
            "\" is not up to 7 of A-Z, 0-9 and space";
      return false;
    }
    if (seat.word != "human" && seat.word != "computer") {
      why = "the seat of " + std::string(ColourWords[p]) + " is not human or computer";
      return false;
    }
    r.seats[p] = {seat.word == "computer", std::string(seat.value)};
  }

  const auto result =
      std::find_if(std::begin(ResultWords), std::end(ResultWords),
                   [&](const ResultWord& w) { return w.word == tags[TagResult]->value; });
  if (result == std::end(ResultWords)) {
    why = "the result \"" + std::string(tags[TagResult]->value) + "\" is not known";
    return false;
  }
  r.result = result->result;

  const std::string_view start = tags[TagStart]->value;
  // Both the length and the decoded cell count must be 100.
  if (start.size() != LevelStringLength || DecodeLevelString(start, r.start) != 100) {
    why = "the start is not 100 cell digits (0, 1, 2, 3 or 6)";
    return false;
  }
  // Free and challenge records must start as the built-in level does once both are made start
  // boards for this player count; a user level may start anywhere.
  if (r.gameType != RecordGameType::UserLevel &&
      StartBoard(r.start, r.players) != StartBoard(BuiltInLevel(r.level), r.players)) {
    why = "the start is not that of built-in level " + std::to_string(r.level);
    return false;
  }
  return true;
}

}  // namespace

// "--" returns a default RecordMove; "f5-d5" is split at the first dash, so "a1--" fails on its
// target "-".
std::optional<RecordMove> ParseRecordMove(std::string_view s) {
  RecordMove m;
  if (s == "--") return m;
  const std::size_t dash = s.find('-');
  if (dash == std::string_view::npos) {
    const auto target = ParseCell(s);
    if (!target) return std::nullopt;
    m.kind = RecordMove::Kind::Clone;
    m.target = *target;
    return m;
  }
  const auto source = ParseCell(s.substr(0, dash));
  const auto target = ParseCell(s.substr(dash + 1));
  if (!source || !target) return std::nullopt;
  m.kind = RecordMove::Kind::Jump;
  m.source = *source;
  m.target = *target;
  return m;
}

// Any kind other than clone or jump is written as a pass.
std::string RecordMoveText(const RecordMove& move) {
  switch (move.kind) {
    case RecordMove::Kind::Clone:
      return CellText(move.target);
    case RecordMove::Kind::Jump:
      return CellText(move.source) + "-" + CellText(move.target);
    default:
      return "--";
  }
}

// Tags go out in a fixed order with bad values replaced by empty text or "?", then a blank line
// and the moves wrapped at MoveLineWidth.
std::string WriteRecord(const GameRecord& record) {
  std::string out;
  Tag(out, "Format", std::to_string(FormatVersion));
  // An invalid date becomes empty, which ReadRecord accepts.
  Tag(out, "Date", ValidDate(record.date) ? record.date : std::string());
  const auto game = static_cast<std::size_t>(record.gameType);
  Tag(out, "Game", game < std::size(GameWords) ? GameWords[game] : "?");
  Tag(out, "Level", std::to_string(record.level));
  if (record.gameType == RecordGameType::Challenge) Tag(out, "Run", CleanRun(record.run));
  Tag(out, "Players", std::to_string(record.players));
  Tag(out, "Strength", record.strength <= StrengthMax ? StrengthWords[record.strength] : "?");
  // Capped at PlayerCountMax so the seat tags and seats stay in range whatever players holds.
  for (int p = 1; p <= std::min<int>(record.players, PlayerCountMax); ++p) {
    Tag(out, SeatTags[p], RecordSeatName(record.seats[p].name),
        record.seats[p].computer ? "computer" : "human");
  }
  Tag(out, "Result", ResultText(record.result));
  Tag(out, "Start", MakeLevelString(record.start));
  // Without moves there is no blank line and no move text.
  if (record.moves.empty()) return out;
  out += '\n';
  // Width is counted from here, the start of the current move line.
  std::size_t lineStart = out.size();
  for (std::size_t i = 0; i < record.moves.size(); ++i) {
    const std::string item = std::to_string(i + 1) + ". " + RecordMoveText(record.moves[i]);
    if (out.size() > lineStart) {
      // A line of 75 characters and the item "12. d5" (6) give 75 + 1 + 6 = 82, over 79, so the
      // item starts a new line.
      if (out.size() - lineStart + 1 + item.size() > MoveLineWidth) {
        out += '\n';
        lineStart = out.size();
      } else {
        out += ' ';
      }
    }
    out += item;
  }
  out += '\n';
  return out;
}

// Tag lines are collected first, then the move lines joined; TakeTags, ParseMoves, ReplayRecord
// and the result check follow in that order, and the first failure sets the error and returns
// nothing.
std::optional<GameRecord> ReadRecord(std::string_view text, std::string* error) {
  Reader reader{error};
  // The size is checked before any parsing.
  if (text.size() > RecordMaxBytes) {
    reader.Fail("the record is longer than " + std::to_string(RecordMaxBytes) + " bytes");
    return std::nullopt;
  }
  GameRecord record;
  std::array<std::optional<TagLine>, TagCount> tags;
  std::string moveText;
  bool inMoves = false;
  int lineNumber = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // On the last line end is the text's size, so at passes it and the loop ends.
    at = end + 1;
    ++lineNumber;
    // Lines ending in "\r\n" are read like lines ending in "\n".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // Blank lines are skipped anywhere, between tags or between move lines.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (line.front() != '[' && !tags[TagFormat]) {
      reader.Fail(where + "a record begins with its [Format] tag");
      return std::nullopt;
    }
    // Once a line not starting with '[' is seen, every later line is move text and a later '['
    // line fails.
    if (line.front() != '[' || inMoves) {
      if (line.front() == '[') {
        reader.Fail(where + "a tag after the moves");
        return std::nullopt;
      }
      inMoves = true;
      moveText.append(line);
      moveText += '\n';
      continue;
    }
    std::string why;
    const auto tag = ParseTagLine(line, why);
    if (!tag) {
      reader.Fail(where + why);
      return std::nullopt;
    }
    const auto known = std::find(std::begin(KnownTags), std::end(KnownTags), tag->name);
    // An unknown name gives TagCount: its line must still be well formed, but it is not kept.
    const auto index = static_cast<int>(known - std::begin(KnownTags));
    // The first tag must be Format, and the version must be a plain number with no word.
    if (!tags[TagFormat]) {
      if (index != TagFormat) {
        reader.Fail(where + "a record begins with its [Format] tag");
        return std::nullopt;
      }
      const auto version = PlainNumber(tag->value, 9);
      if (!version || *version < 1 || !tag->word.empty()) {
        reader.Fail(where + "the format \"" + std::string(tag->value) + "\" is not a version");
        return std::nullopt;
      }
      // This message has no line prefix, unlike the others in this loop.
      if (*version > FormatVersion) {
        reader.Fail("the record is of format " + std::to_string(*version) +
                    ", newer than this game reads (" + std::to_string(FormatVersion) + ")");
        return std::nullopt;
      }
    } else if (index < TagCount && tags[index]) {
      reader.Fail(where + "the tag [" + std::string(tag->name) + "] appears twice");
      return std::nullopt;
    }
    if (index < TagCount) tags[index] = tag;
  }
  // Reached when the text is empty or only blank lines.
  if (!tags[TagFormat]) {
    reader.Fail("a record begins with its [Format] tag");
    return std::nullopt;
  }
  std::string why;
  if (!TakeTags(tags, record, why) || !ParseMoves(moveText, record.moves, why)) {
    reader.Fail(why);
    return std::nullopt;
  }
  // ReplayRecord checks each move by the rules and gives the positions along the way.
  const auto replay = ReplayRecord(record, &why);
  if (!replay) {
    reader.Fail(why);
    return std::nullopt;
  }
  // An unfinished record is not checked against its end position.
  if (record.result != ResultUndecided) {
    // The moves must end where the level is decided with the result the record names.
    const Board& end = replay->positions.back();
    // Counts the colours on the last position of the replay and asks DecideLevel, starting from
    // undecided, what they and the level's slot count give.
    const CreatureCounts n = CountCreatures(end);
    const std::uint8_t decided =
        DecideLevel(ResultUndecided, n[1], n[2], n[3], CountSlots(record.start),
                    NoPlayerCanMove(end, record.players))
            .result;
    if (decided != record.result) {
      reader.Fail("the result is \"" + std::string(ResultText(record.result)) +
                  "\" but the moves end in \"" + std::string(ResultText(decided)) + "\"");
      return std::nullopt;
    }
  }
  return record;
}
