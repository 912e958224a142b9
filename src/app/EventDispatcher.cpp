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
    if (axis == 0) {
        if (value < -128) {
            if (joyRight) {
                sendKey(state, SDLK_RIGHT, false);
                joyRight = false;
            }
            sendKey(state, SDLK_LEFT, true);
            joyLeft = true;
        } else if (value > 128) {
            if (joyLeft) {
                sendKey(state, SDLK_LEFT, false);
                joyLeft = false;
            }
            sendKey(state, SDLK_RIGHT, true);
            joyRight = true;
        } else {
            sendKey(state, SDLK_RIGHT, false);
            sendKey(state, SDLK_LEFT, false);
            joyRight = false;
            joyLeft = false;
        }
    } else if (axis == 1) {
        if (value > 128) {
            if (joyUp) {
                sendKey(state, SDLK_UP, false);
                joyUp = false;
            }
            sendKey(state, SDLK_DOWN, true);
            joyDown = true;
        } else if (value < -128) {
            if (joyDown) {
                sendKey(state, SDLK_DOWN, false);
                joyDown = false;
            }
            sendKey(state, SDLK_UP, true);
            joyUp = true;
        } else {
            sendKey(state, SDLK_DOWN, false);
            sendKey(state, SDLK_UP, false);
            joyUp = false;
            joyDown = false;
        }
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
