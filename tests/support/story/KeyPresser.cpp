#include "KeyPresser.h"

#include "StoryDriver.h"

#include "app/GamePlay.h"

void KeyPresser::holdArrows(GamePlay& game, bool up, bool right, bool down, bool left) {
    auto set = [&](bool& held, bool wanted, SDLKey key) {
        if (held == wanted)
            return;
        held = wanted;
        if (wanted)
            game.keyDown(StoryDriver::key(key));
        else
            game.keyUp(StoryDriver::key(key));
    };
    set(heldUp, up, SDLK_UP);
    set(heldRight, right, SDLK_RIGHT);
    set(heldDown, down, SDLK_DOWN);
    set(heldLeft, left, SDLK_LEFT);
}

void KeyPresser::holdToward(GamePlay& game, Direction::Value way) {
    const float x = Direction::VectorX[way], y = Direction::VectorY[way];
    holdArrows(game, y<0.0f, x> 0.0f, y > 0.0f, x < 0.0f);
}

void KeyPresser::releaseAll(GamePlay& game) {
    holdArrows(game, false, false, false, false);
}

void KeyPresser::press(GamePlay& game, SDLKey key) {
    game.keyDown(StoryDriver::key(key));
    game.keyUp(StoryDriver::key(key));
}

void KeyPresser::forget() {
    heldUp = heldRight = heldDown = heldLeft = false;
}

SDLKey KeyPresser::slotKey(int slot) {
    return slot == 0 ? SDLK_z : slot == 1 ? SDLK_x : SDLK_c;
}
