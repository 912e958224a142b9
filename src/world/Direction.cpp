#include "world/Direction.h"

#include <cmath>

namespace {

struct Keys {
    bool up, right, down, left;
};
constexpr Keys KeysOf[Direction::Count] = {
    /* North     */ {true, false, false, false},
    /* NorthEast */ {true, true, false, false},
    /* East      */ {false, true, false, false},
    /* SouthEast */ {false, true, true, false},
    /* South     */ {false, false, true, false},
    /* SouthWest */ {false, false, true, true},
    /* West      */ {false, false, false, true},
    /* NorthWest */ {true, false, false, true},
};

} // namespace

Direction::Value Direction::getDirFromKeys(Value current, bool up, bool right, bool down,
                                           bool left) {
    if (up)
        return left ? NorthWest : (right ? NorthEast : North);
    if (down)
        return left ? SouthWest : (right ? SouthEast : South);
    if (left)
        return West;
    if (right)
        return East;
    return current;
}

bool Direction::keysHeldFor(Value facing, bool up, bool right, bool down, bool left) {
    const Keys& needed = KeysOf[facing];
    return (!needed.up || up) && (!needed.right || right) && (!needed.down || down) &&
           (!needed.left || left);
}

Direction::Value Direction::getDirFromPoints(float x1, float y1, float x2, float y2) {
    const float straight = 8.0f; // how far off the line a target may lie for a straight walk
    if (y1 > y2 && std::fabs(x2 - x1) < straight)
        return North;
    if (x2 > x1 && std::fabs(y2 - y1) < straight)
        return East;
    if (y2 > y1 && std::fabs(x2 - x1) < straight)
        return South;
    if (x1 > x2 && std::fabs(y2 - y1) < straight)
        return West;
    if (x2 > x1)
        return y1 > y2 ? NorthEast : SouthEast;
    if (x1 > x2)
        return y2 > y1 ? SouthWest : NorthWest;
    // Only identical points (or NaN) get here; any valid value keeps the tables safe.
    return North;
}
