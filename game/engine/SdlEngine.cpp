// The engine on SDL2: display, SDL2_mixer sound output, keyboard, mouse, joystick, gamepads and
// host loop.
#include "SdlEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <utility>
#include <vector>

#include "FocusKeyFilter.h"
#include "FrameConvert.h"
#include "SdlKeys.h"
#include "SdlPads.h"
#include "SdlSystemFont.h"

// Last: SDL's functions through the library loaded at the first need.
#include "SdlCalls.h"

namespace engine {

namespace {

constexpr char WindowTitle[] = "KRAKLIN";
constexpr double UncappedRefreshHz = 60;  // frame cap when the display has no vsync
constexpr double VsyncSlackMs = 3;        // wake this early and let the vsync wait do the rest
constexpr std::uint32_t JoystickPollMs = 10;
constexpr double HiddenWaitMs = 250;    // longest sleep while no frame runs, if no event wakes it
constexpr int BeepChannel = MaxSounds;  // one channel per sound, then the beep
// Run opens the sound output and the pads after this many frames (a display puts the first
// picture up only after a few frames, and a turn that opens them holds the next frame back), or
// after this long while the window is hidden and runs no frames.
constexpr int OpenAfterFrames = 4;
constexpr double OpenAfterMs = 250;

double MsSince(Uint64 counter) {
  return double(SDL_GetPerformanceCounter() - counter) * 1000.0 /
         double(SDL_GetPerformanceFrequency());
}

// SIGINT and SIGTERM (a session ending, kill) ask the game to close, as the window's close does.
volatile std::sig_atomic_t closeSignalled = 0;

void OnCloseSignal(int) {
  closeSignalled = 1;
}

// Installed when the game window shows: until then (the start window) the signals end the program
// at once. A handler the program already has is left in place.
void HandleCloseSignals() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction handler {};
    handler.sa_handler = OnCloseSignal;
    sigemptyset(&handler.sa_mask);
    sigaction(signal, &handler, nullptr);
  }
}

// SDL_mixer's functions, from the library loaded when the sound output first opens (after the
// game's first frame) instead of with the program: it brings about a third of the program's
// libraries (sound servers, decoders), whose loading would otherwise come before the start window
// shows. The program is not linked with it.
struct MixerFunctions {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_SetPanning) SetPanning = nullptr;
};

// The library's soname: the one SDL_mixer 2 keeps.
constexpr char MixerLibraryName[] = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Loads the library at the first call; null when it or one of its functions is missing (the game
// is then silent, as without a sound device).
const MixerFunctions* Mixer() {
  static const MixerFunctions* const loaded = []() -> const MixerFunctions* {
    void* library = dlopen(MixerLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      SDL_Log("No sound: %s", dlerror());
      return nullptr;
    }
    static MixerFunctions m;
    const bool found = Find(library, "Mix_OpenAudio", m.OpenAudio) &&
                       Find(library, "Mix_CloseAudio", m.CloseAudio) &&
                       Find(library, "Mix_QuerySpec", m.QuerySpec) &&
                       Find(library, "Mix_AllocateChannels", m.AllocateChannels) &&
                       Find(library, "Mix_LoadWAV", m.LoadWAV) &&
                       Find(library, "Mix_QuickLoad_RAW", m.QuickLoad_RAW) &&
                       Find(library, "Mix_FreeChunk", m.FreeChunk) &&
                       Find(library, "Mix_PlayChannel", m.PlayChannel) &&
                       Find(library, "Mix_HaltChannel", m.HaltChannel) &&
                       Find(library, "Mix_Playing", m.Playing) &&
                       Find(library, "Mix_Volume", m.Volume) &&
                       Find(library, "Mix_SetPanning", m.SetPanning);
    return found ? &m : nullptr;
  }();
  return loaded;
}

// The functions once the output is open (every use below is behind `audio`, true only then).
const MixerFunctions& Mix() {
  return *Mixer();
}

JoyDirection DirectionFromHat(Uint8 hat) {
  const int x = (hat & SDL_HAT_LEFT) ? -32768 : (hat & SDL_HAT_RIGHT) ? 32767 : 0;
  const int y = (hat & SDL_HAT_UP) ? -32768 : (hat & SDL_HAT_DOWN) ? 32767 : 0;
  return DirectionFromAxes(x, y);
}

}  // namespace

