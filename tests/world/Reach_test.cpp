/*
 * Checks how the player reaches for things: getPickupBox turns the player's feet box and facing
 * into an area in front, and findTarget returns the first object in that area. The objects come
 * sorted by depth, and the facing decides from which end the list is searched, which is how the
 * first hit is also the nearest. The caller must keep that order, because findTarget is not asked
 * to measure distances.
 */
#include "world/Reach.h"

#include "FakeObject.h"

#include <gtest/gtest.h>

using D = Direction;

// The feet box ends at 364 across and 469 down. Straight ahead the area is 64 deep and 8 wider
// than the feet on each side, so north gives x 300 - 8 = 292 and width 64 + 16 = 80. Diagonally it
// is a square of 96 that meets the feet at a corner, so northeast has its top at 400 - 96 = 304.
TEST(Reach, PickupBoxByFacing) {
    const Box player(300, 400, 64, 69);
    struct Case {
        D::Value facing;
        Box expected;
    } cases[] = {
        {D::North, Box(292, 336, 80, 64)}, {D::NorthEast, Box(364, 304, 96, 96)},
        {D::East, Box(364, 392, 64, 85)},  {D::SouthEast, Box(364, 469, 96, 96)},
        {D::South, Box(292, 469, 80, 64)}, {D::SouthWest, Box(204, 469, 96, 96)},
        {D::West, Box(236, 392, 64, 85)},  {D::NorthWest, Box(204, 304, 96, 96)},
    };
    for (const Case& c : cases) {
        Box box = Reach::getPickupBox(player, c.facing);
        EXPECT_FLOAT_EQ(box.x, c.expected.x) << c.facing;
        EXPECT_FLOAT_EQ(box.y, c.expected.y) << c.facing;
        EXPECT_FLOAT_EQ(box.width, c.expected.width) << c.facing;
        EXPECT_FLOAT_EQ(box.height, c.expected.height) << c.facing;
        // It touches the feet without overlapping them.
        EXPECT_FALSE(box.overlaps(player)) << c.facing;
    }
}

TEST(Reach, TargetIsTheNearestInFrontInTheDepthSortedList) {
    FakeObject player("PresentPlayer", 300, 400, 64, 69);
    // Depth order (ascending y): far above, near above, near below, far below.
    FakeObject farAbove("FarAbove", 310, 340, 20, 20), nearAbove("NearAbove", 330, 370, 20, 20),
        nearBelow("NearBelow", 310, 470, 20, 20), farBelow("FarBelow", 330, 500, 20, 20);
    // Facing north, the area covers y 336 to 400 and holds both upper objects. The search runs
    // from the end of the list and so meets the one at 370 before the one at 340. Facing south it
    // runs from the front and meets 470 before 500. East and west have nothing in their areas.
    std::vector<GameObject*> objects = {&farAbove, &nearAbove, &player, &nearBelow, &farBelow};
    struct Case {
        D::Value facing;
        GameObject* expected;
    } cases[] = {
        {D::North, &nearAbove}, {D::South, &nearBelow}, {D::East, nullptr}, {D::West, nullptr}};
    for (const Case& c : cases) {
        Box reach = Reach::getPickupBox(Box::of(player), c.facing);
        EXPECT_EQ(Reach::findTarget(objects, reach, c.facing, &player), c.expected) << c.facing;
    }
    // Facing east, of two in the band the one higher on the screen wins.
    FakeObject upper("Upper", 370, 395, 10, 10), lower("Lower", 370, 450, 10, 10);
    std::vector<GameObject*> side = {&player, &upper, &lower};
    Box band = Reach::getPickupBox(Box::of(player), D::East);
    EXPECT_EQ(Reach::findTarget(side, band, D::East, &player), &upper);
}

TEST(Reach, SearchOrderByFacing) {
    // Indexed by the direction's value: entries 0, 1 and 7 search from the end of the list.
    const bool backwards[D::Count] = {true, true, false, false, false, false, false, true};
    for (int d = 0; d < D::Count; ++d)
        EXPECT_EQ(Reach::searchesBackwards(static_cast<D::Value>(d)), backwards[d]) << d;
}

// The wall overlaps the area and comes before the other objects in the list, so it would be the
// first hit if it were not passed over.
TEST(Reach, WallsThePlayerAndHiddenObjectsAreNeverTargets) {
    FakeObject player("PresentPlayer", 300, 400, 64, 69);
    FakeObject wall("Wall", 0, 470, 1280, 5), hidden("Hidden", 310, 475, 10, 10),
        behind("Behind", 320, 480, 10, 10);
    std::vector<GameObject*> objects = {&player, &wall, &hidden, &behind};
    Box reach = Reach::getPickupBox(Box::of(player), D::South);
    // Without a filter the object counts like any other; only the filter given in the next call
    // hides it.
    EXPECT_EQ(Reach::findTarget(objects, reach, D::South, &player), &hidden);
    // Returning true means that the object is to be skipped, and the search then goes on to the
    // next one.
    auto hide = [&](const GameObject* o) { return o == &hidden; };
    EXPECT_EQ(Reach::findTarget(objects, reach, D::South, &player, hide), &behind);
    // The player's own box overlapping the reach does not make it a target.
    Box onPlayer(300, 400, 64, 69);
    // The wall begins at 470, below this area, so the player is the only object that could be hit
    // and has to be excluded by its pointer.
    std::vector<GameObject*> alone = {&player, &wall};
    EXPECT_EQ(Reach::findTarget(alone, onPlayer, D::South, &player), nullptr);
}
