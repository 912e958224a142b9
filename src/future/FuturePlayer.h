#pragma once

#include "drawing/WalkAnimation.h"
#include "world/Direction.h"
#include "world/Figure.h"
#include "world/Words.h"

// The player in the future: a sober walker in eight directions at a steady 3 units a frame,
// with no items, no drug and no death. Its place turns the arrow keys into its four flags.
class FuturePlayer : public Figure {
  public:
    FuturePlayer();

    // One frame: up beats down and left beats right, then the facing follows the held keys.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::FuturePlayer; }
    std::string message(const std::string& word) override;

    void moveUp(bool held) { upHeld = held; }
    void moveRight(bool held) { rightHeld = held; }
    void moveDown(bool held) { downHeld = held; }
    void moveLeft(bool held) { leftHeld = held; }

    Direction::Value getDirection() const { return direction; }
    const WalkAnimation& getWalk(Direction::Value facing) const { return walk[facing]; }

  private:
    WalkAnimation walk[Direction::Count];
    Direction::Value direction = Direction::North;
    bool upHeld = false;
    bool rightHeld = false;
    bool downHeld = false;
    bool leftHeld = false;
};
