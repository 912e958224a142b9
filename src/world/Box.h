#pragma once

class GameObject;

// An axis-aligned box: top-left corner (x, y), reaching width to the right and height down.
struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Box() = default;
    constexpr Box(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}

    // The collision box an object reports now.
    static Box of(const GameObject& object);

    // The same size with the corner at (newX, newY).
    Box movedTo(float newX, float newY) const { return Box(newX, newY, width, height); }

    // Strict on every side: boxes that only touch do not overlap.
    bool overlaps(const Box& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};
