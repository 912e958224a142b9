#include "app/WindowSystemChoice.h"

#include "platform/ScreenResolution.h"

#include <SDL/SDL.h>
#include <cstdlib>

namespace {

std::string environment(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

} // namespace

std::string WindowSystemChoice::videoDriver(const Environment& environment) {
    const bool onlyWayland =
        environment.x11.empty() && !environment.wayland.empty() && environment.libraryHasWayland;
    if (!environment.driver.empty() && !(environment.driver == "x11" && onlyWayland))
        return "";
    return onlyWayland ? "wayland" : "x11";
}

void WindowSystemChoice::apply() {
    Environment now;
    now.driver = environment("SDL_VIDEODRIVER");
    now.x11 = environment("DISPLAY");
    now.wayland = environment("WAYLAND_DISPLAY");
    // Classic SDL 1.2 has no Wayland driver; sdl12-compat (1.2.50 and later) has SDL 2's.
    const SDL_version* linked = SDL_Linked_Version();
    now.libraryHasWayland = linked && linked->patch >= 50;
    const std::string driver = videoDriver(now);
    if (!driver.empty())
        setenv("SDL_VIDEODRIVER", driver.c_str(), 1);

    // Classic SDL takes the head at 0,0 unless told; the primary monitor may lie elsewhere.
    const ScreenResolution::Monitor monitor = ScreenResolution::getMonitor();
    if (monitor.head >= 0 && !now.x11.empty())
        setenv("SDL_VIDEO_FULLSCREEN_HEAD", std::to_string(monitor.head).c_str(), 0);
}
