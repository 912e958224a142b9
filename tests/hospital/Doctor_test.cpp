#include "hospital/Doctor.h"

#include "hospital/PresentPlayer.h"
#include "platform/Random.h"
#include "world/Objectives.h"

#include "RecordingDrawer.h"
#include "StubLocation.h"

#include <gtest/gtest.h>

namespace {

float nextDraw() {
    Random& random = Random::getGlobal();
    int32_t counter = random.getCounter();
    float u = random.nextUnit();
    random.setCounter(counter);
    return u;
}

constexpr float Diagonal6 = 6.0f * 0.7071f;

} // namespace

class DoctorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Objectives::getInstance() = Objectives();
        Random::getGlobal().setCounter(100);
    }
    void TearDown() override { Objectives::getInstance() = Objectives(); }

    void frames(Doctor& doctor, int n) {
        for (int i = 0; i < n; ++i)
            doctor.move(&location);
    }

    PresentPlayer player;
    StubLocation location;
};

TEST_F(DoctorTest, DeadDoctorAnswersTVOnWithDeadAndStaysPut) {
    Doctor doctor(1216, 290, &player);
    EXPECT_EQ(doctor.message("Kill"), "");
    EXPECT_EQ(Objectives::getInstance().getAchievedObjectives(),
              std::vector<std::string>{"KillDoctor"});
    EXPECT_EQ(doctor.getX(), -1024.0f);
    EXPECT_EQ(doctor.getY(), -1024.0f);
    EXPECT_EQ(doctor.getWidth(), 0.0f);
    EXPECT_EQ(doctor.getHeight(), 0.0f);

    EXPECT_EQ(doctor.message("TVOn"), "Dead");
    EXPECT_FALSE(doctor.isGoingToTV());
    doctor.message("Alert");
    frames(doctor, 100);
    EXPECT_TRUE(location.announced.empty());
    RecordingDrawer drawer;
    doctor.loadTextures(&drawer);
    drawer.clear();
    doctor.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0].args[0], 1080.0f); // never left the office
}

TEST_F(DoctorTest, TelevisionErrandWaitsThirtyFramesThenGoesAndComesBack) {
    Doctor doctor(1216, 290, &player);
    EXPECT_EQ(doctor.getDirection(), Direction::West);
    EXPECT_EQ(doctor.message("TVOn"), "");
    frames(doctor, 30);
    EXPECT_EQ(doctor.getX(), 1216.0f);
    EXPECT_EQ(doctor.getY(), 290.0f);
    doctor.move(&location);
    EXPECT_EQ(doctor.getDirection(), Direction::NorthWest);
    EXPECT_FLOAT_EQ(doctor.getX(), 1216.0f - Diagonal6);
    EXPECT_FLOAT_EQ(doctor.getY(), 290.0f - Diagonal6);

    int frame = 0;
    while (location.announced.empty() && ++frame < 1000)
        doctor.move(&location);
    ASSERT_EQ(location.announced, std::vector<std::string>{"*TVOff"});
    EXPECT_LT(doctor.getX(), 350.0f);
    EXPECT_LT(doctor.getY(), 350.0f);
    EXPECT_FALSE(doctor.isGoingToTV());
    EXPECT_TRUE(doctor.isReturning());

    while (location.announced.size() == 1 && ++frame < 2000)
        doctor.move(&location);
    ASSERT_EQ(location.announced, (std::vector<std::string>{"*TVOff", "*DoctorDoorClose"}));
    EXPECT_GE(doctor.getX(), 1216.0f);
    EXPECT_EQ(doctor.getDirection(), Direction::West);
    EXPECT_FALSE(doctor.isReturning());

    // Back in the office it waits.
    float x = doctor.getX(), y = doctor.getY();
    frames(doctor, 50);
    EXPECT_EQ(doctor.getX(), x);
    EXPECT_EQ(doctor.getY(), y);
    EXPECT_EQ(location.announced.size(), 2u);
}

TEST_F(DoctorTest, ReturnArrivesAtTheOfficeOnce) {
    player.setPosition(1206, 296);
    Doctor doctor(1200, 296, &player);
    doctor.message("Alert");
    doctor.move(&location); // caught at once
    ASSERT_TRUE(doctor.isReturning());
    ASSERT_LT(doctor.getX(), 1216.0f);
    frames(doctor, 5);
    EXPECT_EQ(location.announced, std::vector<std::string>{"*DoctorDoorClose"});
    EXPECT_EQ(doctor.getDirection(), Direction::West);
    EXPECT_EQ(doctor.getX(), 1218.0f); // 1206 + 4 steps of 3
}

TEST_F(DoctorTest, CatchingThePlayerDrugsTwiceAndHeadsBack) {
    player.setPosition(500, 400);
    Doctor doctor(440, 400, &player);
    doctor.message("Alert");
    EXPECT_TRUE(doctor.isAlerted());
    doctor.move(&location);
    EXPECT_EQ(doctor.getX(), 446.0f);
    EXPECT_NEAR(player.getDrugged(), 0.45f, 1e-6);
    EXPECT_FALSE(doctor.isAlerted());
    EXPECT_TRUE(doctor.isReturning());
    doctor.move(&location);
    EXPECT_EQ(doctor.getDirection(), Direction::NorthEast); // towards (1216, 300)
    EXPECT_NEAR(player.getDrugged(), 0.45f, 1e-6);
}

