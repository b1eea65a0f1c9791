/*
 * Translates between SDL key codes and the game's virtual-key numbers, in both directions.
 * Letters, digits and F1..F12 are mapped by their offset from the first key of each run, which
 * relies on both code sets numbering those runs consecutively. Every other key comes from one
 * table that is searched in order. Several SDL keys can share a virtual key (both Shift keys,
 * Return and keypad Enter), so the reverse direction returns a list.
 */
#include "SdlKeys.h"

#include <utility>

#include "Engine.h"

namespace engine {

namespace {

// Keys with no arithmetic rule; letters, digits and F1..F12 are computed.
constexpr std::pair<SDL_Keycode, int> KeyTable[] = {
    {SDLK_BACKSPACE, vk::Back},
    {SDLK_TAB, vk::Tab},
    {SDLK_RETURN, vk::Return},
    {SDLK_KP_ENTER, vk::Return},
    {SDLK_LSHIFT, vk::Shift},
    {SDLK_RSHIFT, vk::Shift},
    {SDLK_LCTRL, vk::Control},
    {SDLK_RCTRL, vk::Control},
    {SDLK_LALT, 18},
    {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, vk::Escape},
    {SDLK_SPACE, vk::Space},
    {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},
    {SDLK_END, vk::End},
    {SDLK_HOME, vk::Home},
    {SDLK_LEFT, vk::Left},
    {SDLK_UP, vk::Up},
    {SDLK_RIGHT, vk::Right},
    {SDLK_DOWN, vk::Down},
    {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, vk::Delete},
    {SDLK_KP_0, 96},
    {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},
    {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},
    {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},
    {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},
    {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

}  // namespace

// The three computed runs are tried before the table. For example, SDLK_c is two past SDLK_a, so
// it gives vk::LetterA + 2. In the table the first matching entry wins, and a key found nowhere
// gives 0.
int VirtualKeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return vk::LetterA + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return vk::Digit0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + (key - SDLK_F1);
  for (const auto& [sdlKey, virtualKey] : KeyTable) {
    if (sdlKey == key) return virtualKey;
  }
  return 0;
}

// Inverts the mapping. A table code collects every SDL key listed for it, in table order:
// vk::Shift gives left then right Shift, and vk::Return gives Return then keypad Enter. A virtual
// key with no entry gives an empty vector.
std::vector<SDL_Keycode> SdlKeysFromVirtualKey(int virtualKey) {
  if (virtualKey >= vk::LetterA && virtualKey <= vk::LetterA + 25) {
    return {SDL_Keycode(SDLK_a + (virtualKey - vk::LetterA))};
  }
  if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit0 + 9) {
    return {SDL_Keycode(SDLK_0 + (virtualKey - vk::Digit0))};
  }
  if (virtualKey >= vk::F1 && virtualKey <= vk::F1 + 11) {
    return {SDL_Keycode(SDLK_F1 + (virtualKey - vk::F1))};
  }
  std::vector<SDL_Keycode> keys;
  for (const auto& [sdlKey, code] : KeyTable) {
    if (code == virtualKey) keys.push_back(sdlKey);
  }
  return keys;
}

}  // namespace engine
