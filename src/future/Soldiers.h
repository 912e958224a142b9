#pragma once

#include "drawing/WalkAnimation.h"
#include "world/GameObject.h"
#include "world/Words.h"

// A block of sixteen soldiers, four by four, marching on the spot in step. One object with one
// collision box for the whole block.
class Soldiers : public GameObject {
  public:
    Soldiers() = default;

    void move(Location* location) override { (void)location; }
    // The march starts with the picture and never stops.
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    void setPosition(float x, float y) override;
    std::string getName() const override { return Kind::Soldiers; }
    float getX() const override { return x; }
    float getY() const override { return y; }
    float getWidth() const override { return 288.0f; }
    float getHeight() const override { return 276.0f; }
    bool isStatic() const override { return false; }

    const WalkAnimation& getWalk() const { return walk; }

  private:
    WalkAnimation walk;
    float x = 870.0f;
    float y = 314.0f;
};
