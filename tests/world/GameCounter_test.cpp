#include "world/GameCounter.h"

#include "world/CounterNotification.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

struct Recorder : CounterNotification {
    std::vector<std::pair<std::string, int>> reached;
    void countReached(const std::string& name, int count) override {
        reached.emplace_back(name, count);
    }
};

using Reached = std::vector<std::pair<std::string, int>>;

} // namespace

TEST(GameCounter, NotifiesAtMultiplesOfTheThreshold) {
    GameCounter counter;
    Recorder five;
    counter.registerNotification("Kills", 5, &five);
    counter.incrementCount("Kills", 3);
    counter.incrementCount("Kills", 3);
    EXPECT_TRUE(five.reached.empty());
    counter.incrementCount("Kills", 4);
    EXPECT_EQ(five.reached, (Reached{{"Kills", 10}}));
    counter.incrementCount("Kills", -10); // back to 0, a multiple of everything
    EXPECT_EQ(five.reached, (Reached{{"Kills", 10}, {"Kills", 0}}));
    EXPECT_EQ(counter.getCount("Kills"), 0);
}

TEST(GameCounter, ZeroThresholdNeverNotifiesAndRegistrationsRunInOrder) {
    GameCounter counter;
    Recorder zero, one, two;
    counter.registerNotification("Steps", 0, &zero);
    counter.registerNotification("Steps", 2, &two);
    counter.registerNotification("Steps", 1, &one);
    for (int i = 0; i < 4; ++i)
        counter.incrementCount("Steps", 1);
    counter.incrementCount("Steps", -4);
    EXPECT_TRUE(zero.reached.empty());
    EXPECT_EQ(two.reached, (Reached{{"Steps", 2}, {"Steps", 4}, {"Steps", 0}}));
    EXPECT_EQ(one.reached.size(), 5u);
}

TEST(GameCounter, UnregisterRemovesTheFirstMatchOfEach) {
    GameCounter counter;
    Recorder a, b;
    counter.registerNotification("C", 2, &a);
    counter.registerNotification("C", 3, &b);
    counter.unregisterNotification("C", 2, &a);
    counter.unregisterNotification("C", 7, &b); // threshold not present: only b goes
    counter.unregisterNotification("Missing", 2, &a);
    counter.incrementCount("C", 6);
    EXPECT_TRUE(a.reached.empty());
    EXPECT_TRUE(b.reached.empty());
    EXPECT_EQ(counter.getCount("Missing"), 0);
}

TEST(GameCounter, CountsCreateResetAndScore) {
    GameCounter counter;
    counter.incrementCount("Time", 100);
    counter.incrementCount("Fighter", 5);
    counter.incrementCount("Coins", 7);
    counter.createCounter("Coins"); // an existing counter stays as it is
    EXPECT_EQ(counter.getCount("Coins"), 7);
    EXPECT_EQ(counter.getScore(), 7);
    EXPECT_EQ(counter.getCount("Nothing"), 0);

    Recorder any;
    counter.registerNotification("Coins", 7, &any);
    counter.reset();
    EXPECT_EQ(counter.getCount("Time"), 0);
    EXPECT_EQ(counter.getScore(), 0);
    counter.incrementCount("Coins", 7); // registrations survive a reset
    EXPECT_EQ(any.reached, (Reached{{"Coins", 7}}));
}

TEST(GameCounter, ExtremeCountsNeitherTrapNorOverflow) {
    GameCounter counter;
    Recorder minusOne;
    counter.registerNotification("Edge", -1, &minusOne);
    counter.incrementCount("Edge", INT_MIN);
    EXPECT_EQ(minusOne.reached, (Reached{{"Edge", INT_MIN}}));
    counter.incrementCount("Edge", -1);
    EXPECT_EQ(counter.getCount("Edge"), INT_MAX);
}

TEST(GameCounter, OneInstancePerProcess) {
    EXPECT_EQ(&GameCounter::getInstance(), &GameCounter::getInstance());
}
