/*
 * Runs the game's engine core: indexed images with one palette, a back surface to draw on, a fixed
 * set of sound buffers, timers and a seeded random source. LoadCatalogue fills the image and sound
 * slots from an assets folder, and drawing calls then look images up by slot. Each SoundBuffer
 * tracks its playing state from the engine clock, with a start time and a saved position, and only
 * asks the sound output when the clock alone cannot decide. The file also holds free helpers for
 * joystick directions, volume gain and the fixed 256-colour palette.
 */
#include "Engine.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Wav.h"

namespace engine {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- sound buffers

std::uint32_t SoundBuffer::Elapsed() const {
  // Unsigned arithmetic, so a sound that straddles the wrap of the 32-bit clock ends on time.
  return engine_->Now() - *startedAt_;
}

bool SoundBuffer::OutputGoesOn() const {
  // The output is the truth when it still plays: after a stall of the whole process (stopped and
  // continued) it resumes where it was, later than the clock says.
  return engine_->SoundOutputPlaying(index_);
}

// A sound whose clock time has run out and whose output has stopped counts as finished: it clears
// its start time and rewinds to 0.
void SoundBuffer::SettleNaturalEnd() {
  if (startedAt_ && Elapsed() >= lengthMs_ && !OutputGoesOn()) {
    startedAt_.reset();
    positionMs_ = 0;
  }
}

void SoundBuffer::Play() {
  // After ShutDownSound, Play does nothing.
  if (engine_->soundShutDown_) return;
  SettleNaturalEnd();
  if (startedAt_) return;  // already playing: carries on
  // A sound stopped at its end starts again from the beginning.
  if (positionMs_ >= lengthMs_) positionMs_ = 0;
  // Setting the start back by the saved position makes Elapsed resume from it: at position 300 and
  // a clock of 1000, the start becomes 700.
  startedAt_ = engine_->Now() - positionMs_;
  engine_->StartSoundOutput(index_, positionMs_);
}

void SoundBuffer::Stop() {
  SettleNaturalEnd();
  if (!startedAt_) return;
  // The clamp keeps a sound's position within its length after its output ran past the clock.
  positionMs_ = std::min(Elapsed(), lengthMs_);
  startedAt_.reset();
  engine_->StopSoundOutput(index_);
}

void SoundBuffer::Replay() {
  Stop();
  positionMs_ = 0;
  Play();
}

bool SoundBuffer::IsPlaying() const {
  // A sound counts as playing past its length only while its output still plays.
  return !engine_->soundShutDown_ && startedAt_ && (Elapsed() < lengthMs_ || OutputGoesOn());
}

// Converts centibels of attenuation to a linear gain: 0 or more gives full gain, -10000 or less
// gives silence, -2000 gives 0.1 and -1000 gives about 0.316.
double GainFromCentibels(int centibels) {
  if (centibels >= 0) return 1.0;
  if (centibels <= -10000) return 0.0;
  return std::pow(10.0, centibels / 2000.0);
}

// ---------------------------------------------------------------- engine

Engine::Engine() : timers_([this] { return Now(); }) {
  // Each buffer keeps its own slot index, so it can drive the output that has the same index.
  for (int i = 0; i < MaxSounds; ++i) {
    sounds_[i].engine_ = this;
    sounds_[i].index_ = i;
  }
  canvas_.engine_ = this;
  // Timer handlers run through Guarded rather than being called directly.
  timers_.SetInvoker([this](const std::function<void()>& handler) { Guarded(handler); });
}

Engine::~Engine() = default;

// A missing file or one that cannot be decoded throws AssetError; a slot index out of range throws
// EngineError.
void Engine::LoadCatalogue(const std::string& assetsFolder,
                           const CatalogueDescription& description) {
  const fs::path images = fs::path(assetsFolder) / "images";
  bool havePalette = false;
  for (const CatalogueImage& entry : description.images) {
    const fs::path file = images / entry.file;
    if (entry.index < 0 || entry.index >= MaxImages) {
      throw EngineError("Image index out of range for " + file.string());
    }
    std::error_code error;
    if (!fs::is_regular_file(file, error))
      throw AssetError("the image file is missing: " + file.string());
    Palette palette;
    Surface image;
    try {
      // Decoding errors are rethrown as AssetError, so callers see a single kind of asset failure.
      image = LoadBmp(file.string(), &palette);
    } catch (const EngineError& e) {
      throw AssetError(e.what());
    }
    image.name = entry.name;
    images_[entry.index] = std::move(image);
    // Only the first image's palette becomes the engine palette; the palettes of later images are
    // read and dropped.
    if (!havePalette) {
      palette_ = palette;
      havePalette = true;
    }
  }
  const fs::path sounds = fs::path(assetsFolder) / "sounds";
  for (const CatalogueSound& entry : description.sounds) {
    const fs::path file = sounds / entry.file;
    if (entry.index < 0 || entry.index >= MaxSounds) {
      throw EngineError("Sound index out of range for " + file.string());
    }
    std::error_code error;
    if (!fs::is_regular_file(file, error))
      throw AssetError("the sound file is missing: " + file.string());
    SoundBuffer& sound = sounds_[entry.index];
    try {
      // The length comes from the WAV header and drives the clock-based play state.
      sound.lengthMs_ = ReadWavInfo(file.string()).LengthMs();
      sound.present_ = true;
      LoadSoundOutput(entry.index, file.string(), entry.mix);
    } catch (const EngineError& e) {
      throw AssetError(e.what());
    }
  }
}

// The program folder's own assets come first; the installed data folder is taken relative to the
// program folder and normalised, so "/opt/k/bin" with "../share/k" gives "/opt/k/share/k/assets".
std::vector<std::string> Engine::AssetsFolders(const std::string& programFolder,
                                               const std::string& installedDataFolder) {
  std::vector<std::string> folders = {(fs::path(programFolder) / "assets").string()};
  if (!installedDataFolder.empty()) {
    folders.push_back(
        (fs::path(programFolder) / installedDataFolder / "assets").lexically_normal().string());
  }
  return folders;
}

// Returns the first candidate that exists as a directory, or an empty string when none does.
std::string Engine::FindAssetsFolder(const std::string& programFolder,
                                     const std::string& installedDataFolder) {
  for (const std::string& folder : AssetsFolders(programFolder, installedDataFolder)) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return folder;
  }
  return "";
}

