#include "app/KeyMap.h"

#include <gtest/gtest.h>

TEST(KeyMap, TheKeysThePlacesActOnAndNothingElse) {
    const struct {
        SDLKey key;
        GameKey gameKey;
    } cases[] = {
        {SDLK_UP, GameKey::Up},         {SDLK_RIGHT, GameKey::Right},  {SDLK_DOWN, GameKey::Down},
        {SDLK_LEFT, GameKey::Left},     {SDLK_SPACE, GameKey::Space},  {SDLK_z, GameKey::Z},
        {SDLK_x, GameKey::X},           {SDLK_c, GameKey::C},          {SDLK_a, GameKey::Other},
        {SDLK_RETURN, GameKey::Other},  {SDLK_ESCAPE, GameKey::Other}, {SDLK_KP8, GameKey::Other},
        {SDLK_UNKNOWN, GameKey::Other}, {SDLK_LAST, GameKey::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyMap::gameKey(c.key), c.gameKey) << "key " << c.key;
}
