#pragma once
// SDL key codes and Windows virtual-key codes, both ways.
#include <SDL_keycode.h>

#include <vector>

namespace engine {

// The virtual key of an SDL key code; 0 for a key the game has no code for.
int VirtualKeyFromSdl(SDL_Keycode key);
// The SDL key codes that make up a virtual key (both Shift keys for Shift, ...).
std::vector<SDL_Keycode> SdlKeysFromVirtualKey(int virtualKey);

}  // namespace engine
