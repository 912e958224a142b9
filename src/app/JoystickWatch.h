#pragma once

#include <SDL/SDL_joystick.h>

#include <cstdint>

class EventDispatcher;
class GameState;

// The game's joystick, the first one found, also when it is plugged in after the start: while
// none is open, the joystick devices are looked for again every LookInterval milliseconds (SDL
// 1.2 counts them only when its joystick subsystem starts, so it is started anew), and a line
// names the one taken. One that goes away (its device node gone) lets go of every key it held
// and is looked for again.
class JoystickWatch {
  public:
    static constexpr uint32_t LookInterval = 2000;

    JoystickWatch() = default;
    ~JoystickWatch() { close(); }
    JoystickWatch(const JoystickWatch&) = delete;
    JoystickWatch& operator=(const JoystickWatch&) = delete;

    // Once a pass of the main loop; cheap except every LookInterval.
    void watch(uint32_t now, EventDispatcher& dispatcher, GameState* state);
    void close();
    bool isOpen() const { return joystick != nullptr; }

  private:
    void look();

    SDL_Joystick* joystick = nullptr;
    bool looked = false;
    uint32_t lastLook = 0;
    int nodesWhenOpened = 0;
};
