#pragma once
// The engine the game window draws and sounds through: the 640 x 480 x 8 back surface and the
// image library's palette, the images, bitmap-free canvas text, the star field, the sound library,
// key state, the clock, the program's one random generator, timers and the joystick.
//
// Two backends implement it: SdlEngine (a real display and sound card) and HeadlessEngine (a fake
// clock that tests advance, frames on demand, no window, sound state following the fake clock).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Surface.h"
#include "Timer.h"

namespace engine {

// Room in the image and sound libraries; what fills them comes from the catalogue description.
constexpr int MaxImages = 64;
constexpr int MaxSounds = 32;

// Windows virtual-key codes; the game speaks only these.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32;
constexpr int End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46;
constexpr int Digit0 = 48;   // '0'..'9' are 48..57
constexpr int LetterA = 65;  // 'A'..'Z' are 65..90
constexpr int F1 = 112;      // F1..F12 are 112..123
}  // namespace vk

enum class MouseButton { Left, Right, Middle };

// The nine positions of a digital joystick.
enum class JoyDirection { Centre, Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

// The digital position of a stick whose axes run from -32768 to 32767 (y grows downwards).
// An axis counts as pushed beyond JoystickDeadZone, so a worn stick resting slightly off centre
// does not send events.
constexpr int JoystickDeadZone = 8000;
JoyDirection DirectionFromAxes(int x, int y);

// What a game controller (a pad SDL knows the layout of) sends: a direction of its D-pad or left
// stick when it is pushed and again while it is held, and a press of A, B or Start.
enum class PadButton { Up, Down, Left, Right, A, B, Start };

// What the host loop calls on the game. Handlers only change state; the next frame acts on it.
class GameHandlers {
 public:
  virtual ~GameHandlers() = default;
  virtual void OnInitialize() = 0;  // once, before the first frame
  virtual void OnFlip() = 0;        // once per frame; the back surface is shown afterwards
  virtual void OnKeyDown(int virtualKey) = 0;
  virtual void OnMouseMove(int x, int y, bool rightButtonDown) = 0;  // display pixels
  virtual void OnMouseUp(int x, int y, MouseButton button) = 0;
  virtual void OnJoystick(JoyDirection direction) = 0;  // a plain joystick, not a pad
  virtual void OnPadButton(PadButton /*button*/) {}
  virtual void OnCloseRequest() = 0;  // the window was closed: same as Quit
};

// One sound of the library. Its playing state follows the engine clock and the sound's length,
// whether or not a sound device exists; a sound the device still plays past that (after the
// process was stopped and continued) is playing until the device ends it.
class SoundBuffer {
 public:
  void Play();    // plays once from the current position
  void Replay();  // stop, rewind, play once
  void Stop();    // stops and keeps the position
  bool IsPlaying() const;
  std::uint32_t LengthMs() const { return lengthMs_; }

 private:
  friend class Engine;
  class Engine* engine_ = nullptr;
  int index_ = 0;
  bool present_ = false;  // loaded or installed
  std::uint32_t lengthMs_ = 0;
  std::uint32_t positionMs_ = 0;            // while stopped
  std::optional<std::uint32_t> startedAt_;  // clock value that corresponds to position 0
  // Milliseconds since position 0, across the wrap of the clock.
  std::uint32_t Elapsed() const;
  // The sound output still plays this sound, whatever the clock says.
  bool OutputGoesOn() const;
  // A sound that ran to its end is stopped and rewound.
  void SettleNaturalEnd();
};

// Pan and volume of a sound in hundredths of a decibel: pan -1000 lowers the right channel by
// 10 dB (a positive pan lowers the left one), volume 0 is full level.
struct SoundMix {
  int pan = 0;
  int volume = 0;
};

// What LoadCatalogue loads: the image files (inside the assets folder's images/) at their library
// indexes, and the sound files (inside sounds/) with their mix. Indexes left out stay empty.
// A catalogue file that is missing or cannot be read: the program's files are incomplete.
class AssetError : public EngineError {
 public:
  using EngineError::EngineError;
};

struct CatalogueImage {
  int index = 0;
  std::string file;
  std::string name;  // kept with the image
};
struct CatalogueSound {
  int index = 0;
  std::string file;
  SoundMix mix;
};
struct CatalogueDescription {
  std::vector<CatalogueImage> images;
  std::vector<CatalogueSound> sounds;
};

// Text with the system font on the back surface (frame-rate line, help lines).
struct Canvas {
  Rgb fontColour{255, 0, 0};
  bool transparentBackground = false;  // opaque white by default
  // A black copy of the glyphs one pixel right and down, behind them, so that a line drawn over
  // the board reads over pale pictures too (only with a transparent background).
  bool shadow = false;
  // False when there is no system font at all: nothing is drawn, and the caller draws the text
  // in its own way.
  bool TextOut(int x, int y, const std::string& text);

