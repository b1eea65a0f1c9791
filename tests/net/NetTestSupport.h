#pragma once
// Levels and small helpers shared by the network library's tests.
#include <string>
#include <string_view>

#include "GameRecord.h"
#include "Protocol.h"

namespace nettest {

inline RecordMove Clone(std::uint8_t col, std::uint8_t row) {
  return {RecordMove::Kind::Clone, {}, {col, row}};
}
inline RecordMove Jump(std::uint8_t c1, std::uint8_t r1, std::uint8_t c2, std::uint8_t r2) {
  return {RecordMove::Kind::Jump, {c1, r1}, {c2, r2}};
}
inline RecordMove Pass() {
  return {};
}

// Row 5 only, columns 1..6, every other cell a hole: `row` as R, P, B, E (an empty slot).
inline Board RowBoard(std::string_view row) {
  Board b{};
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    b[i + 1][5] = c == 'R'   ? CellRed
                  : c == 'P' ? CellPurple
                  : c == 'B' ? CellBlue
                  : c == 'E' ? CellEmpty
                             : 0;
  }
  return b;
}

// A two-player user level on row 5: R E P E R P. Played by hand:
//   0. d5     red clones to d5, takes c5:                R E R R R P
//   1. --     purple at f5 reaches nothing empty: passes
//   2. d5-b5  red jumps d5 to b5:                        R R R E R P
//   3. f5-d5  purple jumps f5 to d5, takes c5 and e5:    R R P P P E
//   4. --     red reaches nothing empty: passes
//   5. f5     purple clones to f5, the row is full:      R R P P P P, purple wins 4 to 2
inline GameRecord RowLevel() {
  GameRecord r;
  r.gameType = RecordGameType::UserLevel;
  r.level = 7;
  r.players = 2;
  r.strength = 2;
  r.seats[1] = {false, "ANNA"};
  r.seats[2] = {false, "BOB"};
  r.start = RowBoard("REPERP");
  return r;
}

inline std::string WithoutNewline(const std::string& line) {
  return line.substr(0, line.size() - (!line.empty() && line.back() == '\n' ? 1 : 0));
}

}  // namespace nettest
