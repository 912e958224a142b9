#pragma once

#include "world/Direction.h"

class Drawer;
class WalkAnimation;

// The eight walk strips of each walking figure, loaded in direction order
// (North first, clockwise) so that handles[d] is the strip of Direction::Value d.
class WalkStrips {
  public:
    using Handles = unsigned[Direction::Count];

    static void loadPresentPlayer(Drawer* drawer, Handles& handles);
    static void loadDoctor(Drawer* drawer, Handles& handles);
    // Shared by the single nurses and the pair.
    static void loadNurse(Drawer* drawer, Handles& handles);
    static void loadFuturePlayer(Drawer* drawer, Handles& handles);

    // A player's walk: the facing strip runs while its keys are held and stops otherwise, and
    // every other strip stops.
    static void follow(WalkAnimation (&walk)[Direction::Count], Direction::Value facing, bool held);
};
