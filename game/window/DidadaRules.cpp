// Level start, the pointer over the board, moves and captures, turns and the end of a level.
#include <algorithm>

#include "BoardCursor.h"
#include "Catalogue.h"
#include "Didada.h"
#include "Rules.h"
#include "UnitJoy.h"
#include "UnitNiveaux.h"

namespace reefwar {

namespace {

constexpr std::uint8_t BounceInPlay = 2;
constexpr std::uint8_t BounceCelebrating = 8;
constexpr std::uint8_t BounceAfterCelebration = 1;

constexpr int LastChallengeLevel = 50;

// The demo plays one of the built-in levels 4 to 7.
constexpr int DemoFirstLevel = 4;
constexpr int DemoLevelChoices = 4;

}  // namespace

void TForm1::PlayRulesSound(int n) {
  engine.Sound(n).Replay();
}

// --- level start ---

// A demo, a free and a user-level start differ only in these choices; a challenge start takes its
// own (GOchalenge). Everything else of a level start is ResetLevel.
void TForm1::Redepart() {
  const GameOptions& o = settings.options;
  const bool demo = phase.DemoRunning;
  // A player count read from an edited settings file may exceed the three colours.
  play.playersInGame =
      demo ? PlayerCountMax : std::min<std::uint8_t>(o.playerCount, PlayerCountMax);
  for (int p = 1; p <= PlayerCountMax; ++p)
    play.isComputer[p] = o.playerType[p] == PlayerTypeComputer;
  play.difficulty = o.difficulty;
  if (!demo) PlayRulesSound(sound::LevelStart);
  play.levelNumber = demo ? DemoFirstLevel + engine.Random(DemoLevelChoices) : o.startLevel;

  const bool builtIn = o.gameType == GameTypeFree || o.gameType == GameTypeChallenge || demo;
  const Board& source = builtIn ? BuiltInLevel(play.levelNumber) : play.UserLevelBoard;
  // Slots of removed creatures count too.
  play.SlotCount = CountSlots(source);
  ForEachCell([&](int c, int r) {
    std::uint8_t code = source[c][r];
    // Creatures of players not in the game leave their slots empty.
    if (play.playersInGame < 3 && code == CellBlue) code = CellEmpty;
    if (play.playersInGame < 2 && code == CellPurple) code = CellEmpty;
    play.board[c][r] = code;
  });
  ResetLevel(demo);
  if (!demo) KeepLevelStart();
  if (!demo && RemoteSeatsChosen()) OpenHostedTable({});
}

// Challenge level ChallengeLevel: always the human red against two computers, the whole level.
void TForm1::GOchalenge() {
  play.playersInGame = PlayerCountMax;
  play.isComputer = {false, false, true, true};
  play.difficulty = settings.options.difficulty;
  PlayRulesSound(sound::LevelStart);
  const Board& level = BuiltInLevel(play.ChallengeLevel);
  play.board = level;  // the border of a level grid is a hole, like the board's
  play.SlotCount = CountSlots(level);
  ResetLevel(false);
  KeepLevelStart();
}

// What every level start shares: no selection, red to move, the creatures bouncing, the level
// undecided and the pacing timers stopped. The demo's own timer keeps running during a demo.
void TForm1::ResetLevel(bool demo) {
  keep.active = false;  // a player's level start keeps the new level (KeepLevelStart)
  play.SelectedCell = {};
  // A selection of the level before must not move a creature of this one: no move source, and no
  // target mark on the new board.
  play.MoveSource = {};
  effaceselection(play.board);
  play.CreatureCount = {};
  play.turn = 1;
  ++play.turnSerial;
  play.Bounce = {0, BounceInPlay, BounceInPlay, BounceInPlay};
  play.LevelResult = ResultUndecided;
  coach.undo.Clear();
  ClearHint();
  masterSearch.Cancel();

  TimerOrdiAction.SetEnabled(false);
  if (!demo) TimerDemo.SetEnabled(false);
  TimerCapture.SetEnabled(false);
  TimerJoie.SetEnabled(false);
}

// --- pointer ---

void TForm1::PointerBoardSteps() {
  if (play.MoveSource.IsNone()) effaceselection(play.board);
  if (!play.InputHeld) {
    ForEachCell([&](int c, int r) { play.HoverGrid[c][r] = 0; });
    play.HoveredCell =
        HoveredCellAt(pointerX, pointerY, settings.SIZEX, settings.SIZEY, play.HoveredCell);
  }
  // The mark follows the board under a held pointer too (a hole is never marked).
  if (At(play.board, play.HoveredCell) != CellNone) At(play.HoverGrid, play.HoveredCell) = 1;
}

// --- the rules steps of a game tick ---

PacingHolds TForm1::Pacing() const {
  return {.capture = TimerCapture.Enabled(),
          .computerDelay = TimerOrdiAction.Enabled(),
          .celebration = TimerJoie.Enabled(),
          .demoClock = TimerDemo.Enabled()};
}

void TForm1::RulesTick() {
  play.GameTickRan = true;
  // The snapshot of this tick: a move made below starts the capture delay, but the click, the
  // hover test and the end-of-level check of this frame go by the holds the tick began with.
  play.InputHeld = Pacing().InputHeld();

  play.turn = SkipPlayersWithoutCreatures(play.turn, play.CreatureCount, play.playersInGame);
  TakeFinishedSearch();

  // A click waits, still pending, while input is held.
  if (play.ClickPending && !play.InputHeld) {
    play.ClickPending = false;
    const CellPos clicked = play.HoveredCell;
    if (clicked.row != 0) {
      const std::uint8_t code = At(play.board, clicked);
      if (code == CellCloneTarget || code == CellJumpTarget) {
        // Marks exist only around a human's selected creature, whose colour moves.
        const std::uint8_t colour = At(play.board, play.MoveSource);
        if (IsCreature(colour)) {
          ExecuteMove(colour, play.MoveSource, clicked, code == CellJumpTarget, true);
        }
        play.MoveSource = {};
      } else if (code == CreatureCodeOf(play.turn) && !play.isComputer[play.turn]) {
        ClearHint();  // the player's own choice ends a hint, shown or still being worked out
        play.SelectedCell = clicked;
        effaceselection(play.board);
        MarkTargets(play.board, clicked);
        if (phase.GameInProgress) PlayRulesSound(sound::Select);
        play.MoveSource = clicked;
      }
    }
  }

  TurnProcessing();
  CoachTick();
  CursorToTurnStart();
}

void TForm1::ExecuteMove(std::uint8_t colour, CellPos source, CellPos target, bool jump,
                         bool human) {
  At(play.board, target) = colour;
  play.SelectedCell = {};
  if (human) effaceselection(play.board);
  Captureblob(target.col, target.row, colour);
  if (jump) At(play.board, source) = CellEmpty;
  const RecordMove made{jump ? RecordMove::Kind::Jump : RecordMove::Kind::Clone,
                        jump ? source : CellPos{}, target};
  KeepMove(made);
  OnlineMoveMade(PlayerOf(colour), made);
  if (phase.GameInProgress) PlayRulesSound(sound::Move);
  play.turn = NextTurn(play.turn, play.playersInGame);
  ++play.turnSerial;
}

void TForm1::Captureblob(int col, int row, std::uint8_t colour) {
  CaptureAround(play.board, {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)},
                colour);
  // Even a move that captures nothing holds the game for one tick.
  TimerCapture.SetEnabled(true);
}

