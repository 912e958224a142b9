#include "future/FuturePlayer.h"

#include "world/WalkStrips.h"

namespace {
const float Speed = 3.0f;
} // namespace

FuturePlayer::FuturePlayer() : Figure(608.0f, 700.0f) {}

void FuturePlayer::move(Location* location) {
    (void)location;
    if (upHeld)
        y -= Speed;
    else if (downHeld)
        y += Speed;
    if (leftHeld)
        x -= Speed;
    else if (rightHeld)
        x += Speed;
    direction = Direction::getDirFromKeys(direction, upHeld, rightHeld, downHeld, leftHeld);
    WalkStrips::follow(walk, direction,
                       Direction::keysHeldFor(direction, upHeld, rightHeld, downHeld, leftHeld));
}

void FuturePlayer::loadTextures(Drawer* drawer) {
    WalkStrips::Handles strips;
    WalkStrips::loadFuturePlayer(drawer, strips);
    for (int d = 0; d < Direction::Count; ++d)
        walk[d].setImage(strips[d]);
}

void FuturePlayer::draw(Drawer* drawer) {
    walk[direction].draw(drawer, x, y - SpriteAbove, true);
}

std::string FuturePlayer::message(const std::string& word) {
    (void)word;
    return std::string();
}
