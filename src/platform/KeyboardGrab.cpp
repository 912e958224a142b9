#include "platform/KeyboardGrab.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

void KeyboardGrab::keepReleased(bool fullScreen) {
    if (!fullScreen)
        return;
    const SDL_version* linked = SDL_Linked_Version();
    if (!linked || linked->patch >= 50)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    if (info.info.x11.lock_func)
        info.info.x11.lock_func();
    XUngrabKeyboard(info.info.x11.display, CurrentTime);
    XFlush(info.info.x11.display);
    if (info.info.x11.unlock_func)
        info.info.x11.unlock_func();
}