void TForm1::CaptureDelai() {
  if (!ResolveNextCapture(play.board)) {
    TimerCapture.SetEnabled(false);
    return;
  }
  if (phase.GameInProgress) {
    constexpr int captureSounds[] = {sound::CaptureA, sound::CaptureB, sound::CaptureC};
    PlayRulesSound(captureSounds[engine.Random(3)]);
  }
}

// --- turns and passing ---

void TForm1::Skip(std::uint8_t colour) {
  if (CanMove(play.board, colour)) return;
  // A player whose creatures are all gone is skipped, not passing: nothing to tell or record.
  const bool hasCreatures = !FirstCellHolding(play.board, colour).IsNone();
  if (phase.GameInProgress && !phase.DemoRunning) {
    PlayRulesSound(sound::Pass);
    if (hasCreatures) passNotice = {PlayerOf(colour), engine.Now(), play.turnSerial};
  }
  if (hasCreatures) {
    KeepMove({RecordMove::Kind::Pass, {}, {}});
    OnlineMoveMade(PlayerOf(colour), {RecordMove::Kind::Pass, {}, {}});
  }
  play.turn = NextTurn(play.turn, play.playersInGame);
}

void TForm1::TurnProcessing() {
  if (Pacing().MoveUnderWay() || play.LevelResult != ResultUndecided) return;
  // Each step may hand the turn to the next; a computer is asked even right after it passed.
  for (int player = 1; player <= PlayerCountMax; ++player) {
    if (play.turn != player) continue;
    const std::uint8_t colour = CreatureCodeOf(player);
    Skip(colour);
    if (play.isComputer[player]) ordinateurreflechis(colour);
  }
}

