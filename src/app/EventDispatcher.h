#pragma once

#include <SDL/SDL_events.h>

class GameState;

// Turns window-system events into calls on the current state: keys as they come, joystick axes
// as arrow keys, joystick buttons as z, x and c, mouse positions in logical units.
class EventDispatcher {
  public:
    EventDispatcher(short logicalWidth, short logicalHeight);

    void setWindowSize(int width, int height);
    // Returns true for the window system's quit request. Every call on the state is skipped
    // when there is no state.
    bool dispatch(const SDL_Event& event, GameState* state);

    // A joystick went away: the keys it may hold (the directions held, z, x and c) are let go.
    void releaseJoystick(GameState* state);

    int toLogicalX(int pixelX) const;
    int toLogicalY(int pixelY) const;

    bool joyUp = false;
    bool joyDown = false;
    bool joyLeft = false;
    bool joyRight = false;

  private:
    void axis(int axis, int value, GameState* state);
    static void sendKey(GameState* state, SDLKey key, bool down);

    short logicalWidth;
    short logicalHeight;
    int windowWidth = 0;
    int windowHeight = 0;
};