void Engine::SetImage(int index, Surface image) {
  if (index < 0 || index >= MaxImages) throw EngineError("Image index out of range");
  images_[index] = std::move(image);
}

// Marks the slot present with only a length; no sound output is loaded for it.
void Engine::SetSoundLength(int index, std::uint32_t lengthMs) {
  if (index < 0 || index >= MaxSounds) throw EngineError("Sound index out of range");
  sounds_[index].lengthMs_ = lengthMs;
  sounds_[index].present_ = true;
}

const Surface& Engine::Image(int n) const {
  // An empty slot counts as absent, so drawing it throws instead of drawing nothing.
  if (n < 0 || n >= MaxImages || images_[n].Empty()) throw EngineError("No image at this index");
  return images_[n];
}

void Engine::Draw(int x, int y, int image, bool transparent) {
  engine::Draw(back_, x, y, Image(image), transparent);
}

void Engine::DrawPart(int x, int y, const Rect& part, int image, bool transparent) {
  engine::DrawPart(back_, x, y, part, Image(image), transparent);
}

void Engine::Fill(std::uint8_t colour) {
  engine::Fill(back_, colour);
}

Canvas& Engine::GetCanvas() {
  return canvas_;
}

void Engine::ReleaseCanvas() {}

bool Canvas::TextOut(int x, int y, const std::string& text) {
  return engine_->DrawCanvasText(x, y, text, *this);
}