// --- the end of a level ---

void TForm1::EndOfLevelCheck() {
  // Only counts made by this frame's board scan are trusted.
  const bool tickRan = play.GameTickRan;
  play.GameTickRan = false;
  if (!tickRan || play.InputHeld || phase.DemoRunning) return;
  if (engine.Sound(sound::LevelStart).IsPlaying()) return;

  const int R = play.CreatureCount[1];
  const int P = play.CreatureCount[2];
  const int B = play.CreatureCount[3];
  // A level whose remaining empty slots nobody can reach is decided as if it were full; only when
  // no move is in progress, so that the counts describe the board.
  const bool stuck = !TimerCapture.Enabled() && NoPlayerCanMove(play.board, play.playersInGame);
  const LevelDecision d = DecideLevel(play.LevelResult, R, P, B, play.SlotCount, stuck);
  play.LevelResult = d.result;
  for (int p = 1; p <= PlayerCountMax; ++p) {
    if (d.tied[p]) play.Bounce[p] = BounceCelebrating;
  }

  if (play.LevelResult != ResultUndecided && !TimerCapture.Enabled()) {
    const auto winners = WinnersOf(play.LevelResult);
    for (int p = 1; p <= PlayerCountMax; ++p) {
      if (winners[p]) play.Bounce[p] = BounceCelebrating;
    }
    if (phase.GameInProgress) PlayRulesSound(sound::Decided);
    KeepLevelDecided();
    // A computer's delay and the celebration never overlap: the pending move is not made, and
    // no search goes on working for it or for a hint.
    TimerOrdiAction.SetEnabled(false);
    masterSearch.Cancel();
    ClearHint();
    play.computerMove = {};
    play.SelectedCell = {};
    TimerJoie.SetEnabled(true);
    TimerDemo.SetEnabled(true);
  }
}

bool TForm1::ChallengeResultDue() const {
  const bool redWon = play.Bounce[1] > BounceInPlay;
  const std::uint8_t level = play.ChallengeLevel;
  return level != 0 && (!redWon || level == LastChallengeLevel);
}

void TForm1::EnterCelebratedResult() {
  if (!TimerJoie.Enabled()) return;
  TimerJoie.SetEnabled(false);
  if (ChallengeResultDue()) EnterChallengeResult();
}

void TForm1::TimerJoieTimer() {
  TimerJoie.SetEnabled(false);
  const bool redWon = play.Bounce[1] > BounceInPlay;
  const bool resultDue = ChallengeResultDue();
  play.Bounce = {0, BounceAfterCelebration, BounceAfterCelebration, BounceAfterCelebration};
  play.InputHeld = false;

  std::uint8_t& level = play.ChallengeLevel;
  if (resultDue) EnterChallengeResult();

  if (level == 0 && phase.GameInProgress) {
    Timergameov.SetEnabled(true);
    phase.GameOverShown = true;
    phase.GameInProgress = false;
  } else if (level == LastChallengeLevel && redWon) {
    phase.ChallengeFinished = true;
    phase.GameOverShown = true;
    level = 0;
    phase.GameInProgress = false;
  } else if (level >= 1 && level < LastChallengeLevel && redWon) {
    ++level;
    GOchalenge();
  } else if (level >= 1 && level <= LastChallengeLevel && !redWon) {
    level = 0;
    Timergameov.SetEnabled(true);
    phase.GameOverShown = true;
    phase.GameInProgress = false;
  }
}

}  // namespace reefwar
