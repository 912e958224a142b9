#pragma once

#include "world/GameObject.h"

// A fixed object of a place: doors, machines, furniture, walls. It never moves by itself and
// its location never pushes it, so both operations do nothing.
class Fixture : public GameObject {
  public:
    void move(Location* location) override { (void)location; }
    void setPosition(float x, float y) override {
        (void)x;
        (void)y;
    }
    bool isStatic() const override { return true; }
};
