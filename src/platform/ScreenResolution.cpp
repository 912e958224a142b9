#include "platform/ScreenResolution.h"

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

namespace {

const std::chrono::seconds answerTime(3);

struct Query {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    int width = 0;
    int height = 0;
};

// Displays that once kept silent: asked again, they are not waited for again.
std::mutex silentLock;
std::set<std::string> silentDisplays;

std::string displayName() {
    const char* name = getenv("DISPLAY");
    return name ? name : "";
}

// Asked straight from the X server, so it works before the window system is initialised. The
// connection is made on a thread of its own: a server that accepts it and never answers holds
// that thread, not the game.
bool querySize(int& width, int& height) {
    width = 0;
    height = 0;
    std::string name = displayName();
    if (name.empty())
        return true; // no display named: nothing to wait for, and no size
    {
        std::lock_guard<std::mutex> guard(silentLock);
        if (silentDisplays.count(name))
            return false;
    }
    static bool noThread = false; // said once; the main thread alone asks
    if (noThread)
        return true;
    auto query = std::make_shared<Query>();
    try {
        std::thread([query] {
            int w = 0, h = 0;
            Display* display = XOpenDisplay(nullptr);
            if (display) {
                int screen = DefaultScreen(display);
                w = DisplayWidth(display, screen);
                h = DisplayHeight(display, screen);
                XCloseDisplay(display);
            }
            std::lock_guard<std::mutex> guard(query->lock);
            query->width = w;
            query->height = h;
            query->finished = true;
            query->done.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        // No thread to wait on (a limit on processes): the size stays unknown, which the
        // callers take as no desktop size, and the window system says the rest.
        std::cout << "ScreenResolution: Could not start a thread to ask the display its size ("
                  << error.what() << ")." << std::endl;
        noThread = true;
        return true;
    }
    std::unique_lock<std::mutex> wait(query->lock);
    if (!query->done.wait_for(wait, answerTime, [&] { return query->finished; })) {
        std::lock_guard<std::mutex> guard(silentLock);
        silentDisplays.insert(name);
        return false;
    }
    width = query->width;
    height = query->height;
    return true;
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

bool ScreenResolution::displayAnswers() {
    int w, h;
    return querySize(w, h);
}
