#include "world/Direction.h"

#include <cmath>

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
