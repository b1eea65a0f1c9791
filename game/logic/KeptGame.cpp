/*
 * Turns a kept game into text and back. The text holds a heading with a version, the record file
 * name, the undo history of turn starts as digit boards, an optional table block, then the game
 * record. ReadKeptGame checks each part in that order and fails with a sentence naming the first
 * damaged one. LoadKeptGame reads the file, moves a file it cannot use aside and words a notice.
 * DescribeKeptGame builds a one-line summary from the record, using PositionOf for whose move it
 * is.
 */
#include "KeptGame.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "Profile.h"
#include "SettingsStore.h"
#include "UserLevelFile.h"

namespace {

constexpr std::string_view Heading = "KRAKLIN game in progress";
// Version 2 adds the hosted table's lines; a game without a table is still written as version 1,
// which every copy of the game reads.
constexpr int FormatVersion = 2;
constexpr int FormatWithoutTable = 1;
constexpr std::size_t TableLinesMax = 16;

// A turn start's cells as the user level file writes a level: slots and creatures only, no mark
// and no creature changing colour (DecodeLevelString stops at any other digit).
std::optional<Board> BoardOfDigits(std::string_view digits) {
  Board board{};
  // Every cell must be one digit and the decoder must take all of them, so a board with any other
  // digit fails.
  if (digits.size() != std::size_t(BoardSide * BoardSide) ||
      DecodeLevelString(digits, board) != BoardSide * BoardSide) {
    return std::nullopt;
  }
  return board;
}

// Takes the next line off `text` (without its line end).
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  // After the last line, text is empty and further calls give empty lines.
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  return line;
}

template <typename Number>
bool ParseNumber(std::string_view s, Number& out) {
  const auto [rest, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole string must be the number: from_chars takes no leading space or plus sign, and a
  // trailing character leaves rest short of the end.
  return error == std::errc{} && rest == s.data() + s.size();
}

bool Fail(std::string* error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return false;
}

bool SafeFileName(std::string_view name) {
  // Letters, digits, '-', '_' and '.' only, with no leading dot, so the name holds no folder
  // separator and cannot be . or ..
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (const char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == '.';
    if (!ok) return false;
  }
  return true;
}

const char* PlayerColourName(int player) {
  switch (player) {
    case 1:
      return "red";
    case 2:
      return "purple";
    default:
      // Any other number, 3 among them, names blue.
      return "blue";
  }
}

}  // namespace

std::string WriteKeptGame(const KeptGame& kept) {
  const int version = kept.table.empty() ? FormatWithoutTable : FormatVersion;
  std::string text = std::string(Heading) + " " + std::to_string(version) + "\n";
  text += "file " + kept.recordFile + "\n";
  text += "undo " + std::to_string(kept.undo.size()) + "\n";
  for (const TurnStart& s : kept.undo) {
    text += std::to_string(int{s.turn}) + " " + std::to_string(s.moves) + " " +
            MakeLevelString(s.board) + "\n";
  }
  if (!kept.table.empty()) {
    // The reader takes this many lines after the table line and gives each its line end back.
    const std::size_t lines = std::size_t(std::count(kept.table.begin(), kept.table.end(), '\n'));
    text.append("table ").append(std::to_string(lines)).append("\n").append(kept.table);
  }
  text += "record\n";
  text += WriteRecord(kept.record);
  return text;
}

