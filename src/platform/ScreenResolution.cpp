#include "platform/ScreenResolution.h"

#include <X11/Xlib.h>

namespace {

// Asked straight from the X server, so it works before the window system is initialised.
void querySize(int& width, int& height) {
    width = 0;
    height = 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int screen = DefaultScreen(display);
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    XCloseDisplay(display);
}

} // namespace

int ScreenResolution::getScreenWidth() {
    int w, h;
    querySize(w, h);
    return w;
}

int ScreenResolution::getScreenHeight() {
    int w, h;
    querySize(w, h);
    return h;
}
