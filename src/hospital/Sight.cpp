#include "hospital/Sight.h"

#include "world/Authority.h"
#include "world/Direction.h"

namespace {

// Each corner of a sight box as a multiple of the watcher's width (or height) plus a constant;
// every box is SightSize square.
struct SightShape {
    float xByWidth, x;
    float yByHeight, y;
};
constexpr float SightSize = 640.0f;
constexpr SightShape SightShapes[Direction::Count] = {
    /* North     */ {0.5f, -320, 0, -640},
    /* NorthEast */ {0, -64, 0, -576},
    /* East      */ {1, 0, 0.5f, -320},
    /* SouthEast */ {0, -64, 0, -64},
    /* South     */ {0.5f, -320, 1, 0},
    /* SouthWest */ {1, -576, 0, -64},
    /* West      */ {0, -640, 0.5f, -320},
    /* NorthWest */ {1, -576, 0, -576},
};

} // namespace

Box Sight::of(const Authority& watcher) {
    Direction::Value facing = watcher.getDirection();
    if (facing < 0 || facing >= Direction::Count)
        facing = Direction::North;
    const SightShape& s = SightShapes[facing];
    return Box(watcher.getX() + s.xByWidth * watcher.getWidth() + s.x,
               watcher.getY() + s.yByHeight * watcher.getHeight() + s.y, SightSize, SightSize);
}