struct SdlEngine::Impl {
  const std::chrono::steady_clock::time_point clockStart = std::chrono::steady_clock::now();
  bool sdlStarted = false;
  bool prepared = false;
  std::string prepareError;  // why the display could not be prepared; empty when it was
  bool shown = false;        // the window is shown (ShowWindow)
  bool opened = false;       // and the sound output and the pads are open (Open)
  std::function<void()> afterFirstFrame;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool vsync = false;
  bool fullScreen = true;
  double framePeriodMs = 1000.0 / UncappedRefreshHz;
  Uint64 lastPresent = 0;
  // The frame as the texture takes it; made with the window, not with the engine: a megabyte
  // touched before the start window shows would hold it up.
  std::vector<std::uint32_t> pixels;
  // Key state as of the event being handled: SDL's own state already holds every event of the
  // pass, so a quick tap would read as up while its own key-down is handled.
  std::array<bool, SDL_NUM_SCANCODES> keyDown{};
  // Keys already held when the window took the focus do nothing until released.
  FocusKeyFilter focusKeys;

  bool audio = false;
  int audioRate = 0;
  int audioFrameBytes = 0;
  std::array<std::string, MaxSounds> soundFiles;  // what LoadSoundOutput was given
  std::string iconFile;                           // the window's icon, when set
  std::array<SoundMix, MaxSounds> mixes{};
  std::array<Mix_Chunk*, MaxSounds> chunks{};
  std::array<Mix_Chunk*, MaxSounds> partChunks{};  // a sound resumed part-way, pointing into chunks
  std::vector<std::int16_t> beepSamples;
  Mix_Chunk* beep = nullptr;

