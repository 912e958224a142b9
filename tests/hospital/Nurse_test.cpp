#include "hospital/Nurse.h"

#include "hospital/PresentPlayer.h"
#include "platform/Random.h"
#include "world/Objectives.h"

#include "RandomDraws.h"
#include "RecordingDrawer.h"
#include "StubLocation.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The first counter from which a nurse would be built with the wanted start values (the
// constructor draws walking, phase length and direction); the counter is left there.
int32_t seedFor(const std::function<bool(bool wandering, int timer, int direction)>& wanted) {
    for (int32_t seed = 0; seed < 1000000; ++seed) {
        std::vector<float> u = drawsAfter(seed, 3);
        if (wanted(u[0] > 0.5f, int(u[1] * 90.0f), int(u[2] * 7.999f)))
            return seed;
    }
    ADD_FAILURE() << "no such seed";
    return 0;
}

bool achieved(const std::string& name) {
    std::vector<std::string> names = Objectives::getInstance().getAchievedObjectives();
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

class NurseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Objectives::getInstance() = Objectives();
        Random::getGlobal().setCounter(7);
    }
    void TearDown() override { Objectives::getInstance() = Objectives(); }

    void frames(Nurse& nurse, int n) {
        for (int i = 0; i < n; ++i)
            nurse.move(&location);
    }

    PresentPlayer player;
    StubLocation location;
};

TEST_F(NurseTest, ConstructionDrawsWalkingThenPhaseThenDirection) {
    for (int32_t seed : {0, 1, 99, 4242}) {
        std::vector<float> u = drawsAfter(seed, 3);
        Nurse nurse(387, 721, &player);
        EXPECT_EQ(nurse.isWandering(), u[0] > 0.5f) << seed;
        EXPECT_EQ(nurse.getWanderTimer(), int(u[1] * 90.0f)) << seed;
        EXPECT_EQ(nurse.getDirection(), int(u[2] * 7.999f)) << seed;
        EXPECT_EQ(Random::getGlobal().getCounter(), seed + 3);
        EXPECT_FALSE(nurse.isWalking());
        EXPECT_EQ(nurse.getX(), 387.0f);
        EXPECT_EQ(nurse.getWidth(), 64.0f);
        EXPECT_EQ(nurse.getHeight(), 69.0f);
        EXPECT_EQ(nurse.getName(), "Nurse");
    }
}

TEST_F(NurseTest, PatrolTimerOfZeroFlipsInTheFirstFrame) {
    for (bool startsWalking : {true, false}) {
        int32_t seed = seedFor([&](bool wandering, int timer, int) {
            return timer == 0 && wandering == startsWalking;
        });
        Nurse nurse(500, 400, &player);
        std::vector<float> u = drawsAfter(seed + 3, 2);
        nurse.move(&location);
        EXPECT_EQ(nurse.isWandering(), !startsWalking);
        EXPECT_EQ(nurse.getWanderTimer(), 60 + int(u[0] * 60.0f));
        if (startsWalking) {
            // Standing now: one draw, for the phase only.
            EXPECT_EQ(Random::getGlobal().getCounter(), seed + 4);
            EXPECT_FALSE(nurse.isWalking());
        } else {
            EXPECT_EQ(Random::getGlobal().getCounter(), seed + 5);
            EXPECT_EQ(nurse.getDirection(), int(u[1] * 7.999f));
            EXPECT_TRUE(nurse.isWalking());
        }
    }
}

TEST_F(NurseTest, WandersAtFourAndStandsBetweenPhases) {
    seedFor([](bool wandering, int timer, int direction) {
        return wandering && timer > 5 && direction == Direction::South;
    });
    Nurse nurse(500, 300, &player);
    nurse.move(&location);
    EXPECT_EQ(nurse.getY(), 304.0f);
    int timer = nurse.getWanderTimer();
    frames(nurse, timer); // to the end of the phase
    EXPECT_FALSE(nurse.isWandering());
    EXPECT_FALSE(nurse.isWalking());
    float y = nurse.getY();
    frames(nurse, nurse.getWanderTimer() - 1);
    EXPECT_EQ(nurse.getY(), y);
}

TEST_F(NurseTest, WanderingNursePushedBackTurnsAtOnceAndAgain) {
    seedFor([](bool wandering, int timer, int direction) {
        return wandering && timer > 5 && direction == Direction::East;
    });
    Nurse nurse(500, 300, &player);
    nurse.move(&location);
    ASSERT_EQ(nurse.getX(), 504.0f);
    nurse.setPosition(500, 300); // a wall in the way

    std::vector<float> u = drawsAfter(Random::getGlobal().getCounter(), 1);
    Direction::Value first = u[0] > 0.5f ? Direction::NorthEast : Direction::SouthEast;
    nurse.move(&location);
    EXPECT_EQ(nurse.getDirection(), first);
    EXPECT_TRUE(nurse.isWalking());
    EXPECT_FLOAT_EQ(nurse.getX(), 500.0f + 4.0f * 0.7071f);

    nurse.setPosition(500, nurse.getY()); // blocked sideways again
    nurse.move(&location);
    EXPECT_EQ(nurse.getDirection(),
              first == Direction::NorthEast ? Direction::North : Direction::South);
    EXPECT_TRUE(nurse.isWalking());
}