// Shows steps + 1 frames, with k running from steps down to 0 and each channel scaled by k /
// steps; with steps 2, a channel of 200 shows 200, 100, 0. The palette is left all black
// afterwards, and zero steps gives one black frame.
void Engine::FadeOut(int steps) {
  const Palette original = palette_;
  steps = std::max(steps, 0);
  // Nobody would see the fade, and a hidden window's present may wait for a refresh that never
  // comes.
  if (!FramesVisible()) {
    palette_ = Palette{};
    return;
  }
  for (int k = steps; k >= 0; --k) {
    Palette faded;
    for (std::size_t i = 0; i < faded.size(); ++i) {
      const auto scale = [&](std::uint8_t c) {
        return std::uint8_t(steps == 0 ? 0 : c * k / steps);
      };
      faded[i] = Rgb{scale(original[i].r), scale(original[i].g), scale(original[i].b)};
    }
    palette_ = faded;
    Present(palette_);
  }
}

void Engine::SaveBitmap(const std::string& file) const {
  SaveBmp(file, back_, palette_);
}

SoundBuffer& Engine::Sound(int n) {
  if (n < 0 || n >= MaxSounds || !sounds_[n].present_) throw EngineError("No sound at this index");
  return sounds_[n];
}

// Restarts the output of each sound that the clock says is still playing, at its elapsed offset.
void Engine::ResumeSoundOutputs() {
  if (soundShutDown_) return;
  for (SoundBuffer& sound : sounds_) {
    if (sound.startedAt_ && sound.Elapsed() < sound.lengthMs_) {
      StartSoundOutput(sound.index_, sound.Elapsed());
    }
  }
}

void Engine::ShutDownSound() {
  // Stopping first records each sound's position; after the flag is set, Play and IsPlaying treat
  // every sound as silent.
  for (SoundBuffer& sound : sounds_) sound.Stop();
  soundShutDown_ = true;
}

int Engine::Random(int range) {
  // A range of zero or less gives 0 without using the generator, so its sequence does not advance.
  if (range <= 0) return 0;
  // Plain modulo keeps sequences identical on every standard library.
  return int(random_() % std::uint32_t(range));
}

}  // namespace engine

namespace engine {

// Each axis counts only beyond the dead zone, and a value exactly at the limit reads as centre.
// For example, x below minus the dead zone with y = 0 gives h = -1 and v = 0, which is Left.
JoyDirection DirectionFromAxes(int x, int y) {
  const int h = x < -JoystickDeadZone ? -1 : x > JoystickDeadZone ? 1 : 0;
  const int v = y < -JoystickDeadZone ? -1 : y > JoystickDeadZone ? 1 : 0;
  constexpr JoyDirection table[3][3] = {
      {JoyDirection::UpLeft, JoyDirection::Up, JoyDirection::UpRight},
      {JoyDirection::Left, JoyDirection::Centre, JoyDirection::Right},
      {JoyDirection::DownLeft, JoyDirection::Down, JoyDirection::DownRight},
  };
  // Rows follow the vertical axis and columns the horizontal, both shifted from -1..1 to 0..2.
  return table[v + 1][h + 1];
}

}  // namespace engine

namespace engine {

// Builds the palette in four parts: ten fixed colours at each end, a 6×6×6 colour cube in steps of
// 51 filling slots 10 to 225, and twenty greys from 8 to 160 in steps of 8 filling slots 226 to
// 245.
Palette StandardPalette() {
  Palette palette{};
  constexpr Rgb low[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                           {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                           {192, 220, 192}, {166, 202, 240}};
  constexpr Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                            {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                            {0, 255, 255},   {255, 255, 255}};
  for (int i = 0; i < 10; ++i) {
    palette[i] = low[i];
    palette[246 + i] = high[i];
  }
  int next = 10;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        palette[next++] = Rgb{std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)};
      }
    }
  }
  for (int i = 0; next < 246; ++i)
    palette[next++] =
        Rgb{std::uint8_t(8 + i * 8), std::uint8_t(8 + i * 8), std::uint8_t(8 + i * 8)};
  return palette;
}

}  // namespace engine
