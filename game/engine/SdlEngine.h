#pragma once
// The engine on SDL2: a full-screen (F11: windowed) display scaled with its aspect kept, the
// SDL2_mixer sound output (silent when no device opens), key state, the joystick, the host loop.
// While the window is hidden or minimised the host loop runs no frames; timers and events go on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseButtonEvent;
struct SDL_JoyDeviceEvent;

namespace engine {

// The system font's file as fontconfig finds it for the sans font the canvas asks for (DejaVu
// Sans, else whatever sans font the system offers), each candidate in fontconfig's order of
// preference; empty when the system has no font at all. FONTCONFIG_FILE is honoured.
std::vector<std::string> SystemFontFiles();

class SdlSystemFont;

class SdlEngine : public Engine {
 public:
  // Opens nothing yet: the program shows its start window first, and no full-screen window may
  // appear before the game starts.
  SdlEngine();
  ~SdlEngine() override;
  // Makes the display ready without showing anything: the SDL libraries (loaded only now, see
  // SdlApi.h), SDL's video, the hidden full-screen window and its renderer, and the system font. It
  // takes a few hundred milliseconds, so the program calls it while the start window is on screen;
  // Open does it when it has not been done. A failure is kept and thrown by Open. SIGINT and
  // SIGTERM still end the program at once until Open.
  void PrepareDisplay();
  // Shows the window, opens the sound output and the joystick, and from now on turns SIGINT and
  // SIGTERM into a close request; throws EngineError when the display cannot open. Run and
  // ShowFrame open them when nothing has yet; opening again does nothing. Run shows the window
  // first and opens the rest after its first few frames (a quarter second on while the window is
  // hidden).
  void Open();
  // Runs `work` once in Run, a frame after the sound output and the pads are opened: what can
  // wait until the player sees the game (closing the start window's toolkit).
  void AfterFirstFrame(std::function<void()> work);
  // The picture (a BMP file) that the desktop's task bar and window list show for the game's
  // window; set before Open. A file that cannot be read leaves the desktop's default.
  void SetWindowIcon(const std::string& bmpFile);

  bool IsKeyDown(int virtualKey) const override;
  std::uint32_t Now() const override;
  int Run(GameHandlers& game) override;
  void Beep() override;
  void WakeFromAnyThread() override;
  // Converts the back surface through the palette and shows it at once, without waiting for the
  // next refresh (the present path that every frame takes; public for the benchmark).
  void ShowFrame(const Palette& palette);
  // Frames presented by the host loop and the fade so far.
  int FramesPresented() const;
  // Of those, the frames that reached the display: one whose picture and palette are the same
  // as the frame before it is not shown again.
  int FramesShown() const;

 protected:
  void Present(const Palette& palette) override;
  bool FramesVisible() const override;
  void StartSoundOutput(int index, std::uint32_t fromMs) override;
  void StopSoundOutput(int index) override;
  bool SoundOutputPlaying(int index) const override;
  void LoadSoundOutput(int index, const std::string& wavPath, SoundMix mix) override;
  bool DrawCanvasText(int x, int y, const std::string& text, const Canvas& canvas) override;
  std::uint32_t ClockSeed() const override;

 private:
  // Shows the prepared window and makes SIGINT and SIGTERM the game's close request; throws
  // EngineError when the display cannot open. Showing again does nothing.
  void ShowWindow();
  // Opens the mixer on the default device and loads every sound into it; silent without one.
  void OpenSoundOutput();
  // A sound device added or removed: a lost output is reopened on the new default device (or
  // when a device comes back), and the sounds that were playing go on from where they are.
  void OnAudioDevice(bool added, bool capture);

  // The host loop's handling of one event, by kind. Key and pointer events go to the game's
  // handlers; the others change only the engine's own state.
  void HandleEvent(const SDL_Event& event, GameHandlers& game);
  void HandleKeyDown(const SDL_KeyboardEvent& key, GameHandlers& game);
  void HandleKeyUp(const SDL_KeyboardEvent& key);
  void HandleWindowEvent(const SDL_WindowEvent& window);
  void HandleMouseMotion(const SDL_MouseMotionEvent& motion, GameHandlers& game);
  void HandleMouseUp(const SDL_MouseButtonEvent& button, GameHandlers& game);
  void HandleJoystickDevice(const SDL_JoyDeviceEvent& device);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<SdlSystemFont> font_;  // opened at the first canvas text
};

}  // namespace engine
