#pragma once

#include "world/Direction.h"

#include <SDL/SDL_keyboard.h>

class GamePlay;

// The scripted player's hands on the keyboard: holds and lets go of the arrow keys, sending a
// key event only when an arrow changes, and taps the action keys.
class KeyPresser {
  public:
    // Holds exactly the arrows given.
    void holdArrows(GamePlay& game, bool up, bool right, bool down, bool left);
    // Holds the arrows of a way: one straight, two diagonally.
    void holdToward(GamePlay& game, Direction::Value way);
    void releaseAll(GamePlay& game);
    // Down and up in one frame.
    void press(GamePlay& game, SDLKey key);
    // Leaving the ward lets go of the player's keys without a key event: so do we.
    void forget();

    // The key that fills or uses an item slot: z, x, c.
    static SDLKey slotKey(int slot);

  private:
    bool heldUp = false, heldRight = false, heldDown = false, heldLeft = false;
};
