// Start-up, the frame loop and its phases: presentation, demo, game over, best list, exit.
#include "Didada.h"

#include <cmath>
#include <string>
#include <utility>

#include "Catalogue.h"
#include "FrameMath.h"
#include "Rules.h"

namespace reefwar {

namespace {

// Presentation: the credits for 5 s, then the title picture for 35 s.
constexpr std::uint32_t CreditsMs = 5000;
// With the 5 s of credits first, the title shows from 5 s to 40 s after start-up.
constexpr std::uint32_t TitleMs = 35000;
// The demo starts 5 s after start-up, then runs 30 s and pauses 6 s in turn.
constexpr std::uint32_t FirstDemoMs = 5000;
// Each demo firing swaps between these two intervals, so the demo runs 30 s and pauses 6 s.
constexpr std::uint32_t DemoRunMs = 30000;
constexpr std::uint32_t DemoPauseMs = 6000;

}  // namespace

// Each timer gets its first interval and the method it calls; the presentation and demo timers
// change their intervals as they fire.
TForm1::TForm1(engine::Engine& e, GamePaths paths)
    : settingsPath(std::move(paths.settingsFile)),
      programFolder(std::move(paths.programFolder)),
      engine(e),
      TimerPresent(e.Timers(), CreditsMs, [this] { TimerPresentTimer(); }),
      TimerDemo(e.Timers(), FirstDemoMs, [this] { demare_demo(); }),
      Timergameov(e.Timers(), 1000, [this] { TimergameovTimer(); }),
      TimerFin(e.Timers(), 10, [this] { TimerFinTimer(); }),
      TimerClignote(
          e.Timers(), 300, [this] { TimerClignoteTimer(); }, true),
      TimerCapture(e.Timers(), 500, [this] { CaptureDelai(); }),
      TimerOrdiAction(e.Timers(), 1000, [this] { TimerOrdiActionTimer(); }),
      TimerJoie(e.Timers(), 4000, [this] { TimerJoieTimer(); }) {
  dataFolder = std::move(paths.dataFolder);
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::EcranInitialize() {
  engine.GetCanvas().fontColour = {255, 0, 0};
  engine.ReleaseCanvas();
  UserLevelFilePresent = UserLevelFileExists();

  play.levelNumber = 3;
  StarFieldOn = true;
  play.LevelResult = ResultNoLevelYet;
  blink.RampColour = 1;
  phase.ChallengeFinished = false;
  phase.GameInProgress = false;
  ShowFps = false;
  fps.windowOpen = false;
  phase.QuitRequested = false;
  phase.TitleReached = false;
  play.ChallengeLevel = 0;
  bestList.offsetX = 0;
  bestList.offsetY = 0;
  pointerX = 300;
  pointerY = 300;
  play.InputHeld = true;
  phase.MenuShown = true;
  menu.MenuCursor = 1;

  // The credits show until TimerPresent first fires, 5 s later.
  TimerDemo.SetEnabled(true);
  engine.GetCanvas().fontColour = {255, 0, 0};
  engine.ReleaseCanvas();
  engine.StarInit();
  TimerPresent.SetEnabled(true);

  // Pending requests are taken once the presentation state is set up, in the order replay,
  // continue, join; each is cleared before it is acted on, so it is handled once.
  if (pendingReplay) {
    const GameRecord record = std::move(*pendingReplay);
    pendingReplay.reset();
    StartReplay(record, pendingReplayQuits);
  }
  if (pendingContinue) {
    const KeptGame kept = std::move(*pendingContinue);
    pendingContinue.reset();
    ContinueKeptGame(kept);
  }
  if (pendingJoin) {
    PendingJoin join = std::move(*pendingJoin);
    pendingJoin.reset();
    JoinTable(std::move(join));
  }
}

void TForm1::EcranFlip() {
  // While quitting, nothing is drawn, and the exit timer is enabled again on every frame until it
  // fires.
  if (phase.QuitRequested) {
    TimerFin.SetEnabled(true);
    return;
  }
  // Online traffic is served even while the credits or the title show.
  OnlineTick();
  // At 5 s TimerPresent disables itself; the next frame finds it off with the title not reached,
  // and re-arms it for 35 s. After that it stays off and the frame loop below runs.
  if (TimerPresent.Enabled()) {
    if (phase.TitleReached) {
      engine.Draw(1, 1, image::Title, false);
    } else {
      DrawCredits();
    }
    return;
  }
  if (!phase.TitleReached) {
    phase.TitleReached = true;
    TimerPresent.SetInterval(TitleMs);
    TimerPresent.SetEnabled(true);
    engine.Sound(sound::TitleMusic).Play();
  }

  if (StarFieldOn) {
    engine.StarUpdate();
  } else {
    engine.Fill(0);
  }
  CountFrame();
  play.CreatureCount = {};
  play.GameTickRan = false;  // a frame that failed after its tick must not leave the flag set

  // A demo with no game in progress clears the game-over and challenge texts first; a game in
  // progress runs whether or not it is the demo.
  if (phase.DemoRunning && !phase.GameInProgress) {
    phase.GameOverShown = false;
    phase.ChallengeFinished = false;
    jeuencours();
  } else if (phase.GameInProgress) {
    jeuencours();
  }

  if (phase.MenuShown) AfficheMenu();
  // A finished challenge shows the congratulation instead of GAME OVER.
  if (phase.GameOverShown && !phase.DemoRunning && !phase.MenuShown && !phase.ChallengeFinished) {
    Affichetexte(210, 210, "GAME OVER");
  }
  if (phase.ChallengeFinished && phase.GameOverShown && !phase.MenuShown) {
    Affichetexte(50, 10, "CONGRATULATION YOU HAVE");
    Affichetexte(100, 60, "FINISHED KRAKLIN");
    Affichetexte(120, 100, "CHALLENGE MODE");
  }
  // The list keeps moving on every frame, even while it is hidden.
  MoveBestList();
  if (!phase.MenuShown && !phase.GameInProgress && !phase.GameOverShown) DrawBestList();
  if (online.role != OnlineRole::None || !online.notice.empty()) DrawOnlineLines();
  if (ShowFps) {
    CanvasText(10, 15, "FPS  : " + std::to_string(fps.FramesPerSecond));
    engine.ReleaseCanvas();
  }
  EndOfLevelCheck();
}

void TForm1::DrawCredits() {
  // The credits always fly over the star field, whatever the star-field switch says.
  engine.StarUpdate();
  Affichetexte(CentredTextX("DRAVELON"), 150, "DRAVELON");
  Affichetexte(CentredTextX("PRESENTS"), 200, "PRESENTS");
  Affichetexte(CentredTextX("KRAKLIN"), 280, "KRAKLIN");
}

// The first frame opens a window at engine.Now(); the frame found past a second stores the count
// (60 frames give 60) and closes it, so the next frame opens the next.
void TForm1::CountFrame() {
  if (!fps.windowOpen) {
    fps.FpsWindowStart = static_cast<std::int32_t>(engine.Now());
    fps.windowOpen = true;
  }
  ++fps.FrameCount;
  if (TimeAfter(engine.Now(), fps.FpsWindowStart, 1000)) {
    fps.windowOpen = false;
    fps.FramesPerSecond = static_cast<std::int32_t>(fps.FrameCount);
    fps.FrameCount = 0;
  }
}

void TForm1::MoveBestList() {
  // The FPS window start serves as the clock: the list steps on each frame more than 50 ms into
  // the current window.
  if (!TimeAfter(engine.Now(), fps.FpsWindowStart, 50)) return;
  bestList.BestListAngle = NextBestListAngle(bestList.BestListAngle);
  const BestListOffset offset = BestListOffsetAt(bestList.BestListAngle);
  bestList.offsetX = offset.x;
  bestList.offsetY = offset.y;
}

void TForm1::DrawBestList() {
  const int x = bestList.offsetX;
  const int y = bestList.offsetY;
  Affichetexte(x + 40, y + 3, "BEST CHALLENGE PLAYERS");
  for (int i = 1; i <= HighScoreLines; ++i) {
    // Lines are 45 pixels apart, the first at y + 60.
    Affichetexte(x + 30, y + 15 + 45 * i, BestListLine(settings.highScoreTable[i - 1]));
  }
}

void TForm1::TimerPresentTimer() {
  TimerPresent.SetEnabled(false);
}

// A running demo pauses for 6 s; a paused one restarts the game and runs 30 s.
void TForm1::demare_demo() {
  if (phase.DemoRunning) {
    TimerDemo.SetInterval(DemoPauseMs);
    phase.DemoRunning = false;
    return;
  }
  TimerDemo.SetInterval(DemoRunMs);
  phase.DemoRunning = true;
  Redepart();
  // After the restart, players 1 to 3 all play as computers.
  play.isComputer = {false, true, true, true};
}

void TForm1::TimergameovTimer() {
  phase.GameOverShown = false;
  Timergameov.SetEnabled(false);
}

// Disabled first so the exit runs once; the fade comes while the engine is still open, and the
// form's close, which writes the settings, comes before the engine closes.
void TForm1::TimerFinTimer() {
  TimerFin.SetEnabled(false);
  engine.FadeOut(50);
  FormClose();
  engine.Close();
}

void TForm1::OnCloseRequest() {
  phase.QuitRequested = true;
  // The exit starts now, not in the next frame: a minimised or hidden window runs no frames, and a
  // close at logout must still write the settings.
  TimerFin.SetEnabled(true);
}

}  // namespace reefwar
