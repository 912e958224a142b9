#pragma once

// Classic SDL 1.2 grabs the X keyboard for as long as its window is full screen (and grabs it
// again each time the window has its focus back), so the window manager never sees alt+Tab and
// only quitting leaves the game. The grab is let go of again and again; the game takes its keys
// from its focus as every other window does. sdl12-compat (SDL 2) does not grab the keyboard.
class KeyboardGrab {
  public:
    // Lets go of the grab, once a pass of the main loop, while a full-screen window of classic
    // SDL is on X11 (SDL takes it again by itself at moments of its own): one request to the X
    // server, no round trip.
    static void keepReleased(bool fullScreen);
};
