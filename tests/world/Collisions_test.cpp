#include "world/Collisions.h"

#include "FakeObject.h"
#include "world/DepthOrder.h"

#include <gtest/gtest.h>

namespace {

struct Scene {
    FakeLocation location;
    std::vector<FakeObject*> owned;
    std::vector<GameObject*> objects;

    ~Scene() {
        for (FakeObject* o : owned)
            delete o;
    }
    FakeObject* add(FakeObject* o) {
        owned.push_back(o);
        objects.push_back(o);
        return o;
    }
    void frame(const GameObject* frozen = nullptr) {
        Collisions::moveObjects(objects, &location, frozen);
    }
};

} // namespace

TEST(Collisions, SlidingAgainstAWallOnTheRight) {
    struct Case {
        float stepX, stepY;
        float endX, endY;
        const char* what;
    } cases[] = {
        {2, -2, 34, 98, "diagonally up: keeps moving up along the wall"},
        {2, 2, 34, 102, "diagonally down: keeps moving down along the wall"},
        {2, 0, 34, 100, "straight in: stops"},
        {0, -2, 34, 98, "along the wall: unhindered"},
        {-2, 0, 32, 100, "away from the wall: unhindered"},
    };
    for (const Case& c : cases) {
        Scene scene;
        // The player's right edge is at 98, the wall starts at 99.
        FakeObject* player =
            scene.add(new FakeObject("P", 34, 100, 64, 69, true, c.stepX, c.stepY));
        scene.add(new FakeObject("Wall", 99, 0, 64, 800));
        scene.frame();
        player->stepX = player->stepY = 0;
        scene.frame(); // a second frame standing still changes nothing
        EXPECT_FLOAT_EQ(player->x, c.endX) << c.what;
        EXPECT_FLOAT_EQ(player->y, c.endY) << c.what;
    }
}

TEST(Collisions, ThePlayerIsEasedRoundACornerItJustCatches) {
    // A 64 x 69 walker, its right edge on the block's left, steps 2 east into a 100 x 100 block at
    // (100, 100). Its top edge lies startY: a few units into the block's height it slides along the
    // edge instead of stopping.
    struct Case {
        float startY;
        bool rounding;
        bool postBelow; // something stands where the easing would go
        float endX, endY;
        const char* what;
    } cases[] = {
        {195, true, false, 36, 197, "catching the bottom corner by 5: eased down by the step"},
        {199, true, false, 36, 200, "by 1: eased by as much as it needs, no more"},
        {45, true, false, 36, 43, "catching the top corner by 14: eased up"},
        {100 - 69 + 25, true, false, 36, 100 - 69 + 25, "25 deep: stops dead, as before"},
        {195, false, false, 36, 195, "an object that does not round corners stops dead"},
        {195, true, true, 36, 195, "nowhere to go: stops dead"},
        {200, true, false, 38, 200, "clear of the block: walks on"},
    };
    for (const Case& c : cases) {
        Scene scene;
        FakeObject* walker = scene.add(new FakeObject("P", 36, c.startY, 64, 69, true, 2, 0));
        scene.add(new FakeObject("Block", 100, 100, 100, 100));
        if (c.postBelow)
            scene.add(new FakeObject("Post", 0, c.startY + 69, 200, 10));
        Collisions::moveObjects(scene.objects, &scene.location, nullptr,
                                c.rounding ? walker : nullptr);
        EXPECT_FLOAT_EQ(walker->x, c.endX) << c.what;
        EXPECT_FLOAT_EQ(walker->y, c.endY) << c.what;
    }
}

TEST(Collisions, AnEasedWalkerGetsPastTheCorner) {
    // Holding East into a corner it catches by 12 units: within a few steps it is past.
    Scene scene;
    FakeObject* walker = scene.add(new FakeObject("P", 30, 188, 64, 69, true, 2, 0));
    scene.add(new FakeObject("Block", 100, 100, 100, 100));
    for (int frame = 0; frame < 20; ++frame)
        Collisions::moveObjects(scene.objects, &scene.location, nullptr, walker);
    EXPECT_FLOAT_EQ(walker->y, 200);
    EXPECT_FLOAT_EQ(walker->x, 30 + 2 * (20 - 6)); // six of the steps went round
}

