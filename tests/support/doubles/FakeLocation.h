#pragma once

#include "world/Location.h"

// A place that does nothing: the stand-in where an object only needs somewhere to be.
class FakeLocation : public Location {
  public:
    void loadTextures(Drawer*) override {}
    void move() override {}
    void draw(Drawer*) override {}
    void keyDown(GameKey) override {}
    void keyUp(GameKey) override {}
    void setAmpEnv(float) override {}
    void setActive(bool) override {}
};
