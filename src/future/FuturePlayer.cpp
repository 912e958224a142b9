#include "future/FuturePlayer.h"

#include "assets/EmbeddedImages.h"
#include "hospital/EmbeddedImage.h"

namespace {
// The walking figure's sprite ends at the bottom of its feet box.
const float SpriteAbove = 59.0f;
const float Speed = 3.0f;
} // namespace

FuturePlayer::FuturePlayer()
    : x(608.0f), y(700.0f), direction(Direction::North), upHeld(false), rightHeld(false),
      downHeld(false), leftHeld(false) {}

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

    WalkAnimation& current = walk[direction];
    if (keysHeldFor(direction)) {
        if (!current.isWalking())
            current.start();
    } else {
        current.stop();
    }
    for (int d = 0; d < Direction::Count; ++d)
        if (d != direction)
            walk[d].stop();
}

bool FuturePlayer::keysHeldFor(Direction::Value facing) const {
    switch (facing) {
    case Direction::North:
        return upHeld;
    case Direction::NorthEast:
        return upHeld && rightHeld;
    case Direction::East:
        return rightHeld;
    case Direction::SouthEast:
        return downHeld && rightHeld;
    case Direction::South:
        return downHeld;
    case Direction::SouthWest:
        return downHeld && leftHeld;
    case Direction::West:
        return leftHeld;
    case Direction::NorthWest:
        return upHeld && leftHeld;
    }
    return false;
}

void FuturePlayer::loadTextures(Drawer* drawer) {
    const unsigned char* strips[Direction::Count] = {
        FuturePlayerImages::north_png, FuturePlayerImages::northeast_png,
        FuturePlayerImages::east_png,  FuturePlayerImages::southeast_png,
        FuturePlayerImages::south_png, FuturePlayerImages::southwest_png,
        FuturePlayerImages::west_png,  FuturePlayerImages::northwest_png};
    const unsigned sizes[Direction::Count] = {
        FuturePlayerImages::north_pngSize, FuturePlayerImages::northeast_pngSize,
        FuturePlayerImages::east_pngSize,  FuturePlayerImages::southeast_pngSize,
        FuturePlayerImages::south_pngSize, FuturePlayerImages::southwest_pngSize,
        FuturePlayerImages::west_pngSize,  FuturePlayerImages::northwest_pngSize};
    for (int d = 0; d < Direction::Count; ++d)
        walk[d].setImage(EmbeddedImage::load(drawer, strips[d], sizes[d]));
}

void FuturePlayer::draw(Drawer* drawer) {
    walk[direction].draw(drawer, x, y - SpriteAbove, true);
}

void FuturePlayer::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

std::string FuturePlayer::message(const std::string& word) {
    (void)word;
    return std::string();
}
