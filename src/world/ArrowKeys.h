#pragma once

#include "world/GameKey.h"

// The arrow keys walk the player in either place: pressed or released, each key holds or lets
// go of its direction. Returns false for any other key.
template <typename Player> bool applyArrowKey(Player& player, GameKey key, bool held) {
    switch (key) {
    case GameKey::Up:
        player.moveUp(held);
        return true;
    case GameKey::Right:
        player.moveRight(held);
        return true;
    case GameKey::Down:
        player.moveDown(held);
        return true;
    case GameKey::Left:
        player.moveLeft(held);
        return true;
    default:
        return false;
    }
}
