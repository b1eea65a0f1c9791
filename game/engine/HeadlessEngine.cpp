/*
 * Drives a game without a display or sound device: a test attaches the game, sends input events
 * straight to its handlers through Guarded, and moves a fake clock whose steps fire due timers. A
 * frame runs OnFlip, then counts the present and records its palette, and sound output calls are
 * logged for the test to inspect.
 */
#include "HeadlessEngine.h"

#include <algorithm>

namespace engine {

HeadlessEngine::HeadlessEngine(std::uint32_t startMs) : now_(startMs) {}

void HeadlessEngine::Attach(GameHandlers& game) {
  game_ = &game;
  Guarded([&] { game.OnInitialize(); });
}

int HeadlessEngine::Run(GameHandlers& game) {
  constexpr std::uint32_t Hour = 60 * 60 * 1000;
  Attach(game);
  // Frames come every 16 ms of simulated time; the hour cap ends a game that never closes, and the
  // result is always 0.
  for (std::uint32_t elapsed = 0; !CloseRequested() && elapsed < Hour; elapsed += 16) {
    Frame();
    // Checked again so that a close asked for during the frame does not move the clock.
    if (CloseRequested()) break;
    Advance(16);
  }
  return 0;
}

void HeadlessEngine::Advance(std::uint32_t ms, std::uint32_t stepMs) {
  // A step of 0 is raised to 1, which keeps the loop finite; for example, Advance(5, 2) moves 2,
  // 2, then 1 ms and fires timers after each step.
  stepMs = std::max<std::uint32_t>(stepMs, 1);
  while (ms > 0) {
    const std::uint32_t step = std::min(ms, stepMs);
    now_ += step;
    ms -= step;
    Timers().FireDue();
  }
}

void HeadlessEngine::Frame() {
  // A frame whose drawing failed is not shown.
  if (game_ && !Guarded([&] { game_->OnFlip(); })) return;
  Present(palette_);
}

void HeadlessEngine::RunFor(std::uint32_t ms, std::uint32_t frameIntervalMs) {
  frameIntervalMs = std::max<std::uint32_t>(frameIntervalMs, 1);
  while (ms > 0 && !CloseRequested()) {
    Frame();
    // The last frame may be shorter: RunFor(40) with 16 ms frames advances 16, 16, then 8 ms, each
    // in 1 ms timer steps.
    const std::uint32_t step = std::min(ms, frameIntervalMs);
    Advance(step);
    ms -= step;
  }
}

void HeadlessEngine::KeyDown(int virtualKey) {
  keysDown_.insert(virtualKey);
  if (game_) Guarded([&] { game_->OnKeyDown(virtualKey); });
}

void HeadlessEngine::MouseMove(int x, int y, bool rightButtonDown) {
  if (game_) Guarded([&] { game_->OnMouseMove(x, y, rightButtonDown); });
}

void HeadlessEngine::MouseUp(int x, int y, MouseButton button) {
  if (game_) Guarded([&] { game_->OnMouseUp(x, y, button); });
}

void HeadlessEngine::Joystick(JoyDirection direction) {
  if (game_) Guarded([&] { game_->OnJoystick(direction); });
}

void HeadlessEngine::Pad(PadButton button) {
  if (game_) Guarded([&] { game_->OnPadButton(button); });
}

void HeadlessEngine::RequestClose() {
  if (game_) Guarded([&] { game_->OnCloseRequest(); });
}

void HeadlessEngine::Present(const Palette& palette) {
  ++framesPresented_;
  lastPalette_ = palette;
}

void HeadlessEngine::StartSoundOutput(int index, std::uint32_t fromMs) {
  soundLog_.push_back(SoundEvent{index, fromMs, true});
}

void HeadlessEngine::StopSoundOutput(int index) {
  soundLog_.push_back(SoundEvent{index, 0, false});
}

bool HeadlessEngine::DrawCanvasText(int x, int y, const std::string& text, const Canvas& canvas) {
  if (systemFontMissing_) return false;
  const std::uint8_t ink = NearestColour(palette_, canvas.fontColour);
  const std::uint8_t paper = NearestColour(palette_, Rgb{255, 255, 255});
  int left = x;
  for (const char c : text) {
    // Continuation bytes (10xxxxxx) are skipped, so each UTF-8 character takes one cell.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // inside a UTF-8 character
    const Rect cell{left, y, left + HeadlessTextCellWidth, y + HeadlessTextCellHeight};
    if (!canvas.transparentBackground) FillRect(back_, cell, paper);
    if (c != ' ') {
      FillRect(back_, Rect{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, ink);
    }
    left = cell.right;
  }
  return true;
}

}  // namespace engine
