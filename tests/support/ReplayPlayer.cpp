/*
 * Drives the real game form on a headless engine from a list of replay events, then sums up where
 * the game ended. A ReplayPlayer builds its members in declaration order. Folders first writes the
 * settings file into fresh folders, then the engine starts at StartClockMs, then the form is made
 * with those folders' paths. The engine then loads the source catalogue and the form is attached
 * to it. Play feeds events one by one to Apply, which turns each into engine calls, and Outcome
 * hashes the screen, closes the form and writes the state as text.
 */
#include "ReplayPlayer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "CatalogueTable.h"
#include "GameCatalogue.h"
#include "SettingsStore.h"
#include "SourceTree.h"
#include "TempFolder.h"
#include "UnitJoy.h"

namespace replay {

// Hashes Width bytes of every row, then three bytes for each palette entry, so a palette change
// with the same indexes still changes the sum.
std::uint64_t ScreenChecksum(const engine::Surface& screen, const engine::Palette& palette) {
  std::uint64_t hash = Fnv1aStart;
  for (int y = 0; y < screen.Height(); ++y) hash = Fnv1a(screen.Row(y), screen.Width(), hash);
  for (const engine::Rgb& c : palette) {
    const std::uint8_t rgb[3] = {c.r, c.g, c.b};
    hash = Fnv1a(rgb, sizeof rgb, hash);
  }
  return hash;
}

Point CellMiddle(CellPos cell, int sizeX, int sizeY) {
  // The middle of the 50 x 30 hit box that starts 5 pixels below the slot's corner.
  return {CellScreenX(cell.col, cell.row, sizeX) + 25, CellScreenY(cell.col, cell.row, sizeY) + 20};
}

// With no lines no file is written and the game finds no settings file. Each line is ended with CR
// LF.
ReplayPlayer::Folders::Folders(const std::vector<std::string>& settingsLines) {
  if (settingsLines.empty()) return;
  CreateParentFolders(SettingsFile());
  std::ofstream out(SettingsFile(), std::ios::binary | std::ios::trunc);
  for (const std::string& line : settingsLines) out << line << "\r\n";
}

ReplayPlayer::ReplayPlayer(const std::vector<std::string>& settingsLines)
    : folders(settingsLines), engine(StartClockMs), form(engine, folders.Paths()) {
  engine.LoadCatalogue(SourceAssetsFolder(), GameCatalogue());
  engine.Attach(form);
}

void ReplayPlayer::Play(const std::vector<Event>& events) {
  for (const Event& e : events) Apply(e);
}

// The Buttons array is indexed by replay::Button, so its order must match Left, Right, Middle.
void ReplayPlayer::Apply(const Event& e) {
  static constexpr engine::MouseButton Buttons[] = {
      engine::MouseButton::Left, engine::MouseButton::Right, engine::MouseButton::Middle};
  // The host loop ends when the game closes: nothing recorded after that reaches it.
  if (engine.CloseRequested()) return;
  const int x = static_cast<int>(e.a);
  const int y = static_cast<int>(e.b);
  switch (e.action) {
    case Action::Comment:
    case Action::Settings:
      break;
    case Action::Seed:
      engine.Randomize(static_cast<std::uint32_t>(e.a));
      break;
    case Action::Key:
      engine.KeyDown(x);
      engine.KeyUp(x);
      break;
    case Action::KeyDown:
      engine.KeyDown(x);
      break;
    case Action::KeyUp:
      engine.KeyUp(x);
      break;
    case Action::Move:
      engine.MouseMove(x, y);
      break;
    case Action::RightMove:
      engine.MouseMove(x, y, true);
      break;
    case Action::Click:
      engine.MouseMove(x, y);
      engine.MouseUp(x, y, Buttons[static_cast<int>(e.button)]);
      break;
    case Action::Frames:
      // Checks for closing before each frame, so frames recorded after the game closes are
      // dropped.
      for (std::int64_t i = 0; i < e.a && !engine.CloseRequested(); ++i) engine.Frame();
      break;
    case Action::Advance:
      engine.Advance(static_cast<std::uint32_t>(e.a));
      break;
    case Action::Run:
      // Each step draws one frame and then moves the clock by the interval, or by whatever time is
      // left. For example, run 40 every 16 draws frames at 0, 16 and 32 and advances by 16, 16 and
      // 8 ms.
      for (std::int64_t t = 0; t < e.a && !engine.CloseRequested(); t += e.b) {
        engine.Frame();
        engine.Advance(static_cast<std::uint32_t>(std::min(e.b, e.a - t)));
      }
      break;
  }
}

namespace {

// Plain cell codes 0 to 9 become digits, capture codes from CellPurpleToRed to CellBlueToRed
// become letters from 'a', and anything else becomes '?'.
char CellChar(std::uint8_t code) {
  if (code < 10) return static_cast<char>('0' + code);
  if (code >= CellPurpleToRed && code <= CellBlueToRed)
    return static_cast<char>('a' + (code - CellPurpleToRed));
  return '?';
}

}  // namespace

std::string ReplayPlayer::Outcome(const std::string& name) {
  // Captured before the settings are written: closing changes nothing on the screen.
  const std::uint64_t screen = ScreenChecksum(engine.BackSurface(), engine.LastPresentedPalette());
  // FormClose makes the game write its settings, which are read back below; a game that already
  // closed is not closed again.
  if (!engine.CloseRequested()) form.FormClose();

  const reefwar::GamePhase& p = form.phase;
  const PlayState& s = form.play;
  std::ostringstream out;
  out << "# The end of " << name << ".replay; scripts/rerecord-replays writes this file.\n";
  out << "clock " << engine.Now() - StartClockMs << " ms after start-up, "
      << engine.FramesPresented() << " frames shown, " << engine.Beeps() << " beeps\n";
  out << "phase menu " << p.MenuShown << " options " << p.OptionsShown << " game "
      << p.GameInProgress << " demo " << p.DemoRunning << " game-over " << p.GameOverShown
      << " challenge-finished " << p.ChallengeFinished << " quit " << p.QuitRequested << '\n';
  out << "level " << int(s.levelNumber) << " challenge " << int(s.ChallengeLevel) << " result "
      << int(s.LevelResult) << " turn " << int(s.turn) << " players " << int(s.playersInGame)
      << '\n';
  out << "creatures red " << int(s.CreatureCount[1]) << " purple " << int(s.CreatureCount[2])
      << " blue " << int(s.CreatureCount[3]) << '\n';
  out << "sounds started";
  for (const auto& sound : catalogue::Sounds) {
    const int n = sound.index;
    int starts = 0;
    // Counts only started sound events for each catalogue index. Indexes never started are left
    // out, so a bare "sounds started" means no sound was started.
    for (const auto& event : engine.SoundLog()) starts += event.started && event.index == n;
    if (starts > 0) out << ' ' << n << 'x' << starts;
  }
  out << '\n';
  out << "board (rows 1-10 top down, columns 1-10; a-f: captures under way)\n";
  // The board is indexed [col][row]; rows form the outer loop, so each text line is one board row.
  for (int row = 1; row <= BoardSide; ++row) {
    out << "  ";
    for (int col = 1; col <= BoardSide; ++col) out << CellChar(s.board[col][row]);
    out << '\n';
  }
  out << "settings file\n";
  if (FileExists(folders.SettingsFile())) {
    std::istringstream text(ReadFileText(folders.SettingsFile()));
    for (std::string line; std::getline(text, line);) {
      // The file's lines end with CR LF; the CR is dropped before printing.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out << "  " << line << '\n';
    }
  } else {
    out << "  (none)\n";
  }
  char hex[17];
  // Sixteen zero-padded hex digits; hex has room for them plus the terminator.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(screen));
  out << "screen " << hex << '\n';
  return out.str();
}

// A parse error returns before any folder or engine is made. Settings lines are passed in
// recording order, and the bitmap is saved before Outcome closes the form.
std::string PlayRecording(const std::string& name, const std::string& recordingText,
                          const std::string& screenFile) {
  const Parsed parsed = Parse(recordingText);
  if (!parsed.ok()) return "error: " + name + ".replay " + parsed.error + '\n';
  std::vector<std::string> settingsLines;
  for (const Event& e : parsed.events) {
    if (e.action == Action::Settings) settingsLines.push_back(e.text);
  }
  ReplayPlayer player(settingsLines);
  player.Play(parsed.events);
  if (!screenFile.empty()) player.engine.SaveBitmap(screenFile);
  return player.Outcome(name);
}

}  // namespace replay
