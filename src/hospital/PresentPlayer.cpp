#include "hospital/PresentPlayer.h"

#include "drawing/Drawer.h"
#include "platform/Random.h"
#include "world/Item.h"
#include "world/WalkStrips.h"

#include <algorithm>

namespace {

constexpr float SpriteAbove = 59.0f; // the sprite's top above the feet box
constexpr float MaxSway = 4.0f;      // per axis and frame, fully drugged
// Per step: the first dose (0.25) wears off in 75 seconds of 60 steps.
constexpr float WearOff = 0.25f / 4500.0f;
constexpr float DrugDose = 0.1f;

} // namespace

PresentPlayer::PresentPlayer() = default;

PresentPlayer::~PresentPlayer() {
    delete itemZ;
    delete itemX;
    delete itemC;
}

void PresentPlayer::move(Location* location) {
    (void)location;
    const float speed = getSpeed();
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

    // The sway goes on standing or walking; x is drawn first.
    Random& random = Random::getGlobal();
    x += (2.0f * MaxSway * random.nextUnit() - MaxSway) * drugged;
    y += (2.0f * MaxSway * random.nextUnit() - MaxSway) * drugged;

    if (drugged > 0.0f)
        drugged = std::max(drugged - WearOff, 0.0f);
}

Item* PresentPlayer::getItem(int slot) const {
    switch (slot) {
    case 0:
        return itemZ;
    case 1:
        return itemX;
    case 2:
        return itemC;
    default:
        return nullptr;
    }
}

void PresentPlayer::setItem(int slot, Item* item) {
    switch (slot) {
    case 0:
        itemZ = item;
        break;
    case 1:
        itemX = item;
        break;
    case 2:
        itemC = item;
        break;
    default:
        break;
    }
}

void PresentPlayer::loadTextures(Drawer* drawer) {
    WalkStrips::Handles strips;
    WalkStrips::loadPresentPlayer(drawer, strips);
    for (int d = 0; d < Direction::Count; ++d)
        walk[d].setImage(strips[d]);
}

void PresentPlayer::draw(Drawer* drawer) {
    walk[direction].draw(drawer, x, y - SpriteAbove, true);
}

void PresentPlayer::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

std::string PresentPlayer::message(const std::string& word) {
    if (word == "Drug")
        drugged = std::min(drugged + DrugDose, 1.0f);
    else if (word == "Kill")
        dead = true;
    return std::string();
}
