#include "hospital/Watcher.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/Aisles.h"
#include "world/EmbeddedImage.h"
#include "world/Happenings.h"
#include "world/Objectives.h"
#include "world/Sidestep.h"
#include "world/Words.h"

namespace {

constexpr float ExclaimAbove = 123.0f;

} // namespace

Watcher::Watcher(float x, float y, float height, Direction::Value direction, PresentPlayer* player,
                 const char* deathGoal)
    : x(x), y(y), direction(direction), player(player), lastX(x), lastY(y), height(height),
      deathGoal(deathGoal) {}

std::string Watcher::message(const std::string& word) {
    if (word == Word::Kill) {
        if (!dead) {
            // Each death is captioned by the goal it reaches.
            Happenings::getInstance().sound(SoundEffect::Death);
            Happenings::getInstance().caption(deathGoal);
        }
        dead = true;
        Objectives::getInstance().objectiveAchieved(deathGoal);
    } else if (word == Word::Alert) {
        alert();
    } else if (word == Word::UnAlert) {
        alerted = false;
    } else {
        return answer(word);
    }
    return std::string();
}

void Watcher::alert() {
    alerted = true;
    turnDelay = 0;
}

std::string Watcher::answer(const std::string& word) {
    (void)word;
    return std::string();
}

void Watcher::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

void Watcher::steer(float targetX, float targetY, bool holdTurn, const Box* goal) {
    Sidestep::updateDirection(x, y, lastX, lastY, direction, turnDelay, holdTurn);
    aim(targetX, targetY, goal);
}

void Watcher::aim(float targetX, float targetY, const Box* goal) {
    if (floor && Aisles::heading(*floor, *this, goal ? *goal : Box(0, 0, 0, 0), targetX, targetY,
                                 direction)) {
        turnDelay = 0;
        return;
    }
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

unsigned Watcher::loadLook(Drawer* drawer, const EmbeddedImage::Picture& remains,
                           void (*loadStrips)(Drawer*, WalkStrips::Handles&)) {
    exclaimImage = EmbeddedImage::load(drawer, Images::exclaim_png, Images::exclaim_pngSize);
    const unsigned remainsImage = EmbeddedImage::load(drawer, remains.data, remains.size);
    WalkStrips::Handles strips;
    loadStrips(drawer, strips);
    for (int d = 0; d < Direction::Count; ++d)
        walk[d].setImage(strips[d]);
    return remainsImage;
}

void Watcher::drawExclaim(Drawer* drawer) const {
    if (alerted)
        drawer->drawImage(exclaimImage, x, y - ExclaimAbove);
}

void Watcher::drawWalking(Drawer* drawer) {
    walk[direction].draw(drawer, x, y - Figure::SpriteAbove, true);
    drawExclaim(drawer);
}
