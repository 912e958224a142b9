#include "platform/WindowIcon.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xatom.h>

#include <vector>

namespace {

// _NET_WM_ICON's cardinals: width, height, then one ARGB value per pixel, rows from the top.
std::vector<unsigned long> iconCardinals;

} // namespace

bool WindowIcon::load(const std::string& path) {
    SDL_Surface* picture = IMG_Load(path.c_str());
    if (!picture)
        return false;
    iconCardinals.assign(
        {static_cast<unsigned long>(picture->w), static_cast<unsigned long>(picture->h)});
    SDL_LockSurface(picture);
    const SDL_PixelFormat* format = picture->format;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const Uint8* at = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch +
                              x * format->BytesPerPixel;
            Uint32 value = 0;
            for (int byte = 0; byte < format->BytesPerPixel; ++byte)
                value |= static_cast<Uint32>(at[byte]) << (8 * byte); // little-endian pixels
            Uint8 r, g, b, a;
            SDL_GetRGBA(value, const_cast<SDL_PixelFormat*>(format), &r, &g, &b, &a);
            iconCardinals.push_back(static_cast<unsigned long>(a) << 24 | r << 16 | g << 8 | b);
        }
    SDL_UnlockSurface(picture);
    SDL_WM_SetIcon(picture, nullptr);
    SDL_FreeSurface(picture);
    return true;
}

void WindowIcon::publish() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (iconCardinals.empty() || SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    if (!display)
        return;
    if (info.info.x11.lock_func)
        info.info.x11.lock_func();
    Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, info.info.x11.wmwindow, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(iconCardinals.data()),
                    static_cast<int>(iconCardinals.size()));
    XFlush(display);
    if (info.info.x11.unlock_func)
        info.info.x11.unlock_func();
}
