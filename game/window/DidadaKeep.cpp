// The game in progress kept on disk as it goes, so that a game closed or crashed can be continued,
// and every level a player plays written as a game record. The files are written off the frame
// loop (BackgroundFileWriter); nothing here changes how the game plays.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "Didada.h"
#include "RecordNames.h"
#include "Rules.h"
#include "SettingsStore.h"
#include "Table.h"
#include "UnitNiveaux.h"

namespace reefwar {

namespace {

constexpr int LastChallengeLevel = 50;

RecordGameType RecordTypeOf(std::uint8_t gameType) {
  switch (gameType) {
    case GameTypeUserLevel:
      return RecordGameType::UserLevel;
    case GameTypeChallenge:
      return RecordGameType::Challenge;
    default:
      return RecordGameType::Free;
  }
}

const char* FileTypeName(RecordGameType type) {
  switch (type) {
    case RecordGameType::UserLevel:
      return "user";
    case RecordGameType::Challenge:
      return "challenge";
    default:
      return "free";
  }
}

}  // namespace

std::string TForm1::KeptGamePath() const {
  return dataFolder.empty() ? std::string() : dataFolder + KeptGameFileName;
}

std::string TForm1::RecordsFolder() const {
  return dataFolder.empty() ? std::string() : dataFolder + "games/";
}

void TForm1::KeepLevelStart() {
  const std::string now = LocalDateTime(std::time(nullptr));
  GameRecord r;
  r.date = now.substr(0, 16);
  r.gameType = play.ChallengeLevel != 0 ? RecordGameType::Challenge
                                        : RecordTypeOf(settings.options.gameType);
  r.level = play.ChallengeLevel != 0 ? play.ChallengeLevel : play.levelNumber;
  r.run = r.gameType == RecordGameType::Challenge ? keep.run : std::string();
  r.players = play.playersInGame;
  r.strength = play.difficulty;
  for (int p = 1; p <= PlayerCountMax; ++p) {
    r.seats[p] = {play.isComputer[p], RecordSeatName(PlayerNameShown(p))};
  }
  r.start = play.board;
  effaceselection(r.start);

  std::string file = RecordFileName(now, FileTypeName(r.gameType), r.level);
  for (int serial = 2; file == keep.kept.recordFile; ++serial) {
    file = RecordFileName(now, FileTypeName(r.gameType), r.level, serial);
  }
  keep.kept = {std::move(r), {}, file, {}};
  keep.active = true;
  keep.recordOnly = false;
  if (!dataFolder.empty()) {
    CreateParentFolders(RecordsFolder() + "x");
    // The folder keeps the newest records.
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(RecordsFolder(), error)) {
      names.push_back(entry.path().filename().string());
    }
    for (const std::string& old : RecordsBeyond(std::move(names), RecordsKept - 1)) {
      fileWriter.Remove(RecordsFolder() + old);
    }
  }
  SaveKept();
}

void TForm1::KeepMove(const RecordMove& move) {
  if (!keep.active) return;
  if (keep.kept.record.moves.size() >= RecordMaxMoves) {
    // A level going round in circles this long is recorded up to here and no longer kept: a kept
    // game must always be the position on the board.
    keep.active = false;
    if (!dataFolder.empty()) fileWriter.Remove(KeptGamePath());
    return;
  }
  keep.kept.record.moves.push_back(move);
  SaveKept();
}

void TForm1::KeepUndo(std::uint32_t moves) {
  if (!keep.active) return;
  std::vector<RecordMove>& list = keep.kept.record.moves;
  if (moves < list.size()) list.resize(moves);
  SaveKept();
}

void TForm1::SaveKept() {
  if (!keep.active || dataFolder.empty()) return;
  keep.kept.undo = coach.undo.Starts();
  if (!keep.recordOnly) {
    // A hosted table's seat tokens are secrets: that kept game is its owner's alone.
    fileWriter.Write(
        KeptGamePath(), WriteKeptGame(keep.kept),
        keep.kept.table.empty() ? profile::FileAccess::AsBefore : profile::FileAccess::OwnerOnly);
  }
  fileWriter.Write(RecordsFolder() + keep.kept.recordFile, WriteRecord(keep.kept.record));
}

