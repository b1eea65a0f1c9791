// A game record replayed on the full screen with the game's own drawing, animation and sounds:
// Right and Left step a move forward and back, Space plays and pauses at a move a second, Home and
// End go to the start and the end, Esc leaves. Nothing of a replay is kept or decided: the rules
// steps of the game tick give way to the replay's.
#include "Catalogue.h"
#include "Didada.h"
#include "Rules.h"

namespace reefwar {

bool TForm1::StartReplay(const GameRecord& record, bool quitAtEnd) {
  std::optional<RecordReplay> positions = ReplayRecord(record);
  if (!positions || positions->positions.empty()) return false;
  OpenStraightOnTheBoard();

  play.playersInGame = record.players;
  for (int p = 1; p <= PlayerCountMax; ++p) {
    play.isComputer[p] = record.seats[p].computer;
    if (!record.seats[p].name.empty()) settings.playerName[p] = record.seats[p].name;
  }
  play.difficulty = record.strength;
  play.ChallengeLevel = 0;  // no best-list entry from a replay
  play.levelNumber = std::uint8_t(record.level);
  play.SlotCount = CountSlots(positions->positions.front());
  play.board = positions->positions.front();
  ResetLevel(false);
  // The title above the board names the record's game, not the options screen's.
  settings.options.gameType =
      record.gameType == RecordGameType::UserLevel ? GameTypeUserLevel : GameTypeFree;
  replay = {};
  replay.active = true;
  replay.quitAtEnd = quitAtEnd;
  replay.record = record;
  replay.positions = std::move(*positions);
  ReplayShow(0);
  return true;
}

void TForm1::ReplayShow(std::size_t index) {
  const std::vector<Board>& positions = replay.positions.positions;
  index = std::min(index, positions.size() - 1);
  TimerCapture.SetEnabled(false);
  replay.shown = index;
  play.board = positions[index];
  play.turn = replay.positions.turnAfter[index];
  play.SelectedCell = {};
  play.MoveSource = {};
}

void TForm1::ReplayStepForward() {
  const std::size_t next = replay.shown + 1;
  if (next >= replay.positions.positions.size()) {
    replay.playing = false;
    return;
  }
  // A move still being animated is finished at once.
  if (TimerCapture.Enabled()) ReplayShow(replay.shown);
  const RecordMove& move = replay.record.moves[replay.shown];
  const std::uint8_t colour = CreatureCodeOf(play.turn);
  replay.shown = next;
  if (move.kind == RecordMove::Kind::Pass) {
    PlayRulesSound(sound::Pass);
    ReplayShow(next);
    return;
  }
  // As the game makes a move: the creature lands and captures, the captured ones change colour
  // one by one to their sounds (the capture delay), a jump leaves its slot.
  const bool jump = move.kind == RecordMove::Kind::Jump;
  At(play.board, move.target) = colour;
  Captureblob(move.target.col, move.target.row, colour);
  if (jump) At(play.board, move.source) = CellEmpty;
  PlayRulesSound(sound::Move);
  play.turn = replay.positions.turnAfter[next];
}

void TForm1::ReplayTick() {
  play.GameTickRan = false;  // no end-of-level check: the record has its own result
  if (!replay.playing) return;
  const std::uint32_t now = engine.Now();
  if (TimerCapture.Enabled() || std::int32_t(now - replay.nextStepAt) < 0) return;
  ReplayStepForward();
  replay.nextStepAt = now + ReplayPaceMs;
}

void TForm1::ReplayKey(int key) {
  switch (key) {
    case engine::vk::Right:
      replay.playing = false;
      ReplayStepForward();
      break;
    case engine::vk::Left:
      replay.playing = false;
      if (replay.shown > 0) ReplayShow(replay.shown - 1);
      break;
    case engine::vk::Home:
      replay.playing = false;
      ReplayShow(0);
      break;
    case engine::vk::End:
      replay.playing = false;
      ReplayShow(replay.positions.positions.size() - 1);
      break;
    case engine::vk::Space:
      replay.playing = !replay.playing;
      replay.nextStepAt = engine.Now();
      break;
    case engine::vk::Escape:
      LeaveReplay();
      break;
    default:
      break;
  }
}

void TForm1::LeaveReplay() {
  TimerCapture.SetEnabled(false);
  replay.active = false;
  replay.playing = false;
  phase.GameInProgress = false;
  if (replay.quitAtEnd) {
    OnCloseRequest();
    return;
  }
  play.LevelResult = ResultNoLevelYet;
  phase.MenuShown = true;
  menu.MenuCursor = 1;
  TimerDemo.SetEnabled(true);
}

}  // namespace reefwar
