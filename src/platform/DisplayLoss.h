#pragma once

#include <functional>

// The end of the game when its connection to the X server breaks (the server ended, was killed,
// or the network went). Xlib's own answer is a message on standard error and exit(1), which
// leaves a recording without its end and a playback without its verdict. Instead the game says
// so in one line, lets whoever registered a farewell finish (a recording closed with what it
// has, a playback's verdict) and ends with status 1. Nothing may touch the display by then.
class DisplayLoss {
  public:
    // Before the window system starts: SDL keeps the handler it finds and calls it in turn.
    static void install();

    // Called once, on whichever thread met the loss, after the line. The number withdraws it.
    static int addFarewell(std::function<void()> farewell);
    static void removeFarewell(int id);
};
