#pragma once

#include "ServerProcess.h"

#include <string>

// A real window manager (openbox) on an X server, for the tests of the game on a desktop. It is
// ready only once it manages windows: openbox marks the screen as its own
// (_NET_SUPPORTING_WM_CHECK) before it has read its theme and entered its event loop, and a window
// mapped in between is never managed — it stays unmapped, and a program that waits for its
// window to be mapped (SDL 2 does, without end) waits for ever. So readiness is a window of the
// helper's own that openbox has framed.
class WindowManager {
  public:
    // Starts openbox on that display with that home (its log in home/openbox.log) and waits, for
    // at most `seconds`, until it frames a window.
    WindowManager(const std::string& display, const std::string& home, double seconds = 30);

    // Whether openbox runs and manages windows.
    bool ready() const { return isReady; }

    // What openbox wrote, for a test's failure message.
    std::string log() const;

  private:
    ServerProcess server;
    std::string logPath;
    bool isReady = false;
};
