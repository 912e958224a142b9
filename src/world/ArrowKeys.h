#pragma once

#include <SDL/SDL_keyboard.h>

// The arrow keys walk the player in either place: pressed or released, each key holds or lets
// go of its direction. Returns false for any other key.
template <typename Player> bool applyArrowKey(Player& player, SDLKey key, bool held) {
    switch (key) {
    case SDLK_UP:
        player.moveUp(held);
        return true;
    case SDLK_RIGHT:
        player.moveRight(held);
        return true;
    case SDLK_DOWN:
        player.moveDown(held);
        return true;
    case SDLK_LEFT:
        player.moveLeft(held);
        return true;
    default:
        return false;
    }
}
