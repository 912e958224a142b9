#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>
#include <string>
#include <sys/types.h>

// Watches the game's window from outside: finds it by the process id the window carries
// (_NET_WM_PID), and tells a drawn scene from the blank screens before it (black before the
// first frame, white while the textures load). The picture is read from the screen where the
// window lies, which also covers the separate window SDL shows in full-screen mode.
class GameWindow {
  public:
    // An empty name opens nothing.
    explicit GameWindow(const std::string& name)
        : display(name.empty() ? nullptr : XOpenDisplay(name.c_str())) {
        // A window that goes away between two requests must not end the test program.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~GameWindow() {
        if (display)
            XCloseDisplay(display);
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool isOpen() const { return display != nullptr; }

    // Looks for a viewable top-level window of the process; true once found.
    bool find(pid_t pid) {
        if (!display)
            return false;
        Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
        if (pidAtom == None)
            return false;
        Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, root, &root, &parent, &children, &count))
            return false;
        window = 0;
        for (unsigned i = 0; i < count && !window; ++i)
            if (windowPid(children[i], pidAtom) == pid && isViewable(children[i]))
                window = children[i];
        if (children)
            XFree(children);
        return window != 0;
    }

    // The window found, 0 before.
    Window id() const { return window; }
    int width() const { return attribute(&XWindowAttributes::width); }
    int height() const { return attribute(&XWindowAttributes::height); }

    // The number of different colours on a 32 x 20 grid over the window: 1 for a blank screen,
    // dozens for either place.
    int coloursShown() const {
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

    // Only white on the grid: the loading frame, while the textures load.
    bool showsLoadingScreen() const { return coloursShown() == 1 && centreColour() == 0xffffff; }

    // What the window manager sends when the window's close control is used.
    void requestClose() {
        if (!display || !window)
            return;
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

  private:
    unsigned long centreColour() const {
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

    long windowPid(Window candidate, Atom pidAtom) const {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(display, candidate, pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return pid;
    }

    bool isViewable(Window candidate) const {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, candidate, &attributes) &&
               attributes.map_state == IsViewable;
    }

    int attribute(int XWindowAttributes::*field) const {
        XWindowAttributes attributes;
        if (!display || !window || !XGetWindowAttributes(display, window, &attributes))
            return 0;
        return attributes.*field;
    }

    Display* display;
    Window window = 0;
};

// Xlib's short macro names clash with later headers (googletest has its own None).
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
#undef Always
