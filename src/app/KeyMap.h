#pragma once

#include "world/GameKey.h"

#include <SDL/SDL_keysym.h>

// The keyboard's keys as the places know them: the arrows, space and the three item slots;
// every other key is GameKey::Other.
class KeyMap {
  public:
    static GameKey gameKey(SDLKey key);
};
