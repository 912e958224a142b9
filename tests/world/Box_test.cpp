#include "world/Box.h"

#include "FakeObject.h"

#include <gtest/gtest.h>

TEST(Box, OverlapIsStrictOnEverySide) {
    const Box a(0, 0, 100, 50);
    struct Case {
        Box b;
        bool overlaps;
        const char* what;
    } cases[] = {
        {Box(100, 0, 10, 10), false, "starts at the right edge"},
        {Box(-10, 0, 10, 10), false, "ends at the left edge"},
        {Box(0, 50, 10, 10), false, "starts at the bottom edge"},
        {Box(0, -10, 10, 10), false, "ends at the top edge"},
        {Box(100, 50, 10, 10), false, "touches a corner"},
        {Box(99.5f, 49.5f, 10, 10), true, "reaches over a corner"},
        {Box(20, 10, 5, 5), true, "inside"},
        {Box(-10, -10, 200, 200), true, "around"},
        {Box(20, 10, 0, 0), true, "a zero-size box strictly inside still overlaps"},
        {Box(0, 10, 0, 0), false, "a zero-size box on the left edge"},
        {Box(-1024, -1024, 0, 0), false, "a watcher taken out of play"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.overlaps(c.b), c.overlaps) << c.what;
        EXPECT_EQ(c.b.overlaps(a), c.overlaps) << c.what << " (reversed)";
    }
}

TEST(Box, OfAnObjectAndMoved) {
    FakeObject object("Thing", 1, 2, 3, 4);
    Box box = Box::of(object).movedTo(10, 20);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 20);
    EXPECT_EQ(box.width, 3);
    EXPECT_EQ(box.height, 4);
}
