#include "hospital/TwoNurses.h"

#include "hospital/PresentPlayer.h"
#include "platform/Random.h"
#include "world/Objectives.h"
#include "world/Words.h"

#include "RecordingDrawer.h"
#include "StubLocation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

class TwoNursesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Objectives::getInstance() = Objectives();
        Random::getGlobal().setCounter(11);
    }
    void TearDown() override { Objectives::getInstance() = Objectives(); }

    void frames(TwoNurses& pair, int n) {
        for (int i = 0; i < n; ++i)
            pair.move(&location);
    }

    bool atTheTelevision(const TwoNurses& pair) {
        return pair.getX() == 290.0f && pair.getY() == 215.0f;
    }

    // Walks the pair to the television spot; false if it never gets there.
    bool walkToTheTelevision(TwoNurses& pair) {
        for (int frame = 0; frame < 500 && !atTheTelevision(pair); ++frame) {
            pair.move(&location);
            if (!atTheTelevision(pair) && std::fabs(pair.getX() - 290.0f) < 3 &&
                std::fabs(pair.getY() - 215.0f) < 3)
                return false; // close enough but not snapped
        }
        return atTheTelevision(pair);
    }

    PresentPlayer player;
    StubLocation location;
};

TEST_F(TwoNursesTest, TelevisionDrawsThemOutAndTheySnapOntoTheSpot) {
    TwoNurses pair(11, 400, &player);
    EXPECT_EQ(pair.getDirection(), Direction::East);
    EXPECT_EQ(pair.getWidth(), 64.0f);
    EXPECT_EQ(pair.getHeight(), 128.0f);
    EXPECT_EQ(pair.message("TVOn"), "*BigDoorsOpen");
    ASSERT_TRUE(walkToTheTelevision(pair));
    EXPECT_EQ(pair.getDirection(), Direction::West);
    frames(pair, 50);
    EXPECT_TRUE(atTheTelevision(pair));
    EXPECT_TRUE(location.announced.empty());

    // Watching, they take no notice of the player.
    EXPECT_EQ(pair.message("Alert"), "");
    EXPECT_FALSE(pair.isAlerted());
    frames(pair, 5);
    EXPECT_TRUE(atTheTelevision(pair));
}

TEST_F(TwoNursesTest, AlertIgnoredOnTheWayToTheTelevision) {
    TwoNurses pair(11, 400, &player);
    pair.message("TVOn");
    frames(pair, 3);
    pair.message("Alert");
    EXPECT_FALSE(pair.isAlerted());
    RecordingDrawer drawer;
    pair.draw(&drawer);
    EXPECT_EQ(drawer.callsOf("drawImage").size(), 0u); // no alarm mark
}

TEST_F(TwoNursesTest, EitherCoordinateOnTheSpotStopsTheWalk) {
    for (auto start : {std::make_pair(290.0f, 400.0f), std::make_pair(100.0f, 215.0f)}) {
        TwoNurses pair(start.first, start.second, &player);
        pair.message("TVOn");
        frames(pair, 10);
        EXPECT_EQ(pair.getX(), start.first);
        EXPECT_EQ(pair.getY(), start.second);
    }
}

TEST_F(TwoNursesTest, WayHomeEndsBehindTheDoorsFacingEast) {
    TwoNurses pair(100, 328, &player);
    EXPECT_EQ(pair.message("TVOff"), "");
    EXPECT_TRUE(pair.isReturning());
    pair.move(&location);
    EXPECT_EQ(pair.getDirection(), Direction::West);
    EXPECT_EQ(pair.getX(), 97.0f);
    frames(pair, 40);
    EXPECT_EQ(location.announced, std::vector<std::string>{"*BigDoorsClose"});
    EXPECT_EQ(pair.getX(), 1.0f);
    EXPECT_EQ(pair.getY(), 328.0f);
    EXPECT_EQ(pair.getDirection(), Direction::East);
    EXPECT_FALSE(pair.isReturning());
}

TEST_F(TwoNursesTest, TVOnOnTheWayHomeRocksThemAtTheSpot) {
    TwoNurses pair(11, 400, &player);
    pair.message("TVOn");
    ASSERT_TRUE(walkToTheTelevision(pair));
    pair.message("TVOff");
    frames(pair, 5);
    ASSERT_FALSE(atTheTelevision(pair));
    EXPECT_EQ(pair.message("TVOn"), "*BigDoorsOpen");
    EXPECT_TRUE(pair.isReturning());
    ASSERT_TRUE(walkToTheTelevision(pair));
    // A step towards home, then a snap back onto the spot, frame after frame.
    for (int frame = 0; frame < 10; ++frame) {
        pair.move(&location);
        EXPECT_EQ(atTheTelevision(pair), frame % 2 == 1) << frame;
    }
    EXPECT_TRUE(location.announced.empty());

    // Switched off, they go home for good.
    pair.message("TVOff");
    frames(pair, 300);
    EXPECT_EQ(location.announced, std::vector<std::string>{"*BigDoorsClose"});
    EXPECT_EQ(pair.getX(), 1.0f);
}