void TForm1::KeepLevelDecided() {
  if (!keep.active) return;
  keep.kept.record.result = play.LevelResult;
  if (!dataFolder.empty()) {
    fileWriter.Write(RecordsFolder() + keep.kept.recordFile, WriteRecord(keep.kept.record));
  }
  keep.active = false;
  if (dataFolder.empty() || keep.recordOnly) return;
  const GameRecord& r = keep.kept.record;
  const bool redWon = WinnersOf(play.LevelResult)[1];
  if (r.gameType == RecordGameType::Challenge && redWon && r.level < LastChallengeLevel) {
    // The run goes on at the next level: a game closed during the celebration continues there.
    KeptGame next;
    next.record = r;
    next.record.level = r.level + 1;
    next.record.moves.clear();
    next.record.result = ResultUndecided;
    next.record.start = BuiltInLevel(next.record.level);
    next.recordFile =
        RecordFileName(LocalDateTime(std::time(nullptr)), "challenge", next.record.level);
    fileWriter.Write(KeptGamePath(), WriteKeptGame(next));
    return;
  }
  // A finished game, a lost challenge level or a finished run: nothing to continue.
  fileWriter.Remove(KeptGamePath());
}

void TForm1::OpenStraightOnTheBoard() {
  TimerPresent.SetEnabled(false);
  phase.TitleReached = true;
  phase.MenuShown = false;
  phase.OptionsShown = false;
  phase.DemoRunning = false;
  phase.GameOverShown = false;
  phase.ChallengeFinished = false;
  phase.GameInProgress = true;
}

bool TForm1::ContinueKeptGame(const KeptGame& kept) {
  const GameRecord& r = kept.record;
  const std::optional<KeptPosition> position = PositionOf(r);
  if (!position || r.players < 2 || r.players > PlayerCountMax) return false;

  // The options become the kept game's, as if it had been started from the options screen.
  GameOptions& o = settings.options;
  o.gameType = r.gameType == RecordGameType::Challenge   ? GameTypeChallenge
               : r.gameType == RecordGameType::UserLevel ? GameTypeUserLevel
                                                         : GameTypeFree;
  o.playerCount = r.players;
  o.difficulty = r.strength;
  if (r.gameType != RecordGameType::Challenge) o.startLevel = std::uint8_t(r.level);
  const std::optional<net::TableKeep> table =
      kept.table.empty() ? std::nullopt : net::ReadTableKeep(kept.table);
  for (int p = 1; p <= PlayerCountMax; ++p) {
    const bool remote = table && table->kinds[p] == net::SeatKind::Remote;
    o.playerType[p] = r.seats[p].computer ? PlayerTypeComputer
                      : remote            ? PlayerTypeRemote
                                          : PlayerTypeHuman;
    // A remote seat's name is its player's, not this machine's.
    if (!r.seats[p].name.empty() && !remote) settings.playerName[p] = r.seats[p].name;
  }

  OpenStraightOnTheBoard();

  play.playersInGame = r.players;
  for (int p = 1; p <= PlayerCountMax; ++p) play.isComputer[p] = r.seats[p].computer;
  play.difficulty = r.strength;
  play.ChallengeLevel = r.gameType == RecordGameType::Challenge ? std::uint8_t(r.level) : 0;
  // A challenge counts its levels in ChallengeLevel; its level number stays 1, as at its start.
  play.levelNumber = r.gameType == RecordGameType::Challenge ? 1 : std::uint8_t(r.level);
  if (r.gameType == RecordGameType::UserLevel) play.UserLevelBoard = r.start;
  play.SlotCount = CountSlots(r.start);
  play.board = position->board;
  ResetLevel(false);
  play.turn = position->turn;
  coach.undo.Restore(kept.undo);
  keep.kept = kept;
  keep.run = r.run;
  keep.active = true;
  keep.recordOnly = false;
  // A hosted table opens again with its code and tokens: its players rejoin where it stands.
  if (!kept.table.empty()) OpenHostedTable(kept.table);
  return true;
}

}  // namespace reefwar