TEST(Collisions, VerticalStepIsKeptWhenEitherAloneWouldDo) {
    Scene scene;
    // Walking south-east into the corner of a block below-right: either axis alone is free.
    FakeObject* walker = scene.add(new FakeObject("P", 0, 0, 10, 10, true, 2, 2));
    scene.add(new FakeObject("Block", 11, 11, 10, 10));
    scene.frame();
    EXPECT_FLOAT_EQ(walker->x, 0);
    EXPECT_FLOAT_EQ(walker->y, 2);
}

TEST(Collisions, HeldByALaterObstacleItIsNotSlidIntoAnEarlierOne) {
    // A 64 x 69 walker steps 2 right and 2 up from (10, 100): a post on its right holds the step
    // across, and the block above-left (first in the list, clear of the diagonal step) would take
    // the step up that is left. Whichever order the list has, the walker ends clear of both.
    for (bool blockFirst : {true, false}) {
        Scene scene;
        FakeObject* walker = scene.add(new FakeObject("P", 10, 100, 64, 69, true, 2, -2));
        FakeObject block("Block", 0, 0, 11, 99.5f);
        FakeObject post("Post", 75, 0, 10, 400);
        if (blockFirst)
            scene.objects.insert(scene.objects.begin(), &block);
        scene.objects.push_back(&post);
        if (!blockFirst)
            scene.objects.push_back(&block);
        scene.frame();
        EXPECT_FLOAT_EQ(walker->x, 10) << blockFirst;
        EXPECT_FLOAT_EQ(walker->y, 100) << blockFirst;
        EXPECT_FALSE(Box::of(*walker).overlaps(Box::of(block))) << blockFirst;
    }
}

TEST(Collisions, AnObjectThatStartsInsideAnObstacleCanStepOutButNotDeeper) {
    // The block starts at (40, 40); the mover's 20 x 20 box shares a 10 x 10 corner with it from
    // (30, 30), or lies wholly inside it from (50, 50).
    struct Case {
        float startX, startY, stepX, stepY;
        float endX, endY;
        const char* what;
    } cases[] = {
        {30, 30, 3, 0, 30, 30, "deeper to the right: put back"},
        {30, 30, 0, 3, 30, 30, "deeper down: put back"},
        {30, 30, 3, 3, 30, 30, "deeper on both axes: put back"},
        {30, 30, -1, -1, 29, 29, "out on both axes: taken"},
        {30, 30, -3, 0, 27, 30, "out to the left: taken"},
        {30, 30, 3, -1, 30, 29, "mostly deeper: slides along the way out"},
        {30, 30, 0, 0, 30, 30, "standing still: stays"},
        {50, 50, 3, 3, 53, 53, "wholly inside: any way is open"},
        {50, 50, -3, 0, 47, 50, "wholly inside, towards the near edge: taken"},
    };
    for (const Case& c : cases) {
        Scene scene;
        FakeObject* stuck =
            scene.add(new FakeObject("P", c.startX, c.startY, 20, 20, true, c.stepX, c.stepY));
        scene.add(new FakeObject("Block", 40, 40, 100, 100));
        scene.frame();
        EXPECT_FLOAT_EQ(stuck->x, c.endX) << c.what;
        EXPECT_FLOAT_EQ(stuck->y, c.endY) << c.what;
    }
}

TEST(Collisions, SomethingPlacedOnTopOfAWalkerNeverHoldsItForGood) {
    // Soldiers staged over the player, a person put back on the player's spot, a door swung
    // open across the player: each key walks the player out within a few dozen frames, while
    // the wall beside it still blocks as before.
    struct Case {
        float obstacleX, obstacleY, obstacleWidth, obstacleHeight;
        const char* what;
    } cases[] = {
        {870, 314, 288, 276, "a block four times the walker's size, the walker in its middle"},
        {978, 414, 64, 69, "an equal box exactly on top"},
        {1000, 380, 8, 140, "a thin strip across the walker's middle"},
    };
    const float steps[][2] = {{0, -3}, {3, 0}, {0, 3}, {-3, 0}, {2.1f, -2.1f}, {-2.1f, 2.1f}};
    for (const Case& c : cases) {
        for (const auto& step : steps) {
            Scene scene;
            FakeObject* walker =
                scene.add(new FakeObject("P", 978, 414, 64, 69, true, step[0], step[1]));
            scene.add(new FakeObject("Obstacle", c.obstacleX, c.obstacleY, c.obstacleWidth,
                                     c.obstacleHeight));
            int frames = 0;
            Box obstacle(c.obstacleX, c.obstacleY, c.obstacleWidth, c.obstacleHeight);
            while (Box::of(*walker).overlaps(obstacle) && frames < 200) {
                scene.frame();
                ++frames;
            }
            EXPECT_LT(frames, 200) << c.what << ", step " << step[0] << ", " << step[1];
        }
    }
}

