#pragma once

// The desktop's size in pixels: the default window size. 0 x 0 when there is no display, or
// when the display does not answer within a few seconds.
class ScreenResolution {
  public:
    static int getScreenWidth();
    static int getScreenHeight();
    // False when a display is named but its server does not answer within a few seconds (it
    // takes the connection and says nothing): the window system would then wait for ever.
    static bool displayAnswers();
};
