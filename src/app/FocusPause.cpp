#include "app/FocusPause.h"

void FocusPause::pause(uint32_t now) {
    if (!paused())
        awaySince = now;
    pausedNow.store(true, std::memory_order_relaxed);
    back = false;
    frameDrawn = false;
}

bool FocusPause::handle(const SDL_Event& event, uint32_t now) {
    switch (event.type) {
    case SDL_ACTIVEEVENT:
        if (event.active.state & SDL_APPACTIVE) {
            hidden = !event.active.gain;
            if (hidden)
                pause(now);
        }
        if (event.active.state & SDL_APPINPUTFOCUS) {
            if (!event.active.gain) {
                pause(now);
            } else if (paused() && !hidden && now - awaySince < BounceTime) {
                pausedNow.store(false, std::memory_order_relaxed);
            } else if (paused() && !hidden) {
                back = true;
                backSince = now;
                frameDrawn = false; // the words change
            }
        }
        // A minimised window that is shown again has its focus back with it.
        if ((event.active.state & SDL_APPACTIVE) && event.active.gain && paused()) {
            back = true;
            backSince = now;
            frameDrawn = false;
        }
        return true;
    case SDL_KEYDOWN:
        if (!focusBack())
            return false;
        swallowedKey = event.key.keysym.sym;
        pausedNow.store(false, std::memory_order_relaxed);
        return true;
    case SDL_KEYUP:
        if (event.key.keysym.sym != swallowedKey)
            return false;
        swallowedKey = -1;
        return true;
    case SDL_JOYBUTTONDOWN:
        if (!focusBack())
            return false;
        swallowedButton = event.jbutton.button;
        pausedNow.store(false, std::memory_order_relaxed);
        return true;
    case SDL_JOYBUTTONUP:
        if (event.jbutton.button != swallowedButton)
            return false;
        swallowedButton = -1;
        return true;
    default:
        return false;
    }
}

bool FocusPause::resumeIfDue(uint32_t now) {
    if (!focusBack() || now - backSince < ResumeDelay)
        return false;
    pausedNow.store(false, std::memory_order_relaxed);
    return true;
}

bool FocusPause::frameDue(uint32_t now) {
    if (!paused() || hidden)
        return false;
    if (frameDrawn && now - lastFrame < PausedFrameInterval)
        return false;
    frameDrawn = true;
    lastFrame = now;
    return true;
}
