#include "world/Wall.h"

Wall::Wall(float x, float y, float width, float height)
    : x(x), y(y), width(width), height(height) {}

std::string Wall::message(const std::string& word) {
    (void)word;
    return std::string();
}