TEST(Collisions, OnlyTheObstacleItStartedInIsLenient) {
    // Inside a coffin and stepping out to the right straight into a wall: the coffin lets it
    // go, the wall, which it started clear of, stops it as before.
    Scene scene;
    FakeObject* walker = scene.add(new FakeObject("P", 50, 50, 20, 20, true, 3, 0));
    scene.add(new FakeObject("Coffin", 40, 40, 40, 40));
    scene.add(new FakeObject("Wall", 72, 0, 10, 200));
    scene.frame();
    EXPECT_FLOAT_EQ(walker->x, 50);
    scene.frame();
    EXPECT_FLOAT_EQ(walker->x, 50);
    walker->stepX = -3;
    scene.frame();
    EXPECT_FLOAT_EQ(walker->x, 47);
}

TEST(Collisions, LaterObstaclesSeeTheCorrectedPosition) {
    Scene scene;
    FakeObject* walker = scene.add(new FakeObject("P", 0, 20, 10, 10, true, 5, 5));
    // The floor undoes the vertical step: (5, 20). The post overlaps the uncorrected (5, 25)
    // but not (5, 20), so it must change nothing; judged at (5, 25) it would send the walker
    // back to x 0 and into the floor.
    scene.add(new FakeObject("Floor", -100, 31, 300, 10));
    scene.add(new FakeObject("Post", 10.5f, 31, 3, 10));
    scene.frame();
    EXPECT_FLOAT_EQ(walker->x, 5);
    EXPECT_FLOAT_EQ(walker->y, 20);
    EXPECT_EQ(walker->setPositionCount, 1);
}

TEST(Collisions, OnlyMovingObjectsMoveAndNothingIsPushed) {
    Scene scene;
    FakeObject* a = scene.add(new FakeObject("A", 0, 0, 10, 10, true, 3, 0));
    FakeObject* fixture = scene.add(new FakeObject("Fixture", 12, 0, 10, 10));
    FakeObject* b = scene.add(new FakeObject("B", 100, 100, 10, 10, true, -1, 0));
    FakeObject* frozen = scene.add(new FakeObject("Frozen", 200, 200, 10, 10, true, 1, 1));
    scene.frame(frozen);
    EXPECT_EQ(a->movedBy, &scene.location);
    EXPECT_FLOAT_EQ(a->x, 0);
    EXPECT_EQ(fixture->moveCount, 0);
    EXPECT_FLOAT_EQ(fixture->x, 12);
    EXPECT_FLOAT_EQ(b->x, 99);
    EXPECT_EQ(frozen->moveCount, 0);
    EXPECT_FLOAT_EQ(frozen->x, 200);
}

TEST(Collisions, TwoMoversBlockEachOtherInListOrder) {
    Scene scene;
    FakeObject* first = scene.add(new FakeObject("First", 0, 0, 10, 10, true, 2, 0));
    FakeObject* second = scene.add(new FakeObject("Second", 13, 0, 10, 10, true, -2, 0));
    scene.frame();
    // The first steps to 2 (free), the second then meets it and stays at 13.
    EXPECT_FLOAT_EQ(first->x, 2);
    EXPECT_FLOAT_EQ(second->x, 13);
}

TEST(DepthOrder, SortsByTheTopOfTheBox) {
    FakeObject low("Low", 0, 500, 10, 10), high("High", 0, 100, 10, 300),
        middle("Middle", 0, 300, 10, 10), sameA("SameA", 0, 300, 5, 5);
    std::vector<GameObject*> objects = {&low, &middle, &high, &sameA};
    DepthOrder::sort(objects);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], &high);
    EXPECT_EQ(objects[1], &middle);
    EXPECT_EQ(objects[2], &sameA);
    EXPECT_EQ(objects[3], &low);
    EXPECT_TRUE(DepthOrder::zSort(&high, &low));
    EXPECT_FALSE(DepthOrder::zSort(&low, &high));
    EXPECT_FALSE(DepthOrder::zSort(&middle, &sameA));
}
