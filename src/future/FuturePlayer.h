#pragma once

#include "world/Walker.h"
#include "world/Words.h"

// The player in the future: a sober walker in eight directions at a steady 3 units a frame,
// with no items, no drug and no death. Its place turns the arrow keys into its four flags.
class FuturePlayer : public Walker {
  public:
    FuturePlayer();

    // One frame: up beats down and left beats right, then the facing follows the held keys.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override { drawWalk(drawer); }
    std::string getName() const override { return Kind::FuturePlayer; }
};
