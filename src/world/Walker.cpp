#include "world/Walker.h"

void Walker::releaseKeys() {
    upHeld = false;
    rightHeld = false;
    downHeld = false;
    leftHeld = false;
}

void Walker::stepByKeys(float speed) {
    if (upHeld)
        y -= speed;
    else if (downHeld)
        y += speed;
    if (leftHeld)
        x -= speed;
    else if (rightHeld)
        x += speed;
    direction = Direction::getDirFromKeys(direction, upHeld, rightHeld, downHeld, leftHeld);
    WalkStrips::follow(walk, direction,
                       Direction::keysHeldFor(direction, upHeld, rightHeld, downHeld, leftHeld));
}

void Walker::setWalkImages(const WalkStrips::Handles& strips) {
    for (int d = 0; d < Direction::Count; ++d)
        walk[d].setImage(strips[d]);
}

void Walker::drawWalk(Drawer* drawer) {
    walk[direction].draw(drawer, x, y - SpriteAbove, true);
}
