#include "drawing/TextureSize.h"

#include <gtest/gtest.h>

TEST(TextureSize, PowersOfTwo) {
    struct Case {
        unsigned n, next;
        bool isPower;
    } cases[] = {{0, 1, false},
                 {1, 1, true},
                 {2, 2, true},
                 {3, 4, false},
                 {64, 64, true},
                 {100, 128, false},
                 {140, 256, false},
                 {257, 512, false},
                 {1024, 1024, true},
                 // The largest side there is: no overflow to 0 and no endless doubling above it.
                 {0x80000000u, 0x80000000u, true},
                 {0xFFFFFFFFu, 0x80000000u, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(TextureSize::powerOfTwo(c.n), c.next) << c.n;
        EXPECT_EQ(TextureSize::isPowerOfTwo(c.n), c.isPower) << c.n;
    }
}