TEST_F(TwoNursesTest, ChaseDrugsOnceThenHome) {
    player.setPosition(200, 400);
    TwoNurses pair(11, 400, &player);
    pair.message("Alert");
    EXPECT_TRUE(pair.isAlerted());
    int frame = 0;
    while (pair.isAlerted() && ++frame < 100)
        pair.move(&location);
    EXPECT_NEAR(player.getDrugged(), 0.35f, 1e-6);
    EXPECT_TRUE(pair.isReturning());
    frames(pair, 100);
    EXPECT_EQ(location.announced, std::vector<std::string>{"*BigDoorsClose"});
    EXPECT_NEAR(player.getDrugged(), 0.35f, 1e-6);

    // "TVOn" calls off a chase.
    TwoNurses other(11, 400, &player);
    other.message("Alert");
    other.message("TVOn");
    EXPECT_FALSE(other.isAlerted());
    EXPECT_TRUE(other.isWatchingTV());
}

TEST_F(TwoNursesTest, DeadPairStillOpensTheDoorsButNeverMoves) {
    TwoNurses pair(11, 400, &player);
    RecordingDrawer drawer;
    pair.loadTextures(&drawer);
    EXPECT_EQ(pair.message("Kill"), "");
    EXPECT_EQ(Objectives::getInstance().getAchievedObjectives(),
              std::vector<std::string>{"KillTwoNurses"});
    EXPECT_EQ(pair.getX(), -1024.0f);
    EXPECT_EQ(pair.getY(), -1024.0f);
    EXPECT_EQ(pair.getWidth(), 0.0f);
    EXPECT_EQ(pair.getHeight(), 0.0f);
    EXPECT_EQ(pair.message("TVOn"), "*BigDoorsOpen");
    EXPECT_TRUE(pair.isWatchingTV());
    frames(pair, 50);
    drawer.clear();
    pair.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 2u);
    for (const RecordingDrawer::Call& call : drawer.calls) {
        EXPECT_EQ(call.op, "drawImage");
        EXPECT_EQ(drawer.images.at(call.handle).width, 106u);
        EXPECT_EQ(call.args[0], 11.0f);
    }
    EXPECT_EQ(drawer.calls[0].args[1], 368.0f);
    EXPECT_EQ(drawer.calls[1].args[1], 464.0f); // 96 apart
    EXPECT_TRUE(location.announced.empty());
}

TEST_F(TwoNursesTest, DrawsBothNursesAndTheAlarmMark) {
    TwoNurses pair(100, 328, &player);
    RecordingDrawer drawer;
    pair.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    ASSERT_EQ(loads.size(), 10u); // each strip once for both figures
    EXPECT_EQ(loads[0].args, (std::vector<float>{64, 64}));
    EXPECT_EQ(loads[1].args, (std::vector<float>{106, 128}));

    pair.message("Alert");
    drawer.clear();
    pair.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 3u);
    EXPECT_EQ(drawer.calls[0].op, "drawSubImage");
    EXPECT_EQ(drawer.calls[0].handle, loads[2 + Direction::East].handle);
    EXPECT_EQ(drawer.calls[0].args[1], 237.0f);
    EXPECT_EQ(drawer.calls[1].op, "drawSubImage");
    EXPECT_EQ(drawer.calls[1].handle, loads[2 + Direction::East].handle);
    EXPECT_EQ(drawer.calls[1].args[1], 333.0f);
    EXPECT_EQ(drawer.calls[2].op, "drawImage");
    EXPECT_EQ(drawer.calls[2].handle, loads[0].handle);
    EXPECT_EQ(drawer.calls[2].args[0], 100.0f);
    EXPECT_EQ(drawer.calls[2].args[1], 205.0f);

    // No walk runs until the direction first changes; then both figures step.
    pair.message("UnAlert");
    for (int i = 0; i < 10; ++i)
        pair.draw(&drawer);
    EXPECT_EQ(drawer.calls.back().args[2], 0.0f);
    pair.message("TVOff");
    pair.move(&location); // now facing West
    drawer.clear();
    for (int i = 0; i < 10; ++i)
        pair.draw(&drawer);
    ASSERT_GE(drawer.calls.size(), 2u);
    EXPECT_EQ(drawer.calls[drawer.calls.size() - 2].handle, loads[2 + Direction::West].handle);
    EXPECT_EQ(drawer.calls[drawer.calls.size() - 2].args[2], 0.33f);
    EXPECT_EQ(drawer.calls.back().args[2], 0.33f);
}

TEST_F(TwoNursesTest, TheirStatesFollowTheTelevisionTheAlarmAndDeath) {
    using State = TwoNurses::State;
    TwoNurses pair(11, 400, &player);
    player.setPosition(1000, 700);
    EXPECT_EQ(pair.state(), State::Waiting);
    pair.message(Word::TVOn);
    EXPECT_EQ(pair.state(), State::WalkingToTV);
    ASSERT_TRUE(walkToTheTelevision(pair));
    EXPECT_EQ(pair.state(), State::WatchingTV);
    pair.message(Word::Alert); // ignored while watching
    EXPECT_EQ(pair.state(), State::WatchingTV);
    pair.message(Word::TVOff);
    EXPECT_EQ(pair.state(), State::GoingBack);
    pair.message(Word::Alert);
    EXPECT_EQ(pair.state(), State::Chasing);
    pair.message(Word::UnAlert); // back to going home: the errand was left set
    EXPECT_EQ(pair.state(), State::GoingBack);
    frames(pair, 400);
    EXPECT_EQ(pair.state(), State::Waiting);
    EXPECT_EQ(pair.getX(), 1.0f);
    pair.message(Word::Kill);
    EXPECT_EQ(pair.state(), State::Dead);
    pair.message(Word::TVOn);
    EXPECT_EQ(pair.state(), State::Dead);
}
