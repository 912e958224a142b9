/*
 * Drives a FuturePlayer through key flags, move and draw, and checks its position, facing, running
 * walks and recorded draw calls. A test sets the held keys, calls move once per step, then reads
 * the player's state. The drawing tests also pass a RecordingDrawer, whose call list is cleared
 * before each draw that is inspected. Each test builds its own player, so no state carries over
 * between them.
 */
#include "future/FuturePlayer.h"

#include "RecordingDrawer.h"

#include <gtest/gtest.h>

namespace {

// Cases fill this by position, so the clockwise order up, right, down, left must match every brace
// list below.
struct Keys {
    bool up, right, down, left;
};

// Sets all four flags, so a false entry also releases a key held earlier.
void hold(FuturePlayer& player, Keys keys) {
    player.moveUp(keys.up);
    player.moveRight(keys.right);
    player.moveDown(keys.down);
    player.moveLeft(keys.left);
}

// The directions whose walk is running.
std::vector<int> walking(const FuturePlayer& player) {
    std::vector<int> result;
    // Counts upwards through the direction values, so the result is sorted and can be compared
    // directly with an expected vector.
    for (int d = 0; d < Direction::Count; ++d)
        if (player.getWalk(Direction::Value(d)).isWalking())
            result.push_back(d);
    return result;
}

} // namespace

TEST(FuturePlayer, StartsAtTheBottomOfTheSquareFacingNorth) {
    FuturePlayer player;
    EXPECT_EQ(player.getX(), 608.0f);
    EXPECT_EQ(player.getY(), 700.0f);
    EXPECT_EQ(player.getWidth(), 64.0f);
    EXPECT_EQ(player.getHeight(), 69.0f);
    EXPECT_EQ(player.getDirection(), Direction::North);
    EXPECT_FALSE(player.isStatic());
    EXPECT_EQ(player.getName(), "FuturePlayer");
    EXPECT_EQ(player.message("Interact"), "");
    EXPECT_EQ(player.message("Drug"), "");
    EXPECT_TRUE(walking(player).empty());
}

TEST(FuturePlayer, HeldKeysGiveStepAndFacing) {
    struct Case {
        const char* what;
        Keys keys;
        float dx, dy;
        Direction::Value facing;
    };
    // Each axis moves 3 on its own, so a diagonal covers 3 on both. Of opposed keys, left and up
    // win: all four held reduces to up and left, giving -3, -3 and NorthWest.
    const Case cases[] = {
        {"up", {true, false, false, false}, 0, -3, Direction::North},
        {"up and right", {true, true, false, false}, 3, -3, Direction::NorthEast},
        {"right", {false, true, false, false}, 3, 0, Direction::East},
        {"down and right", {false, true, true, false}, 3, 3, Direction::SouthEast},
        {"down", {false, false, true, false}, 0, 3, Direction::South},
        {"down and left", {false, false, true, true}, -3, 3, Direction::SouthWest},
        {"left", {false, false, false, true}, -3, 0, Direction::West},
        {"up and left", {true, false, false, true}, -3, -3, Direction::NorthWest},
        {"left beats right", {false, true, false, true}, -3, 0, Direction::West},
        {"up beats down", {true, false, true, false}, 0, -3, Direction::North},
        {"all four", {true, true, true, true}, -3, -3, Direction::NorthWest},
    };
    for (const Case& c : cases) {
        // A fresh player per case keeps the facing and walk of the previous case out of this one.
        FuturePlayer player;
        player.setPosition(400, 300);
        hold(player, c.keys);
        player.move(nullptr);
        EXPECT_EQ(player.getX(), 400 + c.dx) << c.what;
        EXPECT_EQ(player.getY(), 300 + c.dy) << c.what;
        EXPECT_EQ(player.getDirection(), c.facing) << c.what;
        // The braces make a one-element list, so this also fails if a second walk is left running.
        EXPECT_EQ(walking(player), std::vector<int>{c.facing}) << c.what;
    }
}

TEST(FuturePlayer, ReleasingOneKeyOfADiagonalWalksOnStraight) {
    FuturePlayer player;
    hold(player, {true, false, false, true});
    player.move(nullptr);
    player.move(nullptr);
    // Two diagonal steps from the start at 608, 700: 608 - 6 = 602 and 700 - 6 = 694.
    EXPECT_EQ(player.getX(), 602.0f);
    EXPECT_EQ(player.getY(), 694.0f);
    EXPECT_EQ(player.getDirection(), Direction::NorthWest);

    player.moveLeft(false);
    player.move(nullptr);
    EXPECT_EQ(player.getX(), 602.0f);
    // Only up is still held, so y drops by one more step to 691 while x stays.
    EXPECT_EQ(player.getY(), 691.0f);
    EXPECT_EQ(player.getDirection(), Direction::North);
    EXPECT_EQ(walking(player), std::vector<int>{Direction::North});

    // With nothing held the facing stays and the figure stands.
    player.moveUp(false);
    player.move(nullptr);
    EXPECT_EQ(player.getY(), 691.0f);
    EXPECT_EQ(player.getDirection(), Direction::North);
    EXPECT_TRUE(walking(player).empty());
    EXPECT_EQ(player.getWalk(Direction::North).getFrame(), 0);
}

TEST(FuturePlayer, AHeldWalkKeepsItsStepWhileTheKeysStayDown) {
    RecordingDrawer drawer;
    FuturePlayer player;
    hold(player, {false, true, false, false});
    // The walk is started once, not every frame: the frame moves on every tenth drawn frame.
    std::vector<float> fromX;
    for (int frame = 0; frame < 20; ++frame) {
        player.move(nullptr);
        drawer.clear();
        player.draw(&drawer);
        // Must stop the test on failure, because the next line indexes the first call.
        ASSERT_EQ(drawer.calls.size(), 1u);
        fromX.push_back(drawer.calls[0].args[2]);
    }
    // Indices count from zero: the ninth draw still shows the first frame, the tenth moves to 0.33
    // and the twentieth is back at 0. A walk restarted on every move would never reach 0.33.
    EXPECT_EQ(fromX[8], 0.0f);
    EXPECT_EQ(fromX[9], 0.33f);
    EXPECT_EQ(fromX[19], 0.0f);
}

TEST(FuturePlayer, DrawsTheStripOfItsFacingAboveItsFeet) {
    RecordingDrawer drawer;
    FuturePlayer player;
    player.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    // The loop below indexes loads by direction, so a wrong count has to end the test here.
    ASSERT_EQ(loads.size(), 8u);
    // One strip per direction, north first and clockwise.
    for (int d = 0; d < Direction::Count; ++d)
        EXPECT_EQ(player.getWalk(Direction::Value(d)).getImage(), loads[d].handle) << d;

    player.setPosition(100, 200);
    hold(player, {false, false, true, true});
    player.move(nullptr);
    // Drops the recorded image loads, leaving the draw as the only call.
    drawer.clear();
    player.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 1u);
    const RecordingDrawer::Call& call = drawer.calls[0];
    EXPECT_EQ(call.op, "drawSubImage");
    EXPECT_EQ(call.handle, player.getWalk(Direction::SouthWest).getImage());
    // One step down and left takes 100, 200 to 97, 203. The image is placed at that x but 59
    // higher, at y 144.
    EXPECT_EQ(call.args[0], 97.0f);
    EXPECT_EQ(call.args[1], 203.0f - 59.0f);
}
