#pragma once

#include <string>

// The game window's icon from a picture file. SDL 1.2 gives X11 only the old icon pixmap,
// which today's desktops no longer read; the window also gets _NET_WM_ICON, the picture
// itself, which they do.
class WindowIcon {
  public:
    // Before the video mode is set. False, and no icon, when the picture cannot be read.
    static bool load(const std::string& path);
    // Once the window exists: its _NET_WM_ICON, where the window is an X11 one.
    static void publish();
};
