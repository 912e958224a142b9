#pragma once

// SIGTERM, SIGINT and SIGHUP (a window manager's close of the session, Ctrl-C, a closed
// terminal). While the game is starting, up to the end of its loading frame, nothing is worth
// saving and no loop would see a request for a long time, so they end the program at once with
// status 0. Once the main loop runs they ask it to quit at its next pass.
class QuitSignal {
  public:
    // Installed before the window system starts, which then leaves these signals to us.
    static void install();
    static void setStarting(bool starting);
    static bool requested();
};
