#pragma once

#include "world/Wall.h"

// A bed of the ward. Beds are painted into the background, so each is an invisible obstacle
// like a wall, and no more a target of reach than a wall is. Its box runs from the top of the
// headboard down to a figure's height above the front wheels: a figure's feet box (feet on its
// bottom edge) that keeps out of it neither stands on the bed nor is drawn over it from behind,
// and stands in front of it with its feet at the wheels.
class Bed : public Wall {
  public:
    Bed(float x, float y, float width, float height) : Wall(x, y, width, height) {}
};
