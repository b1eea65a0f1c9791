#pragma once
// The engine without display or sound card, for tests and benchmarks: a fake clock that the test
// advances, frames on demand, key state set by the test, and canvas text drawn by a stand-in that
// needs no font library.
#include <set>

#include "Engine.h"

namespace engine {

// The headless stand-in for system-font text: every character (not byte) takes a cell of this
// size, about that of the system font, from the text's top-left corner rightwards. The cell is
// paper white unless the canvas is transparent, and every character but a space puts an ink block
// in the font colour one pixel inside its cell; both in the nearest palette colours.
constexpr int HeadlessTextCellWidth = 7;
constexpr int HeadlessTextCellHeight = 13;

class HeadlessEngine : public Engine {
 public:
  explicit HeadlessEngine(std::uint32_t startMs = 100000);

  bool IsKeyDown(int virtualKey) const override { return keysDown_.count(virtualKey) != 0; }
  std::uint32_t Now() const override { return now_; }
  // Runs OnInitialize (once) and then frames, timers and events until the game closes or, as a
  // safety net, a simulated hour has passed.
  int Run(GameHandlers& game) override;
  void Beep() override { ++beeps_; }

  // --- test controls ---
  void Attach(GameHandlers& game);  // runs OnInitialize
  // Moves the clock forward in steps of at most stepMs, firing due timers at each step; no frames.
  void Advance(std::uint32_t ms, std::uint32_t stepMs = 1);
  // One frame: OnFlip (guarded) then the present; the clock does not move.
  void Frame();
  // Frames at the given rate for the given time, firing timers between them.
  void RunFor(std::uint32_t ms, std::uint32_t frameIntervalMs = 16);
  void KeyDown(int virtualKey);  // marks the key down and sends the event
  void KeyUp(int virtualKey) { keysDown_.erase(virtualKey); }
  void MouseMove(int x, int y, bool rightButtonDown = false);
  void MouseUp(int x, int y, MouseButton button = MouseButton::Left);
  void Joystick(JoyDirection direction);
  void Pad(PadButton button);
  void RequestClose();
  // A machine without any system font: canvas text draws nothing and says so.
  void SetSystemFontMissing(bool missing) { systemFontMissing_ = missing; }

  int Beeps() const { return beeps_; }
  int FramesPresented() const { return framesPresented_; }
  const Palette& LastPresentedPalette() const { return lastPalette_; }
  // Sounds started through the output (index, position in ms), oldest first.
  struct SoundEvent {
    int index;
    std::uint32_t fromMs;
    bool started;  // false for a stop
  };
  const std::vector<SoundEvent>& SoundLog() const { return soundLog_; }
  void ClearSoundLog() { soundLog_.clear(); }

 protected:
  void Present(const Palette& palette) override;
  void StartSoundOutput(int index, std::uint32_t fromMs) override;
  void StopSoundOutput(int index) override;
  bool DrawCanvasText(int x, int y, const std::string& text, const Canvas& canvas) override;

 private:
  GameHandlers* game_ = nullptr;
  std::uint32_t now_;
  std::set<int> keysDown_;
  int beeps_ = 0;
  int framesPresented_ = 0;
  Palette lastPalette_{};
  std::vector<SoundEvent> soundLog_;
  bool systemFontMissing_ = false;
};

}  // namespace engine
