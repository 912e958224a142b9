#include "GameWindow.h"

#include "TempDir.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <set>

std::string findGameWindow(pid_t pid, const std::string& display, int seconds) {
    std::string command = "bash '" + std::string(QW_SOURCE_DIR) + "/scripts/game-window.sh' " +
                          std::to_string(pid) + " " + std::to_string(seconds) + " 2>/dev/null";
    if (!display.empty())
        command = "DISPLAY='" + display + "' " + command;
    std::string window = commandOutput(command);
    while (!window.empty() && (window.back() == '\n' || window.back() == ' '))
        window.pop_back();
    return window;
}

GameWindow::GameWindow(const std::string& name)
    : name(name), display(name.empty() ? nullptr : XOpenDisplay(name.c_str())) {
    // A window that goes away between two requests must not end the test program.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

GameWindow::~GameWindow() {
    if (display)
        XCloseDisplay(display);
}

bool GameWindow::find(pid_t pid) {
    if (!display)
        return false;
    if (window && inView())
        return true;
    std::string found = findGameWindow(pid, name, 0);
    window = found.empty() ? 0 : std::strtoul(found.c_str(), nullptr, 10);
    return window != 0;
}

bool GameWindow::inView() const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int GameWindow::width() const {
    return attribute(0);
}

int GameWindow::height() const {
    return attribute(1);
}

int GameWindow::attribute(int which) const {
    XWindowAttributes attributes;
    if (!display || !window || !XGetWindowAttributes(display, window, &attributes))
        return 0;
    return which == 0 ? attributes.width : attributes.height;
}

int GameWindow::coloursShown() const {
    int w = width(), h = height();
    if (!display || !window || w <= 0 || h <= 0)
        return 0;
    Window root = DefaultRootWindow(display), child = 0;
    int x = 0, y = 0;
    if (!XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
        return 0;
    XImage* image = XGetImage(display, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::set<unsigned long> colours;
    for (int gy = 0; gy < 20; ++gy)
        for (int gx = 0; gx < 32; ++gx)
            colours.insert(XGetPixel(image, (2 * gx + 1) * w / 64, (2 * gy + 1) * h / 40) &
                           0xffffff);
    XDestroyImage(image);
    return static_cast<int>(colours.size());
}

bool GameWindow::showsLoadingScreen() const {
    return coloursShown() == 1 && centreColour() == 0xffffff;
}

unsigned long GameWindow::centreColour() const {
    int w = width(), h = height();
    if (!display || !window || w <= 0 || h <= 0)
        return 0;
    XImage* image = XGetImage(display, window, w / 2, h / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long colour = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return colour;
}

void GameWindow::requestClose() {
    if (!display || !window)
        return;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}
