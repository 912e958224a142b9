#pragma once

#include "world/Box.h"
#include "world/GameKey.h"

#include <string>
#include <vector>

class Drawer;

// A place of the game: the hospital of the present or the world of the future. It owns its
// objects through an ObjectList, which every hand-over between owners goes through.
class Location {
  public:
    virtual ~Location() {}

    virtual void loadTextures(Drawer* drawer) = 0;
    // One frame of simulation; runs for both places every frame, active or not.
    virtual void move() = 0;
    // The end of a step for the place on screen: what its picture keeps from one step to the
    // next (its depth order, its fades). Once per step, so that drawing, which may happen more
    // or less often than steps, changes nothing.
    virtual void settle() {}
    // Draws the place as its last step left it.
    virtual void draw(Drawer* drawer) = 0;
    virtual void keyDown(GameKey key) = 0;
    virtual void keyUp(GameKey key) = 0;
    // The music's amplitude envelope, handed in every frame before drawing.
    virtual void setAmpEnv(float ampEnv) = 0;
    virtual void setActive(bool active) = 0;
    // An event announced by one of the place's objects; the reply may carry an answer back.
    virtual std::string message(const std::string& event) {
        (void)event;
        return std::string();
    }
    // What a caption drawn over the place must not cover (the player, the line being read), in
    // screen units as last drawn; appended to boxes.
    virtual void keepClear(std::vector<Box>& boxes) const { (void)boxes; }
};
