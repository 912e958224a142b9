#pragma once

#include "world/Direction.h"

class Drawer;

// The eight walk strips of each walking figure of the hospital, loaded in direction order
// (North first, clockwise) so that handles[d] is the strip of Direction::Value d.
class WalkStrips {
  public:
    using Handles = unsigned[Direction::Count];

    static void loadPresentPlayer(Drawer* drawer, Handles& handles);
    static void loadDoctor(Drawer* drawer, Handles& handles);
    // Shared by the single nurses and the pair.
    static void loadNurse(Drawer* drawer, Handles& handles);
};
