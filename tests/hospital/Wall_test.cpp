/*
 * Checks two fixed pieces of the ward, an undrawn Wall and a drawn Coffin: both are static, keep
 * their place when told to move and answer "Interact" with an empty reply.
 */
#include "hospital/Coffin.h"
#include "hospital/Wall.h"

#include "RecordingDrawer.h"

#include <gtest/gtest.h>

// The box must still be the constructor's x, y, width and height after setPosition, and loading or
// drawing must leave no call in the recorder.
TEST(Wall, IsAFixedInvisibleRectangle) {
    Wall wall(0, 537, 140, 366);
    RecordingDrawer drawer;
    wall.loadTextures(&drawer);
    wall.draw(&drawer);
    wall.move(nullptr);
    wall.setPosition(500, 500);
    EXPECT_TRUE(drawer.calls.empty());
    EXPECT_EQ(wall.getName(), "Wall");
    EXPECT_TRUE(wall.isStatic());
    EXPECT_EQ(wall.getX(), 0.0f);
    EXPECT_EQ(wall.getY(), 537.0f);
    EXPECT_EQ(wall.getWidth(), 140.0f);
    EXPECT_EQ(wall.getHeight(), 366.0f);
    EXPECT_EQ(wall.message("Interact"), "");
}

TEST(Coffin, StandsWhereItIsDrawn) {
    Coffin coffin;
    RecordingDrawer drawer;
    coffin.loadTextures(&drawer);
    ASSERT_EQ(drawer.images.size(), 1u);
    EXPECT_EQ(drawer.images.begin()->second.width, 98u);
    EXPECT_EQ(drawer.images.begin()->second.height, 160u);
    // Drops the recorded load, so the count below covers drawing alone.
    drawer.clear();
    // This must have no effect: the coffin is still drawn at (169, 482), and its box matches the
    // picture's 98 by 160.
    coffin.setPosition(0, 0);
    coffin.move(nullptr);
    coffin.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0].op, "drawImage");
    EXPECT_EQ(drawer.calls[0].handle, 1u);
    EXPECT_EQ(drawer.calls[0].args, (std::vector<float>{169, 482, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(coffin.getName(), "Coffin");
    EXPECT_TRUE(coffin.isStatic());
    EXPECT_EQ(coffin.getX(), 169.0f);
    EXPECT_EQ(coffin.getY(), 482.0f);
    EXPECT_EQ(coffin.getWidth(), 98.0f);
    EXPECT_EQ(coffin.getHeight(), 160.0f);
    EXPECT_EQ(coffin.message("Interact"), "");
    EXPECT_EQ(coffin.message("Coffin"), "");
}
