#include "world/Direction.h"

#include <gtest/gtest.h>

#include <cmath>

using D = Direction;

TEST(Direction, FromKeysCoversEveryCombination) {
    // Index bits: up 8, right 4, down 2, left 1. Up beats down, left beats right.
    const D::Value expected[16] = {
        D::SouthEast, // none: the current direction
        D::West,      D::South,     D::SouthWest, D::East,      D::West,
        D::SouthEast, D::SouthWest, D::North,     D::NorthWest, D::North,
        D::NorthWest, D::NorthEast, D::NorthWest, D::NorthEast, D::NorthWest,
    };
    for (int keys = 0; keys < 16; ++keys) {
        bool up = keys & 8, right = keys & 4, down = keys & 2, left = keys & 1;
        EXPECT_EQ(D::getDirFromKeys(D::SouthEast, up, right, down, left), expected[keys])
            << "up " << up << " right " << right << " down " << down << " left " << left;
    }
    EXPECT_EQ(D::getDirFromKeys(D::West, false, false, false, false), D::West);
}

TEST(Direction, FromPoints) {
    struct Case {
        float x1, y1, x2, y2;
        D::Value expected;
    } cases[] = {
        {0, 0, 7, -100, D::North},
        {0, 0, -7, -100, D::North},
        {0, 0, 8, -100, D::NorthEast},
        {0, 0, -8, -100, D::NorthWest},
        {0, 0, 100, 5, D::East},
        {0, 0, 100, -7, D::East},
        {0, 0, 100, 8, D::SouthEast},
        {0, 0, 100, -8, D::NorthEast},
        {0, 0, 7, 100, D::South},
        {0, 0, 8, 100, D::SouthEast},
        {0, 0, -8, 100, D::SouthWest},
        {0, 0, -100, 0, D::West},
        {0, 0, -100, 7, D::West},
        {0, 0, -100, -8, D::NorthWest},
        // Near targets that fit two straight rules: north before east before south.
        {0, 0, 3, -3, D::North},
        {0, 0, 3, 3, D::East},
        {0, 0, 3, 0, D::East},
        {0, 0, 0, 3, D::South},
        {0, 0, -3, 3, D::South},
        {0, 0, -3, 0, D::West},
        {5, 5, 5, 5, D::North}, // identical points still give a valid direction
        {1216, 300, 290, 215, D::NorthWest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D::getDirFromPoints(c.x1, c.y1, c.x2, c.y2), c.expected)
            << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
}

TEST(Direction, StepTablesUseTheSinglePrecisionDiagonal) {
    const float d = 0.7071f;
    const float x[8] = {0, d, 1, d, 0, -d, -1, -d};
    const float y[8] = {-1, -d, 0, d, 1, d, 0, -d};
    for (int i = 0; i < D::Count; ++i) {
        EXPECT_EQ(D::VectorX[i], x[i]) << i;
        EXPECT_EQ(D::VectorY[i], y[i]) << i;
    }
    // A diagonal step at speed 6 moves 4.2426 on each axis, not 6 / sqrt(2) = 4.24264...
    float step = D::VectorX[D::SouthEast] * 6.0f;
    EXPECT_EQ(step, 0.7071f * 6.0f);
    EXPECT_NEAR(step, 4.2426f, 1e-6f);
    EXPECT_NE(step, static_cast<float>(6.0 / std::sqrt(2.0)));
    float x0 = 100.0f, y0 = 100.0f;
    x0 += D::VectorX[D::NorthWest] * 6.0f;
    y0 += D::VectorY[D::NorthWest] * 6.0f;
    EXPECT_FLOAT_EQ(x0, 100.0f - 4.2426f);
    EXPECT_FLOAT_EQ(y0, 100.0f - 4.2426f);
}