TEST_F(NurseTest, PoisonedCoffeeKillsTwentyNineFramesAfterArrival) {
    location.replies["*GetCoffee"] = "Poison";
    Nurse nurse(1030, 441, &player);
    nurse.message("TeaBreak");
    EXPECT_EQ(nurse.getDirection(), Direction::East);
    nurse.move(&location); // 1036: arrived
    EXPECT_EQ(location.announced, std::vector<std::string>{"*GetCoffee"});
    EXPECT_TRUE(nurse.isPoisoned());
    EXPECT_FALSE(nurse.isOnTeaBreak());
    frames(nurse, 28);
    EXPECT_FALSE(nurse.isDead());
    EXPECT_FALSE(achieved("KillNurse1"));
    nurse.move(&location);
    EXPECT_TRUE(nurse.isDead());
    EXPECT_TRUE(achieved("KillNurse1"));
    EXPECT_FALSE(achieved("KillNurse2"));
    frames(nurse, 100);
    EXPECT_FALSE(achieved("KillNurse2")); // the countdown has run out
    EXPECT_EQ(location.count("*GetCoffee"), 1);
}

TEST_F(NurseTest, EveryKillReportsANurse) {
    location.replies["*GetCoffee"] = "Poison";
    Nurse nurse(1030, 441, &player);
    nurse.message("TeaBreak");
    nurse.move(&location);
    frames(nurse, 10);
    EXPECT_EQ(nurse.message("Kill"), "");
    EXPECT_TRUE(achieved("KillNurse1"));
    EXPECT_FALSE(achieved("KillNurse2"));
    EXPECT_EQ(nurse.getX(), -1024.0f);
    EXPECT_EQ(nurse.getY(), -1024.0f);
    EXPECT_EQ(nurse.getWidth(), 0.0f);
    frames(nurse, 19);
    EXPECT_TRUE(achieved("KillNurse2")); // the poison still sends its "Kill"
}

TEST_F(NurseTest, CleanCoffeeSendsTheNurseBackOnPatrol) {
    Nurse nurse(1030, 441, &player);
    nurse.message("TeaBreak");
    nurse.move(&location);
    EXPECT_EQ(location.announced, std::vector<std::string>{"*GetCoffee"});
    EXPECT_FALSE(nurse.isPoisoned());
    frames(nurse, 60);
    EXPECT_FALSE(nurse.isDead());
    EXPECT_EQ(Objectives::getInstance().getObjectivesScore(), 0);
}

TEST_F(NurseTest, TeaBreakWaitsForTheChaseToEnd) {
    player.setPosition(300, 441);
    Nurse nurse(700, 441, &player);
    nurse.message("Alert");
    nurse.message("TeaBreak");
    int frame = 0;
    while (nurse.isAlerted() && ++frame < 200) {
        float x = nurse.getX();
        nurse.move(&location);
        EXPECT_EQ(nurse.getX(), x - 6.0f) << frame;
    }
    EXPECT_FALSE(nurse.isAlerted());
    EXPECT_NEAR(player.getDrugged(), 0.35f, 1e-6); // one "Drug"
    EXPECT_TRUE(location.announced.empty());
    EXPECT_TRUE(nurse.isOnTeaBreak());

    float x = nurse.getX();
    nurse.move(&location);
    EXPECT_GT(nurse.getX(), x); // now off to the machine
    while (location.announced.empty() && ++frame < 400)
        nurse.move(&location);
    EXPECT_EQ(location.announced, std::vector<std::string>{"*GetCoffee"});
}

TEST_F(NurseTest, DeadNurseCountsOnAndLiesWhereItFell) {
    Nurse nurse(640, 500, &player);
    RecordingDrawer drawer;
    nurse.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    ASSERT_EQ(loads.size(), 10u);
    EXPECT_EQ(loads[0].args, (std::vector<float>{64, 64}));
    EXPECT_EQ(loads[1].args, (std::vector<float>{106, 128}));
    const float widths[8] = {282, 223, 172, 207, 287, 207, 172, 223};
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(loads[2 + d].args, (std::vector<float>{widths[d], 128})) << d;

    nurse.message("Alert");
    drawer.clear();
    nurse.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 2u);
    EXPECT_EQ(drawer.calls[0].handle, loads[2 + nurse.getDirection()].handle);
    EXPECT_EQ(drawer.calls[0].args[1], 441.0f);
    EXPECT_EQ(drawer.calls[1].handle, loads[0].handle);
    EXPECT_EQ(drawer.calls[1].args[1], 377.0f);

    nurse.message("UnAlert");
    nurse.message("Kill");
    int timer = nurse.getWanderTimer();
    nurse.move(&location);
    if (timer > 1) {
        EXPECT_EQ(nurse.getWanderTimer(), timer - 1);
    }
    frames(nurse, 200);
    drawer.clear();
    nurse.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0].handle, loads[1].handle);
    EXPECT_EQ(drawer.calls[0].args[0], 640.0f);
    EXPECT_EQ(drawer.calls[0].args[1], 500.0f);
}
