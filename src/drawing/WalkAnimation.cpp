#include "drawing/WalkAnimation.h"

#include "drawing/Drawer.h"

namespace {
// Left edge of each frame as a fraction of the strip's width.
const float frameStarts[4] = {0.0f, 0.33f, 0.0f, 0.66f};
const float frameWidth = 0.33f;
const int drawsPerFrame = 10;
} // namespace

void WalkAnimation::start() {
    walking = true;
    countdown = drawsPerFrame;
}

void WalkAnimation::stop() {
    walking = false;
    frame = 0;
}

void WalkAnimation::draw(Drawer* drawer, float x, float y, bool advance) {
    if (walking && advance) {
        if (--countdown <= 0) {
            countdown = drawsPerFrame;
            frame = (frame + 1) % 4;
        }
    }
    drawer->drawSubImage(image, x, y, frameStarts[frame], 0.0f, frameWidth, 1.0f, 1.0f, 1.0f, 1.0f,
                         1.0f);
}
