#pragma once

#include "drawing/WalkAnimation.h"
#include "world/Direction.h"
#include "world/Figure.h"
#include "world/WalkStrips.h"

// A figure walked by the arrow keys: the player of either place. Its place turns the keys into
// the four held flags; a step moves by them (up beats down, left beats right), the facing
// follows the keys held and the facing strip walks while they are.
class Walker : public Figure {
  public:
    void moveUp(bool held) { upHeld = held; }
    void moveRight(bool held) { rightHeld = held; }
    void moveDown(bool held) { downHeld = held; }
    void moveLeft(bool held) { leftHeld = held; }
    // Lets go of every key, as leaving a place does.
    void releaseKeys();

    // The way the held keys walk along each axis: -1, 0 or 1 (up beats down, left beats right).
    int heldX() const { return leftHeld ? -1 : rightHeld ? 1 : 0; }
    int heldY() const { return upHeld ? -1 : downHeld ? 1 : 0; }

    Direction::Value getDirection() const { return direction; }
    const WalkAnimation& getWalk(Direction::Value facing) const { return walk[facing]; }

  protected:
    Walker(float x, float y) : Figure(x, y) {}

    // Moves speed units along each held axis, then turns and walks the strips.
    void stepByKeys(float speed);
    void setWalkImages(const WalkStrips::Handles& strips);
    void drawWalk(Drawer* drawer);

  private:
    WalkAnimation walk[Direction::Count];
    Direction::Value direction = Direction::North;
    bool upHeld = false;
    bool rightHeld = false;
    bool downHeld = false;
    bool leftHeld = false;
};