 private:
  friend class Engine;
  class Engine* engine_ = nullptr;
};

// The screen palette until the catalogue's is loaded: the 20 standard system colours at 0..9 and
// 246..255, and a 6 x 6 x 6 colour cube with a grey ramp in between.
Palette StandardPalette();

class Engine {
 public:
  Engine();
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- start-up ---
  // Loads the described images (the first one's palette becomes the screen palette) and sounds
  // from assetsFolder. A missing or malformed file throws AssetError naming it; an index beyond the
  // library throws EngineError.
  void LoadCatalogue(const std::string& assetsFolder, const CatalogueDescription& description);
  // Where the program in `programFolder` keeps its assets, in the order they are looked for:
  // beside it (as built), then in `installedDataFolder` taken relative to it (as installed, where
  // programs and data live in different folders of one prefix). Never another folder: a program
  // that finds no assets of its own says so rather than borrow someone else's.
  static std::vector<std::string> AssetsFolders(const std::string& programFolder,
                                                const std::string& installedDataFolder = "");
  // The first of those that exists; empty when none does.
  static std::string FindAssetsFolder(const std::string& programFolder,
                                      const std::string& installedDataFolder = "");
  // Tests may install images and sounds of their own instead.
  void SetImage(int index, Surface image);
  void SetSoundLength(int index, std::uint32_t lengthMs);  // a sound without output

  // --- display ---
  Surface& BackSurface() { return back_; }
  const Palette& GetPalette() const { return palette_; }
  void SetPalette(const Palette& palette) { palette_ = palette; }
  const Surface& Image(int n) const;  // throws EngineError for an index without an image
  void Draw(int x, int y, int image, bool transparent);
  void DrawPart(int x, int y, const Rect& part, int image, bool transparent);
  void Fill(std::uint8_t colour);
  Canvas& GetCanvas();
  void ReleaseCanvas();
  // Blocks: for k = steps down to 0 the palette becomes k / steps of itself and one frame is shown.
  // The screen palette stays black afterwards (so a later frame does not flash the picture back)
  // until SetPalette restores it. While the window is not shown the palette turns black at once.
  void FadeOut(int steps);
  void SaveBitmap(const std::string& file) const;  // throws EngineError on failure

  // --- stars ---
  void StarInit();    // also seeds the random generator from the clock
  void StarUpdate();  // clears the star rectangle to colour 0, moves and draws the stars

  // --- sound ---
  SoundBuffer& Sound(int n);  // throws EngineError for an index without a sound
  void ShutDownSound();       // for good: nothing plays afterwards

  // --- input, clock, random ---
  virtual bool IsKeyDown(int virtualKey) const = 0;
  virtual std::uint32_t Now() const = 0;  // milliseconds
  int Random(int range);                  // 0 .. range-1; 0 when range <= 0
  void Randomize(std::uint32_t seed) { random_.seed(seed); }
  TimerScheduler& Timers() { return timers_; }

  // --- host ---
  // Runs the host loop until the game asks to close. Returns the process exit code.
  virtual int Run(GameHandlers& game) = 0;
  // Ends Run after the current handler.
  void Close() { closeRequested_ = true; }
  bool CloseRequested() const { return closeRequested_; }
  virtual void Beep() {}
  // Safe from any thread: the host loop's wait ends at once (messages from the network wait for
  // the next frame, which is then not put off).
  virtual void WakeFromAnyThread() {}

 protected:
  // Shows the back surface through the given palette.
  virtual void Present(const Palette& palette) = 0;
  // Whether a presented frame can be seen now (false while the window is minimised or hidden).
  virtual bool FramesVisible() const { return true; }
  // Sound output; a backend without a device leaves these empty.
  virtual void StartSoundOutput(int /*index*/, std::uint32_t /*fromMs*/) {}
  virtual void StopSoundOutput(int /*index*/) {}
  virtual void LoadSoundOutput(int /*index*/, const std::string& /*wavPath*/, SoundMix /*mix*/) {}
  // Starts the output of every sound that is playing from its position now: for a sound output
  // that was opened anew.
  void ResumeSoundOutputs();
  // Whether the device still plays sound `index`; false without a device.
  virtual bool SoundOutputPlaying(int /*index*/) const { return false; }
  // Canvas text: SdlEngine draws the system font; HeadlessEngine a stand-in needing no library.
  // False when no system font exists (nothing drawn).
  virtual bool DrawCanvasText(int x, int y, const std::string& text, const Canvas& canvas) = 0;
  // The seed StarInit gives the random generator.
  virtual std::uint32_t ClockSeed() const { return Now(); }
  // Calls a handler; an EngineError ends it with a beep. False when it was ended so.
  template <typename F>
  bool Guarded(F&& handler);

  Surface back_{ScreenWidth, ScreenHeight};
  Palette palette_ = StandardPalette();
  bool soundShutDown_ = false;

 private:
  friend class SoundBuffer;
  friend struct Canvas;
  std::array<Surface, MaxImages> images_;
  std::array<SoundBuffer, MaxSounds> sounds_;
  struct Star {
    float x, y, z;  // space coordinates; the screen position is (x, y) / z from the centre
    std::uint8_t colour;
  };
  void SpawnStar(Star& star, bool anyDepth);
  std::vector<Star> stars_;
  std::vector<std::uint8_t> starColours_;  // the visible entries of the palette at StarInit
  std::mt19937 random_;
  TimerScheduler timers_;
  Canvas canvas_;
  bool closeRequested_ = false;
};

template <typename F>
bool Engine::Guarded(F&& handler) {
  try {
    handler();
    return true;
  } catch (const EngineError&) {
    Beep();
    return false;
  }
}

// The palette entries 1..255 that show as a star on the black sky: those with a channel of at
// least StarMinimumBrightness. All of 1..255 when none does.
constexpr int StarMinimumBrightness = 64;
std::vector<std::uint8_t> VisibleStarColours(const Palette& palette);

// Hundredths of a decibel (0 full, negative quieter) as a linear gain 0..1.
double GainFromCentibels(int centibels);

}  // namespace engine
