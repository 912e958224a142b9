#include "future/FuturePlayer.h"

namespace {
const float Speed = 3.0f;
} // namespace

FuturePlayer::FuturePlayer() : Walker(608.0f, 700.0f) {}

void FuturePlayer::move(Location* location) {
    (void)location;
    stepByKeys(Speed);
}

void FuturePlayer::loadTextures(Drawer* drawer) {
    WalkStrips::Handles strips;
    WalkStrips::loadFuturePlayer(drawer, strips);
    setWalkImages(strips);
}