TEST_F(DoctorTest, AlertDuringTheTelevisionErrandChasesAfterIt) {
    player.setPosition(900, 700);
    Doctor doctor(355, 215, &player);
    doctor.message("TVOn");
    doctor.message("Alert");
    frames(doctor, 30);
    EXPECT_EQ(doctor.getX(), 355.0f);
    doctor.move(&location);
    EXPECT_EQ(doctor.getX(), 349.0f);
    EXPECT_EQ(location.announced, std::vector<std::string>{"*TVOff"});
    doctor.move(&location);
    EXPECT_EQ(doctor.getDirection(), Direction::SouthEast); // after the player, not home
    EXPECT_TRUE(doctor.isAlerted());

    // "UnAlert" after a chase that was on its way back: it goes on home.
    doctor.message("UnAlert");
    float x = doctor.getX();
    doctor.move(&location);
    EXPECT_GT(doctor.getX(), x);

    // A chase without a way back ends where it stands.
    Doctor idle(600, 300, &player);
    idle.message("Alert");
    idle.move(&location);
    idle.message("UnAlert");
    x = idle.getX();
    float y = idle.getY();
    frames(idle, 10);
    EXPECT_EQ(idle.getX(), x);
    EXPECT_EQ(idle.getY(), y);
}

TEST_F(DoctorTest, BlockedEastHeadingSidestepsForThirtyFrames) {
    bool seenNorth = false, seenSouth = false;
    for (int32_t seed = 0; seed < 50 && !(seenNorth && seenSouth); ++seed) {
        PresentPlayer target;
        target.setPosition(806, 296);
        Doctor doctor(800, 296, &target);
        doctor.message("Alert");
        doctor.move(&location); // catches, then heads back
        doctor.move(&location);
        ASSERT_EQ(doctor.getDirection(), Direction::East);
        ASSERT_EQ(doctor.getX(), 809.0f);
        doctor.setPosition(806, 296); // pushed back by something in the way

        Random::getGlobal().setCounter(seed);
        Direction::Value expected = nextDraw() > 0.5f ? Direction::NorthEast : Direction::SouthEast;
        (expected == Direction::NorthEast ? seenNorth : seenSouth) = true;
        doctor.move(&location);
        EXPECT_EQ(doctor.getDirection(), expected);
        EXPECT_FLOAT_EQ(doctor.getX(), 806.0f + 3.0f * 0.7071f);
        for (int frame = 1; frame < 30; ++frame) {
            doctor.move(&location);
            EXPECT_EQ(doctor.getDirection(), expected) << frame;
        }
        doctor.move(&location);
        EXPECT_NE(doctor.getDirection(), expected); // aims at the office again
        EXPECT_EQ(Random::getGlobal().getCounter(), seed + 1);
    }
    EXPECT_TRUE(seenNorth && seenSouth);
}

TEST_F(DoctorTest, DrawsItsWalkTheAlarmMarkOrItsBlood) {
    Doctor doctor(700, 300, &player);
    RecordingDrawer drawer;
    doctor.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    ASSERT_EQ(loads.size(), 10u);
    EXPECT_EQ(loads[0].args, (std::vector<float>{64, 64}));
    EXPECT_EQ(loads[1].args, (std::vector<float>{114, 128}));
    const float widths[8] = {256, 192, 174, 192, 266, 192, 174, 192};
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(loads[2 + d].args, (std::vector<float>{widths[d], 128})) << d;

    drawer.clear();
    doctor.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0].op, "drawSubImage");
    EXPECT_EQ(drawer.calls[0].handle, loads[2 + Direction::West].handle);
    EXPECT_EQ(drawer.calls[0].args[0], 700.0f);
    EXPECT_EQ(drawer.calls[0].args[1], 241.0f);

    doctor.message("Alert");
    drawer.clear();
    doctor.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 2u);
    EXPECT_EQ(drawer.calls[1].op, "drawImage");
    EXPECT_EQ(drawer.calls[1].handle, loads[0].handle);
    EXPECT_EQ(drawer.calls[1].args[0], 700.0f);
    EXPECT_EQ(drawer.calls[1].args[1], 177.0f);

    struct Case {
        float x, y, bloodX, bloodY;
    };
    const Case cases[] = {
        {1216, 290, 1080, 280},
        {1151, 350, 1080, 280},
        {1150, 350, 1150, 350},
        {500, 400, 500, 400},
    };
    for (const Case& c : cases) {
        Doctor dead(c.x, c.y, &player);
        dead.loadTextures(&drawer);
        dead.message("Alert");
        dead.message("Kill");
        drawer.clear();
        dead.draw(&drawer);
        ASSERT_EQ(drawer.calls.size(), 1u) << c.x;
        EXPECT_EQ(drawer.calls[0].op, "drawImage");
        EXPECT_EQ(drawer.images.at(drawer.calls[0].handle).width, 114u) << c.x;
        EXPECT_EQ(drawer.calls[0].args[0], c.bloodX) << c.x;
        EXPECT_EQ(drawer.calls[0].args[1], c.bloodY) << c.x;
    }
}