  bool WindowHidden() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
  }
  int framesPresented = 0;
  int framesShown = 0;    // of those, the ones that changed what the display shows
  ShownFrame shownFrame;  // an unchanged frame is not shown again

  SDL_Joystick* joystick = nullptr;
  JoyDirection joyDirection = JoyDirection::Centre;
  std::uint32_t nextJoystickPoll = 0;
  SdlPads pads;

  ~Impl() {
    CloseAudio();
    if (joystick) SDL_JoystickClose(joystick);
    pads.CloseAll();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
  }

  void CloseAudio() {
    if (!audio) return;
    Mix().HaltChannel(-1);
    for (Mix_Chunk*& chunk : partChunks) {
      Mix().FreeChunk(chunk);
      chunk = nullptr;
    }
    for (Mix_Chunk*& chunk : chunks) {
      Mix().FreeChunk(chunk);
      chunk = nullptr;
    }
    Mix().FreeChunk(beep);
    beep = nullptr;
    beepSamples.clear();
    Mix().CloseAudio();
    audio = false;
  }

  void OpenAudio() {
    if (Mixer() == nullptr) return;  // no mixer library: silent game
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix().OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) return;  // no device: silent game
    Uint16 format = 0;
    int channels = 0;
    if (Mix().QuerySpec(&audioRate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
      Mix().CloseAudio();
      return;
    }
    audio = true;
    audioFrameBytes = channels * 2;
    Mix().AllocateChannels(MaxSounds + 1);
    // A short, soft 880 Hz tone for failed operations.
    const int frames = audioRate * 60 / 1000;
    for (int f = 0; f < frames; ++f) {
      const double fade = 1.0 - double(f) / frames;
      const auto sample =
          std::int16_t(4000 * fade * std::sin(2 * 3.14159265358979 * 880 * f / double(audioRate)));
      beepSamples.insert(beepSamples.end(), std::size_t(channels), sample);
    }
    beep = Mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(beepSamples.data()),
                               Uint32(beepSamples.size() * sizeof(std::int16_t)));
  }

  // The plain joystick service takes the first joystick that SDL does not know as a game
  // controller; pads go to SdlPads.
  void OpenJoystick(int device) {
    if (!joystick && !SDL_IsGameController(device)) joystick = SDL_JoystickOpen(device);
  }

  // Pan in hundredths of a decibel: negative lowers the right channel, positive the left.
  static void ApplyPan(int channel, int pan) {
    if (pan == 0) return;
    const auto level = Uint8(std::lround(255 * GainFromCentibels(-std::abs(pan))));
    Mix().SetPanning(channel, pan < 0 ? 255 : level, pan < 0 ? level : 255);
  }

  // Everything the first frame needs from the display, made while the window stays hidden:
  // SDL's video, the window, the renderer and its texture, and one draw that makes the renderer
  // build what its frames use. This is the slow part of opening the display (loading the OpenGL
  // driver, compiling its shaders), so the program does it while the start window is shown.
  void Prepare() {
    if (prepared) return;
    prepared = true;
    if (!LoadSdl(prepareError)) return;  // the sentence names the library
    prepareError = PrepareWindow();
    if (!prepareError.empty()) prepareError = "Cannot open the display: " + prepareError;
  }

  // Makes the hidden window; returns SDL's error when that fails.
  std::string PrepareWindow() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The signals are handled when the game window shows (HandleCloseSignals), not by SDL now.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return SDL_GetError();
    sdlStarted = true;
    SDL_EnableScreenSaver();  // SDL's video holds the screen saver off; not before the game shows
    // The window starts as large as the desktop: where no window manager takes the full-screen
    // request (a bare virtual display), it still covers the screen and its size stays what SDL
    // believes, so mouse positions map correctly. It is made for OpenGL at once, since SDL would
    // otherwise make it again for its OpenGL renderer; where OpenGL is missing or refuses, a
    // plain window takes another renderer.
    SDL_Rect desktop{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth, ScreenHeight};
    SDL_GetDisplayBounds(0, &desktop);
    const Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    // A renderer chosen by SDL_RENDER_DRIVER other than OpenGL gets the plain window at once.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool openGl =
        chosen == nullptr || *chosen == '\0' || SDL_strncasecmp(chosen, "opengl", 6) == 0;
    for (const Uint32 extra : {openGl ? Uint32(SDL_WINDOW_OPENGL) : Uint32(0), Uint32(0)}) {
      window =
          SDL_CreateWindow(WindowTitle, desktop.x, desktop.y, desktop.w, desktop.h, flags | extra);
      if (!window) continue;
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
      if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
      if (renderer) break;
      SDL_DestroyWindow(window);
      window = nullptr;
    }
    if (!renderer) return SDL_GetError();
    if (SDL_Surface* icon = iconFile.empty() ? nullptr : SDL_LoadBMP(iconFile.c_str())) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
    SDL_RendererInfo info;
    vsync =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // One frame per display refresh; without vsync (a virtual display) at most 60 per second.
    double refreshHz = UncappedRefreshHz;
    SDL_DisplayMode mode;
    if (vsync && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate > 0) {
      refreshHz = mode.refresh_rate;
    }
    framePeriodMs = 1000.0 / refreshHz;
    SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight);  // 4:3 kept, mouse mapped
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                ScreenWidth, ScreenHeight);
    if (!texture) return SDL_GetError();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();  // the game reads key codes only; no input-method window
    pixels.assign(std::size_t(ScreenWidth) * ScreenHeight, 0);
    // A first frame into the hidden window: the renderer builds its shaders and buffers now.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), ScreenWidth * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return "";
  }

  void WindowedSize(int& w, int& h) const {
    // The largest whole multiple of 640 x 480 that leaves room on the desktop.
    SDL_DisplayMode desktop;
    int scale = 1;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      while (ScreenWidth * (scale + 1) <= desktop.w * 9 / 10 &&
             ScreenHeight * (scale + 1) <= desktop.h * 9 / 10) {
        ++scale;
      }
    }
    w = ScreenWidth * scale;
    h = ScreenHeight * scale;
  }

  void Show(const Surface& surface, const Palette& palette) {
    ConvertToArgb(surface, palette, pixels.data());
    SDL_UpdateTexture(texture, nullptr, pixels.data(), ScreenWidth * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }

  void ToggleFullScreen() {
    fullScreen = !fullScreen;
    shownFrame.Forget();
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) {
      int w = 0;
      int h = 0;
      WindowedSize(w, h);
      SDL_SetWindowSize(window, w, h);
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
};

SdlEngine::SdlEngine() : impl_(std::make_unique<Impl>()) {}

void SdlEngine::SetWindowIcon(const std::string& bmpFile) {
  impl_->iconFile = bmpFile;
}

void SdlEngine::PrepareDisplay() {
  impl_->Prepare();
  if (!impl_->prepareError.empty()) return;  // Open throws it
  // The system font too, or the first frame with canvas text would wait on fontconfig.
  if (!font_) font_ = std::make_unique<SdlSystemFont>();
  font_->Get();
}

void SdlEngine::AfterFirstFrame(std::function<void()> work) {
  impl_->afterFirstFrame = std::move(work);
}

void SdlEngine::ShowWindow() {
  Impl& d = *impl_;
  if (d.shown) return;
  d.Prepare();  // nothing when the start window has prepared it
  if (!d.prepareError.empty()) throw EngineError(d.prepareError);
  HandleCloseSignals();  // before the window shows: a close from then on is the game's close
  SDL_ShowWindow(d.window);
  SDL_DisableScreenSaver();
  d.shown = true;
}

void SdlEngine::Open() {
  Impl& d = *impl_;
  if (d.opened) return;
  ShowWindow();
  OpenSoundOutput();
  // Every device present now also arrives as a device-added event, which opens the pads.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) d.OpenJoystick(i);
  }
  d.opened = true;
}