std::optional<KeptGame> ReadKeptGame(std::string_view text, std::string* error) {
  KeptGame kept;
  const auto fail = [&](std::string why) -> std::optional<KeptGame> {
    Fail(error, std::move(why));
    return std::nullopt;
  };
  if (text.size() > KeptGameMaxBytes) return fail("the file is too long");
  const std::string_view heading = NextLine(text);
  // The size test leaves room for the space and at least one version character.
  if (!heading.starts_with(Heading) || heading.size() < Heading.size() + 2 ||
      heading[Heading.size()] != ' ') {
    return fail("it is not a kept game");
  }
  int version = 0;
  if (!ParseNumber(heading.substr(Heading.size() + 1), version) || version < 1) {
    return fail("its version is unreadable");
  }
  if (version > FormatVersion) return fail("it was written by a newer version of the game");

  const std::string_view file = NextLine(text);
  if (!file.starts_with("file ") || !SafeFileName(file.substr(5))) {
    return fail("its record file name is damaged");
  }
  kept.recordFile = std::string(file.substr(5));

  const std::string_view undoLine = NextLine(text);
  std::size_t count = 0;
  // The count is capped at 10000 before the loop reads that many lines.
  if (!undoLine.starts_with("undo ") || !ParseNumber(undoLine.substr(5), count) || count > 10000) {
    return fail("its undo history is damaged");
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = NextLine(text);
    const std::size_t a = line.find(' ');
    // An undo line is turn, moves and board, split at its first two spaces: "2 14 " followed by
    // the board's digits.
    const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    TurnStart s;
    int turn = 0;
    if (b == std::string_view::npos || !ParseNumber(line.substr(0, a), turn) || turn < 1 ||
        turn > PlayerCountMax || !ParseNumber(line.substr(a + 1, b - a - 1), s.moves)) {
      return fail("its undo history is damaged");
    }
    const std::optional<Board> board = BoardOfDigits(line.substr(b + 1));
    if (!board) return fail("its undo history is damaged");
    s.turn = std::uint8_t(turn);
    s.board = *board;
    kept.undo.push_back(s);
  }
  std::string_view next = NextLine(text);
  // A table line counts only from version 2; in a version 1 file it reaches the record check below
  // and fails as a missing record.
  if (version >= FormatVersion && next.starts_with("table ")) {
    std::size_t lines = 0;
    if (!ParseNumber(next.substr(6), lines) || lines > TableLinesMax) {
      return fail("its table is damaged");
    }
    for (std::size_t i = 0; i < lines; ++i) {
      const std::string_view line = NextLine(text);
      kept.table.append(line).append("\n");
    }
    next = NextLine(text);
  }
  // A file ending inside the table gives empty lines from NextLine, so it fails here.
  if (next != "record") return fail("its record is missing");
  std::string why;
  std::optional<GameRecord> record = ReadRecord(text, &why);
  if (!record) return fail("its record cannot be read: " + why);
  kept.record = std::move(*record);
  // Undo entries are checked against the record only once it is read, since no entry's moves may
  // pass its number of moves.
  for (const TurnStart& s : kept.undo) {
    if (s.moves > kept.record.moves.size()) return fail("its undo history is damaged");
  }
  return kept;
}

std::optional<KeptPosition> PositionOf(const GameRecord& record) {
  const std::optional<RecordReplay> replay = ReplayRecord(record);
  if (!replay || replay->positions.empty()) return std::nullopt;
  KeptPosition p;
  p.board = replay->positions.back();
  // Player 1 moves when the replay gives no turn after any move.
  p.turn = replay->turnAfter.empty() ? std::uint8_t{1} : replay->turnAfter.back();
  return p;
}

std::string DescribeKeptGame(const KeptGame& kept, std::string_view today,
                             std::string_view yesterday) {
  const GameRecord& r = kept.record;
  std::string line;
  switch (r.gameType) {
    case RecordGameType::Free:
      line = "Free game, level ";
      break;
    case RecordGameType::UserLevel:
      line = "User level ";
      break;
    case RecordGameType::Challenge:
      line = "Challenge, level ";
      break;
  }
  line += std::to_string(r.level);
  if (const std::optional<KeptPosition> p = PositionOf(r)) {
    line += std::string(", ") + PlayerColourName(p->turn) + " to move";
  }
  const std::size_t moves = r.moves.size();
  // For example "Challenge, level 4, red to move, 12 moves, today 14:02".
  line += ", " + std::to_string(moves) + (moves == 1 ? " move" : " moves");
  // "2026-12-17 14:02": the day, then the time.
  const std::string_view date = r.date;
  const std::size_t space = date.find(' ');
  // A date without a space adds nothing.
  if (space != std::string_view::npos) {
    const std::string_view day = date.substr(0, space);
    const std::string_view time = date.substr(space + 1);
    if (day == today) {
      line += ", today " + std::string(time);
    } else if (day == yesterday) {
      line += ", yesterday " + std::string(time);
    } else {
      line += ", " + std::string(date);
    }
  }
  return line;
}

std::optional<KeptGame> LoadKeptGame(const std::string& path, std::string& notice) {
  notice.clear();
  std::string text;
  int errorNumber = 0;
  const profile::ReadStatus status =
      profile::ReadWholeFile(path, text, &errorNumber, KeptGameMaxBytes);
  // A missing file means there is no game to continue, not a fault, and leaves notice empty.
  if (status == profile::ReadStatus::Missing) return std::nullopt;
  std::string why;
  std::optional<KeptGame> kept;
  if (status == profile::ReadStatus::Ok) {
    kept = ReadKeptGame(text, &why);
    if (kept) return kept;
  } else if (status == profile::ReadStatus::TooLarge) {
    why = "the file is too long";
  } else {
    why = profile::ReadProblem(path, status, errorNumber);
  }
  std::string error;
  // Every other failure moves the file aside; an empty name back is taken as not moved, and the
  // notice then says where the file stays.
  const std::string aside = MoveDamagedFileAside(path, error);
  std::fprintf(stderr, "reefwar: the game you left cannot be continued (%s)\n", why.c_str());
  notice = "The game you left could not be continued (" + why + ").";
  notice += aside.empty() ? " It stays in " + path + "." : " It was moved to " + aside + ".";
  return std::nullopt;
}
