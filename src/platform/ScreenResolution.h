#pragma once

// The desktop's size in pixels: that of one monitor, the one full screen takes, and the default
// window size. Asked of the X server (its Xinerama heads, the primary monitor first) when a
// display is named, else of the Wayland compositor (its first output). 0 x 0 when there is
// neither, or when the server does not answer within a few seconds.
class ScreenResolution {
  public:
    struct Monitor {
        int x = 0, y = 0, width = 0, height = 0;
        int head = -1; // the window system's number for it; -1 where it has none
    };

    static Monitor getMonitor();
    static int getScreenWidth();
    static int getScreenHeight();
    // False when a display is named but its server does not answer within a few seconds (it
    // takes the connection and says nothing): the window system would then wait for ever.
    static bool displayAnswers();
};
