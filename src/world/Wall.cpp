#include "world/Wall.h"

#include "world/Words.h"

Wall::Wall(float x, float y, float width, float height)
    : Fixture(Kind::Wall, {Box(x, y, width, height), x, y}) {}
