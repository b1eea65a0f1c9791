#include "Engine.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Wav.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Catalogue indexes that hold no image.
bool IsFreeImageIndex(int index) {
  return index == 36 || index == 37;
}

// The file "NN-Name.ext" of a catalogue index in folder, or an empty path.
fs::path FindIndexedFile(const fs::path& folder, int index, const std::string& extension) {
  const std::string prefix = std::string(index < 10 ? "0" : "") + std::to_string(index) + "-";
  std::vector<fs::path> matches;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() + extension.size() && name.starts_with(prefix) &&
        name.ends_with(extension)) {
      matches.push_back(it->path());
    }
  }
  if (matches.empty()) return {};
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

std::string ShortName(const fs::path& file) {
  const std::string stem = file.stem().string();
  return stem.substr(stem.find('-') + 1);
}

std::string Pattern(const fs::path& folder, int index, const std::string& extension) {
  return (folder / ((index < 10 ? "0" : "") + std::to_string(index) + "-*" + extension)).string();
}

}  // namespace

// ---------------------------------------------------------------- sound buffers

void SoundBuffer::SettleNaturalEnd() {
  if (startedAt_ && std::int64_t(engine_->Now()) >= *startedAt_ + lengthMs_) {
    startedAt_.reset();
    positionMs_ = 0;
  }
}

void SoundBuffer::Play() {
  if (engine_->soundShutDown_) return;
  SettleNaturalEnd();
  if (startedAt_) return;  // already playing: carries on
  if (positionMs_ >= lengthMs_) positionMs_ = 0;
  startedAt_ = std::int64_t(engine_->Now()) - positionMs_;
  engine_->StartSoundOutput(index_, positionMs_);
}

void SoundBuffer::Stop() {
  SettleNaturalEnd();
  if (!startedAt_) return;
  positionMs_ = std::uint32_t(std::int64_t(engine_->Now()) - *startedAt_);
  startedAt_.reset();
  engine_->StopSoundOutput(index_);
}

void SoundBuffer::Replay() {
  Stop();
  positionMs_ = 0;
  Play();
}

bool SoundBuffer::IsPlaying() const {
  return !engine_->soundShutDown_ && startedAt_ &&
         std::int64_t(engine_->Now()) < *startedAt_ + lengthMs_;
}

double GainFromCentibels(int centibels) {
  if (centibels >= 0) return 1.0;
  if (centibels <= -10000) return 0.0;
  return std::pow(10.0, centibels / 2000.0);
}

// ---------------------------------------------------------------- engine

Engine::Engine() : timers_([this] { return Now(); }) {
  for (int i = 0; i < SoundCount; ++i) {
    sounds_[i].engine_ = this;
    sounds_[i].index_ = i;
  }
  canvas_.engine_ = this;
  timers_.SetInvoker([this](const std::function<void()>& handler) { Guarded(handler); });
}

Engine::~Engine() = default;

void Engine::LoadCatalogue(const std::string& assetsFolder) {
  const fs::path images = fs::path(assetsFolder) / "images";
  bool havePalette = false;
  for (int i = 0; i < ImageCount; ++i) {
    if (IsFreeImageIndex(i)) continue;
    const fs::path file = FindIndexedFile(images, i, ".bmp");
    if (file.empty()) throw EngineError("Missing image file " + Pattern(images, i, ".bmp"));
    Palette palette;
    Surface image = LoadBmp(file.string(), &palette);
    image.name = ShortName(file);
    images_[i] = std::move(image);
    if (!havePalette) {
      palette_ = palette;
      havePalette = true;
    }
  }
  const fs::path sounds = fs::path(assetsFolder) / "sounds";
  for (int i = 0; i < SoundCount; ++i) {
    const fs::path file = FindIndexedFile(sounds, i, ".wav");
    if (file.empty()) throw EngineError("Missing sound file " + Pattern(sounds, i, ".wav"));
    sounds_[i].lengthMs_ = ReadWavInfo(file.string()).LengthMs();
    LoadSoundOutput(i, file.string());
  }
}

std::string Engine::FindAssetsFolder(const std::string& programFolder) {
  std::error_code error;
  const fs::path besideProgram = fs::path(programFolder) / "assets";
  if (fs::is_directory(besideProgram, error)) return besideProgram.string();
  return (fs::path(KRAKLIN_SOURCE_DIR) / "game" / "assets").string();
}

void Engine::SetImage(int index, Surface image) {
  if (index < 0 || index >= ImageCount) throw EngineError("Image index out of range");
  images_[index] = std::move(image);
}

void Engine::SetSoundLength(int index, std::uint32_t lengthMs) {
  Sound(index).lengthMs_ = lengthMs;
}

const Surface& Engine::Image(int n) const {
  if (n < 0 || n >= ImageCount || images_[n].Empty()) throw EngineError("No image at this index");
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

void Canvas::TextOut(int x, int y, const std::string& text) {
  engine_->DrawCanvasText(x, y, text, *this);
}

void Engine::FadeOut(int steps) {
  const Palette original = palette_;
  steps = std::max(steps, 0);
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
  if (n < 0 || n >= SoundCount) throw EngineError("No sound at this index");
  return sounds_[n];
}

void Engine::ShutDownSound() {
  for (SoundBuffer& sound : sounds_) sound.Stop();
  soundShutDown_ = true;
}

int Engine::Random(int range) {
  if (range <= 0) return 0;
  // Plain modulo keeps sequences identical on every standard library.
  return int(random_() % std::uint32_t(range));
}

}  // namespace engine

namespace engine {

JoyDirection DirectionFromAxes(int x, int y) {
  const int h = x < -JoystickDeadZone ? -1 : x > JoystickDeadZone ? 1 : 0;
  const int v = y < -JoystickDeadZone ? -1 : y > JoystickDeadZone ? 1 : 0;
  constexpr JoyDirection table[3][3] = {
      {JoyDirection::UpLeft, JoyDirection::Up, JoyDirection::UpRight},
      {JoyDirection::Left, JoyDirection::Centre, JoyDirection::Right},
      {JoyDirection::DownLeft, JoyDirection::Down, JoyDirection::DownRight},
  };
  return table[v + 1][h + 1];
}

}  // namespace engine

namespace engine {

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
