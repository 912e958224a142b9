#include "platform/ScreenResolution.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <wayland-client.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

namespace {

using Monitor = ScreenResolution::Monitor;

const std::chrono::seconds answerTime(3);

struct Query {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    Monitor monitor;
};

// Servers that once kept silent: asked again, they are not waited for again.
std::mutex silentLock;
std::set<std::string> silentServers;

std::string environment(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

// The Xinerama head the window system is told to take full screen on (SDL_VIDEO_FULLSCREEN_HEAD),
// else the first: the X server lists the primary monitor first. Without Xinerama, the whole
// screen.
Monitor askX11() {
    const std::string wanted = environment("SDL_VIDEO_FULLSCREEN_HEAD");
    const int head = wanted.empty() ? -1 : std::atoi(wanted.c_str());
    Monitor monitor;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return monitor;
    int event = 0, error = 0, heads = 0;
    XineramaScreenInfo* screens = nullptr;
    if (XineramaQueryExtension(display, &event, &error) && XineramaIsActive(display))
        screens = XineramaQueryScreens(display, &heads);
    if (screens && heads > 0) {
        int chosen = 0;
        for (int i = 0; i < heads; ++i)
            if (screens[i].screen_number == head)
                chosen = i;
        const XineramaScreenInfo& info = screens[chosen];
        monitor = {info.x_org, info.y_org, info.width, info.height, info.screen_number};
    } else {
        int screen = DefaultScreen(display);
        monitor.width = DisplayWidth(display, screen);
        monitor.height = DisplayHeight(display, screen);
    }
    if (screens)
        XFree(screens);
    XCloseDisplay(display);
    return monitor;
}

// The current mode of the compositor's first output, in pixels.
struct WaylandAnswer {
    wl_output* output = nullptr;
    Monitor monitor;
};

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* answer = static_cast<WaylandAnswer*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        answer->monitor.width = width;
        answer->monitor.height = height;
        answer->monitor.head = 0;
    }
}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}
// Bound at version 1, the output sends its geometry and modes only; the later events' slots
// (their number depends on the library's version) stay empty.
wl_output_listener makeOutputListener() {
    wl_output_listener listener{};
    listener.geometry = outputGeometry;
    listener.mode = outputMode;
    listener.done = outputDone;
    listener.scale = outputScale;
    return listener;
}
const wl_output_listener outputListener = makeOutputListener();

void registryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t) {
    auto* answer = static_cast<WaylandAnswer*>(data);
    if (answer->output || std::strcmp(interface, wl_output_interface.name) != 0)
        return;
    answer->output =
        static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    wl_output_add_listener(answer->output, &outputListener, answer);
}
void registryRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {registryGlobal, registryRemove};

Monitor askWayland() {
    WaylandAnswer answer;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return answer.monitor;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &answer);
    wl_display_roundtrip(display); // the globals, and the output bound
    wl_display_roundtrip(display); // the output's modes
    if (answer.output)
        wl_output_destroy(answer.output);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answer.monitor;
}

// Asked straight from the display server, so it works before the window system is initialised.
// The connection is made on a thread of its own: a server that accepts it and never answers
// holds that thread, not the game. False for such a server.
bool queryMonitor(Monitor& monitor) {
    monitor = Monitor();
    const std::string x11 = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty())
        return true; // no display named: nothing to wait for, and no size
    const std::string server = x11.empty() ? "wayland " + wayland : x11;
    {
        std::lock_guard<std::mutex> guard(silentLock);
        if (silentServers.count(server))
            return false;
    }
    static bool noThread = false; // said once; the main thread alone asks
    if (noThread)
        return true;
    auto query = std::make_shared<Query>();
    const bool useX11 = !x11.empty();
    try {
        std::thread([query, useX11] {
            Monitor answer = useX11 ? askX11() : askWayland();
            std::lock_guard<std::mutex> guard(query->lock);
            query->monitor = answer;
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
        silentServers.insert(server);
        return false;
    }
    monitor = query->monitor;
    return true;
}

} // namespace

ScreenResolution::Monitor ScreenResolution::getMonitor() {
    Monitor monitor;
    queryMonitor(monitor);
    return monitor;
}

int ScreenResolution::getScreenWidth() {
    return getMonitor().width;
}

int ScreenResolution::getScreenHeight() {
    return getMonitor().height;
}

bool ScreenResolution::displayAnswers() {
    Monitor monitor;
    if (environment("DISPLAY").empty())
        return true; // a compositor that keeps silent is left to the window system
    return queryMonitor(monitor);
}
