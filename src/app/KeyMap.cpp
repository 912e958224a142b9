#include "app/KeyMap.h"

namespace {

struct Binding {
    SDLKey key;
    GameKey gameKey;
};

const Binding bindings[] = {
    {SDLK_UP, GameKey::Up},     {SDLK_RIGHT, GameKey::Right}, {SDLK_DOWN, GameKey::Down},
    {SDLK_LEFT, GameKey::Left}, {SDLK_SPACE, GameKey::Space}, {SDLK_z, GameKey::Z},
    {SDLK_x, GameKey::X},       {SDLK_c, GameKey::C},
};

} // namespace

GameKey KeyMap::gameKey(SDLKey key) {
    for (const Binding& binding : bindings)
        if (binding.key == key)
            return binding.gameKey;
    return GameKey::Other;
}
