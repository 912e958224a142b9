#include "app/EventDispatcher.h"

#include "app/GameState.h"

#include <cstring>

EventDispatcher::EventDispatcher(short logicalWidth, short logicalHeight)
    : logicalWidth(logicalWidth), logicalHeight(logicalHeight) {}

void EventDispatcher::setWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
}

int EventDispatcher::toLogicalX(int pixelX) const {
    if (windowWidth <= 0)
        return pixelX;
    return static_cast<int>(static_cast<float>(logicalWidth) *
                            (static_cast<float>(pixelX) / static_cast<float>(windowWidth)));
}

int EventDispatcher::toLogicalY(int pixelY) const {
    if (windowHeight <= 0)
        return pixelY;
    return static_cast<int>(static_cast<float>(logicalHeight) *
                            (static_cast<float>(pixelY) / static_cast<float>(windowHeight)));
}

void EventDispatcher::releaseJoystick(GameState* state) {
    const struct {
        bool EventDispatcher::*held;
        SDLKey key;
    } directions[] = {{&EventDispatcher::joyUp, SDLK_UP},
                      {&EventDispatcher::joyDown, SDLK_DOWN},
                      {&EventDispatcher::joyLeft, SDLK_LEFT},
                      {&EventDispatcher::joyRight, SDLK_RIGHT}};
    for (const auto& direction : directions) {
        if (this->*direction.held)
            sendKey(state, direction.key, false);
        this->*direction.held = false;
    }
    // Which buttons were down is not kept; a release of a key not held changes nothing.
    for (SDLKey key : {SDLK_z, SDLK_x, SDLK_c})
        sendKey(state, key, false);
}

void EventDispatcher::sendKey(GameState* state, SDLKey key, bool down) {
    if (!state)
        return;
    SDL_keysym record;
    std::memset(&record, 0, sizeof(record));
    record.sym = key;
    if (down)
        state->keyDown(record);
    else
        state->keyUp(record);
}

// Values from -128 to 128 count as centred. A held direction sends keyDown again for every
// event outside the centre; the centre releases both keys of the axis whether held or not.
void EventDispatcher::axis(int axis, int value, GameState* state) {
    // Each axis as the arrow key and held flag of its negative end (left, up), then of its
    // positive end (right, down).
    static const struct {
        SDLKey key[2];
        bool EventDispatcher::*held[2];
    } axes[] = {
        {{SDLK_LEFT, SDLK_RIGHT}, {&EventDispatcher::joyLeft, &EventDispatcher::joyRight}},
        {{SDLK_UP, SDLK_DOWN}, {&EventDispatcher::joyUp, &EventDispatcher::joyDown}},
    };
    if (axis < 0 || axis > 1)
        return;
    const auto& ends = axes[axis];
    if (value < -128 || value > 128) {
        const int pushed = value > 128 ? 1 : 0;
        const int opposite = 1 - pushed;
        if (this->*ends.held[opposite]) {
            sendKey(state, ends.key[opposite], false);
            this->*ends.held[opposite] = false;
        }
        sendKey(state, ends.key[pushed], true);
        this->*ends.held[pushed] = true;
    } else {
        sendKey(state, ends.key[1], false);
        sendKey(state, ends.key[0], false);
        this->*ends.held[1] = false;
        this->*ends.held[0] = false;
    }
}

bool EventDispatcher::dispatch(const SDL_Event& event, GameState* state) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (state)
            state->keyDown(event.key.keysym);
        break;
    case SDL_KEYUP:
        if (state)
            state->keyUp(event.key.keysym);
        break;
    case SDL_MOUSEMOTION:
        if (state)
            state->mouseMove(toLogicalX(event.motion.x), toLogicalY(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (state)
            state->mouseDown(event.button.button, toLogicalX(event.button.x),
                             toLogicalY(event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (state)
            state->mouseUp(event.button.button, toLogicalX(event.button.x),
                           toLogicalY(event.button.y));
        break;
    case SDL_JOYAXISMOTION:
        axis(event.jaxis.axis, event.jaxis.value, state);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        SDLKey key = event.jbutton.button == 0   ? SDLK_z
                     : event.jbutton.button == 1 ? SDLK_x
                                                 : SDLK_c;
        sendKey(state, key, event.type == SDL_JOYBUTTONDOWN);
        break;
    }
    case SDL_QUIT:
        return true;
    default:
        break;
    }
    return false;
}
