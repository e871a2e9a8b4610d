#pragma once
// A key pressed or let go as the player's keyboard would send it, for the window tests.

#include <SDL.h>

namespace rl::app {

inline void pushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace rl::app
