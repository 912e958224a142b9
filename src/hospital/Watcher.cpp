#include "hospital/Watcher.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"
#include "world/Sidestep.h"

namespace {

constexpr float ExclaimAbove = 123.0f;

} // namespace

Watcher::Watcher(float x, float y, float height, Direction::Value direction, PresentPlayer* player)
    : x(x), y(y), direction(direction), player(player), lastX(x), lastY(y), height(height) {}

void Watcher::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

void Watcher::steer(float targetX, float targetY, bool holdTurn) {
    Sidestep::updateDirection(x, y, lastX, lastY, direction, turnDelay, holdTurn);
    aim(targetX, targetY);
}

void Watcher::aim(float targetX, float targetY) {
    if (turnDelay > 0)
        --turnDelay;
    else
        direction = Direction::getDirFromPoints(x, y, targetX, targetY);
}

void Watcher::walkStep(float speed) {
    x += Direction::VectorX[direction] * speed;
    y += Direction::VectorY[direction] * speed;
}

void Watcher::turnWalk(WalkAnimation (&strips)[Direction::Count], Direction::Value oldDirection) {
    if (direction == oldDirection)
        return;
    strips[oldDirection].stop();
    strips[direction].start();
}

void Watcher::endMove() {
    lastX = x;
    lastY = y;
}

void Watcher::loadExclaim(Drawer* drawer) {
    exclaimImage = EmbeddedImage::load(drawer, Images::exclaim_png, Images::exclaim_pngSize);
}

void Watcher::drawExclaim(Drawer* drawer) const {
    if (alerted)
        drawer->drawImage(exclaimImage, x, y - ExclaimAbove);
}

void Watcher::setWalkImages(const WalkStrips::Handles& strips) {
    for (int d = 0; d < Direction::Count; ++d)
        walk[d].setImage(strips[d]);
}

void Watcher::drawWalking(Drawer* drawer, float above) {
    walk[direction].draw(drawer, x, y - above, true);
    drawExclaim(drawer);
}
