#include "world/Aisles.h"

#include "FakeObject.h"
#include "world/Box.h"
#include "world/Collisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A walker of the watchers' size among static blocks, the screen edged with walls, stepping
// Speed units a step the way the aisles give (straight at the target where they give none),
// by the shared collision rule, eased round corners as the ward's staff are.
struct Floor {
    static constexpr float Speed = 4.0f;
    FakeLocation location;
    std::vector<std::unique_ptr<FakeObject>> owned;
    std::vector<GameObject*> objects;
    FakeObject* walker;

    explicit Floor(float x, float y) {
        walker = add("Walker", x, y, 64, 69, true);
        add("Wall", -64, 0, 64, 800);
        add("Wall", 1280, 0, 64, 800);
        add("Wall", 0, -64, 1280, 64);
        add("Wall", 0, 800, 1280, 64);
    }
    FakeObject* add(const char* name, float x, float y, float w, float h, bool moves = false) {
        owned.push_back(std::make_unique<FakeObject>(name, x, y, w, h, moves));
        objects.push_back(owned.back().get());
        return owned.back().get();
    }
    // Steps until the walker's corner lies in goal (or within 8 of the target when goal is
    // empty); the steps taken, or -1 when maxSteps were not enough.
    int walk(float targetX, float targetY, const Box& goal, int maxSteps) {
        for (int n = 0; n < maxSteps; ++n) {
            const bool inGoal = goal.width > 0
                                    ? goal.overlaps(Box(walker->x, walker->y, 0.5f, 0.5f))
                                    : std::hypot(walker->x - targetX, walker->y - targetY) < 8;
            if (inGoal)
                return n;
            Direction::Value way = Direction::North;
            if (!Aisles::heading(objects, *walker, goal, targetX, targetY, way))
                way = Direction::getDirFromPoints(walker->x, walker->y, targetX, targetY);
            walker->stepX = Direction::VectorX[way] * Speed;
            walker->stepY = Direction::VectorY[way] * Speed;
            Collisions::moveObjects(objects, &location, nullptr, walker);
        }
        return -1;
    }
};

} // namespace

TEST(Aisles, LeadOutOfAPocketThatWalkingStraightWouldStickIn) {
    // A cup open to the left, its closed end between the walker inside and the target.
    Floor floor(300, 300);
    floor.add("Top", 250, 250, 200, 10);
    floor.add("Bottom", 250, 380, 200, 10);
    floor.add("End", 440, 250, 10, 140);
    Direction::Value way = Direction::East;
    ASSERT_TRUE(Aisles::heading(floor.objects, *floor.walker, 600, 300, way));
    EXPECT_TRUE(way == Direction::West || way == Direction::NorthWest ||
                way == Direction::SouthWest)
        << way;
    // Out, round the cup and on to the target, well within what the detour takes at 4 a step.
    EXPECT_GE(floor.walk(600, 300, Box(0, 0, 0, 0), 300), 0)
        << "held at " << floor.walker->x << ", " << floor.walker->y;
}

TEST(Aisles, AFarOffGapJustWideEnoughIsFoundAndWalkedThrough) {
    // A wall across the floor between the walker and the target, with one gap of 66 units (the
    // walker is 64 wide) far off to the right.
    Floor floor(300, 600);
    floor.add("WallLeft", 0, 300, 800, 100);
    floor.add("WallRight", 866, 300, 414, 100);
    EXPECT_GE(floor.walk(300, 100, Box(0, 0, 0, 0), 600), 0)
        << "held at " << floor.walker->x << ", " << floor.walker->y;
}

TEST(Aisles, AGoalWhoseSpotIsTakenIsReachedBesideIt) {
    // Something stands on the target; the errand counts as done anywhere left of x 560.
    Floor floor(900, 300);
    floor.add("OnTheSpot", 480, 260, 120, 160);
    const Box goal(0, 0, 560, 800);
    EXPECT_GE(floor.walk(500, 300, goal, 300), 0)
        << "held at " << floor.walker->x << ", " << floor.walker->y;
    // Without the goal, the nearest open place by the taken spot is headed for: the walker
    // ends against it, not far off.
    Floor alone(900, 300);
    alone.add("OnTheSpot", 480, 260, 120, 160);
    alone.walk(500, 300, Box(0, 0, 0, 0), 300);
    EXPECT_LT(std::fabs(alone.walker->x - 600), 12) << alone.walker->x;
}

TEST(Aisles, NoWayOutOfAClosedRoomGivesNone) {
    Floor floor(300, 300);
    floor.add("Top", 250, 250, 200, 10);
    floor.add("Bottom", 250, 380, 200, 10);
    floor.add("Left", 250, 250, 10, 140);
    floor.add("Right", 440, 250, 10, 140);
    Direction::Value way = Direction::South;
    EXPECT_FALSE(Aisles::heading(floor.objects, *floor.walker, 600, 300, way));
    EXPECT_EQ(way, Direction::South);
}
