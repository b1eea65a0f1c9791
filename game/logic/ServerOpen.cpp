/*
 * Turns the options screen's settings into a table-open request. It builds a game record for the
 * chosen start, with players, strength, date and seats, writes it to text, and marks each seat as
 * played by the computer or left for a player. It refuses a user level the menu rules reject and a
 * table with no player seat.
 */
#include "ServerOpen.h"

#include <algorithm>

#include "GameRecord.h"
#include "MenuRules.h"
#include "UnitNiveaux.h"

std::optional<net::Open> ServerOpenRequest(const GameOptions& options, const Board& userLevel,
                                           const std::array<std::string, 4>& names,
                                           const std::string& openerName, const std::string& date,
                                           std::string& error) {
  GameRecord record;
  record.date = date;
  // Out-of-range stored values are clamped, not refused: the player count into 2..PlayerCountMax
  // and the level into 1..BuiltInLevelCount.
  record.players = std::uint8_t(std::clamp<int>(options.playerCount, 2, PlayerCountMax));
  record.strength = options.difficulty;
  record.level = std::clamp<int>(options.startLevel, 1, BuiltInLevelCount);
  // A challenge is played at one machine only: its settings open a free game of the same level.
  if (options.gameType == GameTypeUserLevel) {
    record.gameType = RecordGameType::UserLevel;
    record.start = userLevel;
    // Checked with the clamped player count, the one the table will be played with.
    const std::string refusal = UserLevelRefusal(userLevel, record.players);
    if (!refusal.empty()) {
      error = "User level " + std::to_string(record.level) + " cannot be played: " + refusal;
      return std::nullopt;
    }
  } else {
    record.gameType = RecordGameType::Free;
    record.start = BuiltInLevel(record.level);
  }

  net::Open open;
  open.game = net::GameVersion();
  open.name = openerName;
  bool player = false;
  for (int p = 1; p <= record.players; ++p) {
    // Every type but computer (human 2 or 0, remote 3) becomes a seat the server leaves for a
    // player.
    const bool computer = options.playerType[p] == PlayerTypeComputer;
    open.kinds[p] = computer ? net::SeatKind::Computer : net::SeatKind::Remote;
    record.seats[p] = {computer, RecordSeatName(names[p])};
    player = player || !computer;
  }
  if (!player) {
    error = "Every seat is the computer's: make one HUMAN or REMOTE on the options screen.";
    return std::nullopt;
  }
  open.record = WriteRecord(record);
  return open;
}