SdlEngine::~SdlEngine() = default;

void SdlEngine::OpenSoundOutput() {
  Impl& d = *impl_;
  d.OpenAudio();
  if (!d.audio) return;  // no device: silent until one is added
  for (int i = 0; i < MaxSounds; ++i) {
    if (!d.soundFiles[i].empty()) LoadSoundOutput(i, d.soundFiles[i], d.mixes[i]);
  }
}

void SdlEngine::OnAudioDevice(bool added, bool capture) {
  if (capture) return;
  Impl& d = *impl_;
  // SDL reports the removal only of a device this process opened: the mixer's. A device added
  // while the mixer is open changes nothing (every device present at start arrives this way).
  if (added && d.audio) return;
  d.CloseAudio();
  OpenSoundOutput();  // the default device now; none: silent until the next one is added
  if (d.audio) ResumeSoundOutputs();
}

bool SdlEngine::IsKeyDown(int virtualKey) const {
  if (!SdlLoaded()) return false;  // no key event can have come
  for (SDL_Keycode key : SdlKeysFromVirtualKey(virtualKey)) {
    const SDL_Scancode code = SDL_GetScancodeFromKey(key);
    if (code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES && impl_->keyDown[code]) {
      return true;
    }
  }
  return false;
}

std::uint32_t SdlEngine::Now() const {
  // The engine's own clock, not SDL's: the game makes its timers before SDL is loaded.
  return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - impl_->clockStart)
                           .count());
}

