#pragma once

#include <string>

class TallyingDrawer;

// The one window of a benchmark process: SDL video and an OpenGL drawer on a 1280 x 800 window,
// the size of the logical screen, so every unit is one pixel. Made on first use and kept until
// the process ends.
class BenchWindow {
  public:
    static TallyingDrawer* drawer();
    // The OpenGL renderer and version, as the driver names them.
    static std::string renderer();
};
