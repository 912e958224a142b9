#pragma once

#include "world/Fixture.h"

// An invisible obstacle: a bare collision rectangle, used by both places.
class Wall : public Fixture {
  public:
    Wall(float x, float y, float width, float height);

    void loadTextures(Drawer* drawer) override { (void)drawer; }
    void draw(Drawer* drawer) override { (void)drawer; }
};