std::uint32_t SdlEngine::ClockSeed() const {
  // The wall clock, so each run differs (the millisecond clock starts near 0 every run).
  return std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
         std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

void SdlEngine::Beep() {
  if (impl_->audio && impl_->beep) Mix().PlayChannel(BeepChannel, impl_->beep, 0);
}

void SdlEngine::Present(const Palette& palette) {
  Impl& d = *impl_;
  if (!d.shown) Open();  // in Run the window shows first, the rest opens after its first frame
  const bool changed = d.shownFrame.Changes(back_, palette);
  // A frame never comes sooner than one refresh after the last (the fade relies on this). One
  // that is shown leaves the last few milliseconds to the vsync wait; one that is not shown (the
  // same as before) waits the whole refresh here, so the game's pace does not depend on it.
  if (d.lastPresent != 0) {
    const double slack = d.vsync && changed ? VsyncSlackMs : 0;
    const double wait = d.framePeriodMs - slack - MsSince(d.lastPresent);
    if (wait > 0) SDL_Delay(Uint32(std::ceil(wait)));  // never sooner than the refresh
  }
  if (changed) {
    d.Show(back_, palette);
    ++d.framesShown;
  }
  d.lastPresent = SDL_GetPerformanceCounter();
  ++d.framesPresented;
}

bool SdlEngine::FramesVisible() const {
  return impl_->window != nullptr && !impl_->WindowHidden();
}

int SdlEngine::FramesPresented() const {
  return impl_->framesPresented;
}

int SdlEngine::FramesShown() const {
  return impl_->framesShown;
}

void SdlEngine::ShowFrame(const Palette& palette) {
  if (!impl_->shown) Open();
  impl_->shownFrame.Forget();  // whatever it shows now, the host loop's next frame is shown
  impl_->Show(back_, palette);
}

void SdlEngine::LoadSoundOutput(int index, const std::string& wavPath, SoundMix mix) {
  Impl& d = *impl_;
  d.soundFiles[index] = wavPath;  // loaded into the mixer when the sound output opens
  d.mixes[index] = mix;
  if (!d.audio) return;
  Mix().HaltChannel(index);
  Mix().Volume(index, int(std::lround(MIX_MAX_VOLUME * GainFromCentibels(mix.volume))));
  Mix().FreeChunk(d.partChunks[index]);
  d.partChunks[index] = nullptr;
  Mix().FreeChunk(d.chunks[index]);
  d.chunks[index] =
      Mix().LoadWAV(wavPath.c_str());  // unreadable by the mixer: that sound is silent
}

void SdlEngine::StartSoundOutput(int index, std::uint32_t fromMs) {
  Impl& d = *impl_;
  if (!d.audio || !d.chunks[index]) return;
  Mix().HaltChannel(index);
  Mix().FreeChunk(d.partChunks[index]);
  d.partChunks[index] = nullptr;
  Mix_Chunk* chunk = d.chunks[index];
  const std::uint64_t offset =
      std::uint64_t(fromMs) * std::uint64_t(d.audioRate) / 1000 * std::uint64_t(d.audioFrameBytes);
  if (offset >= chunk->alen) return;
  if (offset > 0) {
    d.partChunks[index] = Mix().QuickLoad_RAW(chunk->abuf + offset, Uint32(chunk->alen - offset));
    if (!d.partChunks[index]) return;
    chunk = d.partChunks[index];
  }
  // The mixer drops a channel's effects when it stops, so the pan goes on at every start.
  Impl::ApplyPan(index, d.mixes[index].pan);
  Mix().PlayChannel(index, chunk, 0);
}

void SdlEngine::StopSoundOutput(int index) {
  if (impl_->audio) Mix().HaltChannel(index);
}

bool SdlEngine::SoundOutputPlaying(int index) const {
  return impl_->audio && Mix().Playing(index) != 0;
}

// --- the host loop's events, one function per kind ---

void SdlEngine::WakeFromAnyThread() {
  if (!SdlLoaded()) return;  // no loop waits on SDL yet; and no loading on another thread
  // An event of no meaning to the loop: SDL's queue takes it from any thread and ends the wait.
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

void SdlEngine::HandleEvent(const SDL_Event& event, GameHandlers& game) {
  Impl& d = *impl_;
  switch (event.type) {
    case SDL_KEYDOWN:
      HandleKeyDown(event.key, game);
      return;
    case SDL_KEYUP:
      HandleKeyUp(event.key);
      return;
    default:
      break;
  }
  d.focusKeys.OtherEvent();
  switch (event.type) {
    case SDL_QUIT:
      Guarded([&] { game.OnCloseRequest(); });
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      d.shownFrame.Forget();
      break;
    case SDL_MOUSEMOTION:
      HandleMouseMotion(event.motion, game);
      break;
    case SDL_MOUSEBUTTONUP:
      HandleMouseUp(event.button, game);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      if (const auto button = d.pads.Handle(event, Now())) {
        Guarded([&] { game.OnPadButton(*button); });
      }
      break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
      OnAudioDevice(event.type == SDL_AUDIODEVICEADDED, event.adevice.iscapture != 0);
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      HandleJoystickDevice(event.jdevice);
      break;
    default:
      break;
  }
}

void SdlEngine::HandleKeyDown(const SDL_KeyboardEvent& key, GameHandlers& game) {
  Impl& d = *impl_;
  const int scancode = key.keysym.scancode;
  if (!d.focusKeys.KeyDown(scancode, key.timestamp, key.repeat != 0)) return;
  if (scancode < SDL_NUM_SCANCODES) d.keyDown[scancode] = true;
  if (key.keysym.sym == SDLK_F11) {
    if (!key.repeat) d.ToggleFullScreen();
  } else if (const int virtualKey = VirtualKeyFromSdl(key.keysym.sym); virtualKey != 0) {
    Guarded([&] { game.OnKeyDown(virtualKey); });
  }
}

void SdlEngine::HandleKeyUp(const SDL_KeyboardEvent& key) {
  Impl& d = *impl_;
  d.focusKeys.KeyUp(key.keysym.scancode);
  if (key.keysym.scancode < SDL_NUM_SCANCODES) d.keyDown[key.keysym.scancode] = false;
}

void SdlEngine::HandleWindowEvent(const SDL_WindowEvent& window) {
  Impl& d = *impl_;
  if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    d.keyDown.fill(false);
    d.pads.ReleaseAll();  // no held direction goes on repeating
  }
  if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) d.focusKeys.FocusGained(window.timestamp);
  // What the window showed may be gone: the next frame is shown even if unchanged.
  if (window.event == SDL_WINDOWEVENT_EXPOSED || window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
      window.event == SDL_WINDOWEVENT_SHOWN || window.event == SDL_WINDOWEVENT_RESTORED) {
    d.shownFrame.Forget();
  }
}

