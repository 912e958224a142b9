#pragma once

#include <string>
#include <sys/types.h>

struct _XDisplay;

// The id of the game's window (as xdotool and import take it) on the X display `display` (empty:
// $DISPLAY), found as the scripts find it, by scripts/game-window.sh: the first visible window
// that carries the process id, looked for while the process runs for at most `seconds` (0: once).
// Empty when none showed.
std::string findGameWindow(pid_t pid, const std::string& display, int seconds);

// Watches the game's window from outside: finds it as above, and tells a drawn scene from the
// blank screens before it (black before the first frame, white while the textures load). The
// picture is read from the screen where the window lies, which also covers the separate window
// SDL shows in full-screen mode.
class GameWindow {
  public:
    // An empty name opens nothing.
    explicit GameWindow(const std::string& name);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool isOpen() const { return display != nullptr; }

    // Looks once for the process's window; true once found, and while it stays in view.
    bool find(pid_t pid);

    // The window found (an X window id), 0 before.
    unsigned long id() const { return window; }
    int width() const;
    int height() const;

    // The number of different colours on a 32 x 20 grid over the window: 1 for a blank screen,
    // dozens for either place.
    int coloursShown() const;

    // Only white on the grid: the loading frame, while the textures load.
    bool showsLoadingScreen() const;

    // What the window manager sends when the window's close control is used.
    void requestClose();

  private:
    unsigned long centreColour() const;
    bool inView() const;
    int attribute(int which) const;

    std::string name;
    _XDisplay* display;
    unsigned long window = 0;
};
