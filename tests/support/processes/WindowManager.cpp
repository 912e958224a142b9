#include "WindowManager.h"

#include "TempDir.h"

#include <chrono>
#include <thread>

#include <X11/Xlib.h>

namespace {

// Maps a small window of its own and waits, for at most `seconds`, for the window manager to
// reparent it into a frame; the window is destroyed either way.
bool framesAWindow(Display* display, double seconds) {
    Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XSelectInput(display, probe, StructureNotifyMask);
    XMapWindow(display, probe);
    XFlush(display);
    bool framed = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!framed && std::chrono::steady_clock::now() < until) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, probe, ReparentNotify, &event))
            framed = event.xreparent.parent != DefaultRootWindow(display);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return framed;
}

} // namespace

WindowManager::WindowManager(const std::string& display, const std::string& home, double seconds)
    : logPath(home + "/openbox.log") {
    const std::string openbox = findOnPath("openbox");
    Display* connection = XOpenDisplay(display.c_str());
    if (openbox.empty() || !connection) {
        if (connection)
            XCloseDisplay(connection);
        return;
    }
    server.start({openbox, "--sm-disable"}, logPath, {"DISPLAY=" + display, "HOME=" + home});
    // A window mapped while openbox starts is lost to it: another one, until one is framed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!isReady && std::chrono::steady_clock::now() < until && !server.hasEnded())
        isReady = framesAWindow(connection, 2);
    XCloseDisplay(connection);
}

std::string WindowManager::log() const {
    return readFile(logPath);
}