void SdlEngine::HandleMouseMotion(const SDL_MouseMotionEvent& motion, GameHandlers& game) {
  const int x = std::clamp(motion.x, 0, ScreenWidth - 1);
  const int y = std::clamp(motion.y, 0, ScreenHeight - 1);
  const bool right = (motion.state & SDL_BUTTON_RMASK) != 0;
  Guarded([&] { game.OnMouseMove(x, y, right); });
}

void SdlEngine::HandleMouseUp(const SDL_MouseButtonEvent& button, GameHandlers& game) {
  const int x = std::clamp(button.x, 0, ScreenWidth - 1);
  const int y = std::clamp(button.y, 0, ScreenHeight - 1);
  const MouseButton which = button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                            : button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                 : MouseButton::Left;
  Guarded([&] { game.OnMouseUp(x, y, which); });
}

void SdlEngine::HandleJoystickDevice(const SDL_JoyDeviceEvent& device) {
  Impl& d = *impl_;
  if (device.type == SDL_JOYDEVICEADDED) {
    d.OpenJoystick(device.which);
  } else if (d.joystick && SDL_JoystickInstanceID(d.joystick) == device.which) {
    SDL_JoystickClose(d.joystick);
    d.joystick = nullptr;
  }
}

int SdlEngine::Run(GameHandlers& game) {
  // The window shows and the first frame follows at once; the sound output, the pads and the
  // work put off until then come after the first few frames, so that nothing holds up the first
  // picture. A sound started before the output opens goes on from where it is by then.
  ShowWindow();
  Impl& d = *impl_;
  const Uint64 runStarted = SDL_GetPerformanceCounter();
  int frames = 0;  // run so far, shown or not
  int framesAtOpen = 0;
  Guarded([&] { game.OnInitialize(); });
  Uint64 frameDueFrom = SDL_GetPerformanceCounter();
  double frameWaitMs = 0;
  d.nextJoystickPoll = Now();

  while (!CloseRequested()) {
    // Sleep until an event arrives or the next frame, timer or joystick poll is due. While the
    // window is hidden or minimised no frame is due: only timers, the joystick and events (the
    // window shown again) wake the loop.
    double waitMs =
        d.WindowHidden() ? HiddenWaitMs : std::max(0.0, frameWaitMs - MsSince(frameDueFrom));
    const std::int64_t timerWait = Timers().MsUntilNextDue();
    if (timerWait >= 0) waitMs = std::min(waitMs, double(timerWait));
    if (d.joystick) {
      waitMs = std::min(
          waitMs, double(std::max<std::int32_t>(std::int32_t(d.nextJoystickPoll - Now()), 0)));
    }
    if (const auto repeatWait = d.pads.MsUntilNextRepeat(Now())) {
      waitMs = std::min(waitMs, double(*repeatWait));
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, int(std::ceil(waitMs)))) {
      HandleEvent(event, game);
      while (!CloseRequested() && SDL_PollEvent(&event)) HandleEvent(event, game);
    }
    if (closeSignalled != 0) {
      closeSignalled = 0;
      Guarded([&] { game.OnCloseRequest(); });
    }
    if (CloseRequested()) break;

    Timers().FireDue();
    if (CloseRequested()) break;

    if (d.joystick && std::int32_t(Now() - d.nextJoystickPoll) >= 0) {
      d.nextJoystickPoll = Now() + JoystickPollMs;
      JoyDirection direction = DirectionFromHat(SDL_JoystickGetHat(d.joystick, 0));
      if (direction == JoyDirection::Centre) {
        direction = DirectionFromAxes(SDL_JoystickGetAxis(d.joystick, 0),
                                      SDL_JoystickGetAxis(d.joystick, 1));
      }
      if (direction != d.joyDirection) {
        d.joyDirection = direction;
        Guarded([&] { game.OnJoystick(direction); });
        if (CloseRequested()) break;
      }
    }

    d.pads.Repeat(Now(), [&](PadButton button) { Guarded([&] { game.OnPadButton(button); }); });
    if (CloseRequested()) break;

    if (!d.WindowHidden() && MsSince(frameDueFrom) >= frameWaitMs) {
      const bool drawn = Guarded([&] { game.OnFlip(); });
      ++frames;
      if (CloseRequested()) break;
      if (drawn) {
        Present(palette_);
        frameDueFrom = d.lastPresent;
      } else {
        frameDueFrom = SDL_GetPerformanceCounter();  // not shown, but paced all the same
      }
      frameWaitMs = d.framePeriodMs - (d.vsync ? VsyncSlackMs : 0);
    }

    // What waits until the game's picture is up: the sound output and the pads, then, a frame
    // later, the work put off, so that frames go on coming in between.
    if (!d.opened) {
      if (frames >= OpenAfterFrames || (d.WindowHidden() && MsSince(runStarted) >= OpenAfterMs)) {
        Open();
        ResumeSoundOutputs();
        framesAtOpen = frames;
      }
    } else if (d.afterFirstFrame && (frames > framesAtOpen || d.WindowHidden())) {
      const std::function<void()> work = std::move(d.afterFirstFrame);
      d.afterFirstFrame = nullptr;
      work();
    }
  }
  return 0;
}

}  // namespace engine
