/*
 * Checks a generator whose draws depend only on a counter that moves on by one each time, so
 * setting the counter replays the same values. The drawing tests share one global instance and set
 * its counter first.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

TEST(Random, HashesTheCounterExactly) {
    Random& random = Random::getGlobal();
    random.setCounter(0);
    EXPECT_FLOAT_EQ(random.nextNoise(), -0.22637305f);
    EXPECT_FLOAT_EQ(random.nextNoise(), 0.29363289f);
    EXPECT_EQ(random.getCounter(), 2);

    random.setCounter(0);
    // The same draw as the first noise value, moved from -1..1 to 0..1: (-0.22637305 + 1) / 2 =
    // 0.38681346.
    EXPECT_FLOAT_EQ(random.nextUnit(), 0.38681346f);
}

TEST(Random, WrapsAroundAtThirtyTwoBits) {
    Random& random = Random::getGlobal();
    random.setCounter(2147483647);
    float value = random.nextUnit();
    EXPECT_EQ(random.getCounter(), -2147483647 - 1);
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
}

TEST(Random, UnitDrawsStayInRange) {
    Random& random = Random::getGlobal();
    random.setCounter(12345);
    for (int i = 0; i < 100000; ++i) {
        float value = random.nextUnit();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(Random, ReadsASeedOnlyFromAWholeNumber) {
    struct Case {
        const char* given;
        int32_t expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {nullptr, 5},
        {"", 5},
        {"12x", 5},
        {"2147483648", 5},
        {"99999999999999999999", 5},
        {" ", 5},
    };
    // Blank, trailing text or a value outside 32 bits gives the fallback 5; nothing is clamped or
    // cut short.
    for (const Case& c : cases)
        EXPECT_EQ(Random::parseSeed(c.given, 5), c.expected) << (c.given ? c.given : "(none)");
}
