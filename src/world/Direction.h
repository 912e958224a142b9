#pragma once

// The eight compass directions, numbered clockwise from up the screen. The same order indexes
// the step tables here and the eight walk images of every walking figure.
class Direction {
  public:
    // A fixed underlying type: a value read from outside stays representable, so the range
    // checks on it mean something.
    enum Value : int { North = 0, NorthEast, East, SouthEast, South, SouthWest, West, NorthWest };

    static constexpr int Count = 8;

    // One unit step per direction (screen y grows downward). The diagonal component is the
    // float nearest 0.7071, not the exact root of one half: a diagonal step is a shade shorter.
    static constexpr float VectorX[Count] = {0.0f, 0.7071f,  1.0f,  0.7071f,
                                             0.0f, -0.7071f, -1.0f, -0.7071f};
    static constexpr float VectorY[Count] = {-1.0f, -0.7071f, 0.0f, 0.7071f,
                                             1.0f,  0.7071f,  0.0f, -0.7071f};

    // The direction of the held arrow keys; up beats down and left beats right. With no key
    // that gives a direction, current is returned unchanged.
    static Value getDirFromKeys(Value current, bool up, bool right, bool down, bool left);

    // Whether every arrow key that facing needs is held (one key straight, two diagonally):
    // a walking figure's strip runs only while they are.
    static bool keysHeldFor(Value facing, bool up, bool right, bool down, bool left);

    // The direction in which to walk from (x1, y1) towards (x2, y2): straight when the target is
    // within 8 units of the line through the start, diagonal otherwise. Two identical points
    // give North, so the result always indexes the tables.
    static Value getDirFromPoints(float x1, float y1, float x2, float y2);
};
