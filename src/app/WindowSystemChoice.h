#pragma once

#include <string>

// Which of SDL's video drivers the game starts, and on which monitor full screen lies; settled
// before SDL starts, from the environment.
class WindowSystemChoice {
  public:
    struct Environment {
        std::string driver;  // SDL_VIDEODRIVER
        std::string x11;     // DISPLAY
        std::string wayland; // WAYLAND_DISPLAY
        bool libraryHasWayland = false;
    };

    // The driver to ask for, or empty to leave SDL_VIDEODRIVER as it is. A driver the player
    // chose stands; otherwise X11 where there is an X display (SDL's own choice, and the one
    // sdl12-compat makes for a program that loads GL through GLEW), Wayland where there is
    // only a Wayland display and the library has a driver for it, and X11 where there is
    // neither (never the text-mode drivers). An "x11" with no X display but a Wayland one (as
    // sdl12-compat sets it for such a program) cannot start and gives way to Wayland.
    static std::string videoDriver(const Environment& environment);

    // Sets SDL_VIDEODRIVER as videoDriver says, and SDL_VIDEO_FULLSCREEN_HEAD (when unset) to
    // the monitor the desktop's size is taken from.
    static void apply();
};
