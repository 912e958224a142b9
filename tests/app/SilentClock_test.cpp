#include "app/SilentClock.h"

#include <gtest/gtest.h>

TEST(SilentClock, GivesTheFramesOfRealTime) {
    SilentClock clock(44100.0, 1 << 30);
    EXPECT_EQ(clock.framesDue(1000), 0);
    EXPECT_EQ(clock.framesDue(1030), 1323);
    EXPECT_EQ(clock.framesDue(1060), 1323);
    int total = 2646;
    for (uint32_t t = 1061; t <= 11000; ++t)
        total += clock.framesDue(t);
    EXPECT_EQ(total, 441000); // ten seconds exactly, no drift from rounding
}

TEST(SilentClock, CatchesUpAStallGradually) {
    SilentClock clock(44100.0, 4096);
    clock.framesDue(0);
    EXPECT_EQ(clock.framesDue(2000), 4096);
    int total = 4096;
    for (int frame = 1; frame <= 40; ++frame)
        total += clock.framesDue(2000 + 30 * frame);
    EXPECT_EQ(total, 44100 * 32 / 10); // 3.2 s of song by the end, nothing lost
}

TEST(SilentClock, SurvivesTheTickCounterWrapping) {
    SilentClock clock(1000.0, 1 << 30);
    clock.framesDue(0xFFFFFFF0u);
    EXPECT_EQ(clock.framesDue(0x10u), 32);
}
