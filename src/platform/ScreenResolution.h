#pragma once

// The desktop's size in pixels: the default window size. 0 x 0 when there is no display.
class ScreenResolution {
  public:
    static int getScreenWidth();
    static int getScreenHeight();
};
