#include "app/DrawCadence.h"
#include "app/StepSchedule.h"

#include <gtest/gtest.h>

#include <vector>

// Step k is due k/60 s after the origin, whatever the machine does between passes.
TEST(StepSchedule, StepsOwedAtAMoment) {
    struct Case {
        int64_t elapsed, taken, owed;
    } cases[] = {
        {0, 0, 1}, // the first step is due at the origin
        {16666, 1, 0},
        {16667, 1, 1}, // step 1 at 1/60 s, rounded up to whole microseconds
        {33333, 1, 1},
        {33334, 1, 2}, // a pass that came late owes both
        {1000000, 0, 61},
        {1000000, 61, 0},          // sixty steps a second, the count never drifts
        {1000000, 70, 0},          // ahead (never happens) owes nothing
        {-5, 0, 0},                // a clock read before the origin
        {3600000000LL, 216000, 1}, // an hour in, the same arithmetic
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSchedule::owed(c.elapsed, c.taken), c.owed) << c.elapsed << " " << c.taken;
    for (int k = 0; k < 200; ++k)
        EXPECT_EQ(StepSchedule::owed(StepSchedule::momentOf(k), k), 1) << k;
}

// Passes at uneven moments take the steps due; a stall takes at most the cap and the schedule
// goes on from the stall's end instead of racing to catch up.
TEST(StepSchedule, PassesTakeWhatIsDueAndAStallIsCapped) {
    struct Pass {
        int64_t now;
        int due;
        int64_t nextDue;
    } passes[] = {
        {1000, 1, 1000 + 16667},       {1000, 0, 1000 + 16667},  // early: nothing, sleep until then
        {17667, 1, 1000 + 33334},      {60000, 2, 1000 + 66667}, // a slow pass: two before one draw
        {61000, 0, 1000 + 66667},      {2061000, 6, 2061000 + 16667}, // two seconds lost: six
        {2077667, 1, 2061000 + 33334},
    };
    StepSchedule schedule;
    schedule.start(1000);
    for (const Pass& p : passes) {
        EXPECT_EQ(schedule.due(p.now), p.due) << p.now;
        EXPECT_EQ(schedule.nextDue(), p.nextDue) << p.now;
    }
}

// A machine whose frames take longer than a step shows every second (third...) step steadily;
// the cadence follows the cost both ways, but not on a frame or two, and stays within bounds.
TEST(DrawCadence, FollowsWhatAFrameCosts) {
    struct Case {
        const char* what;
        std::vector<int64_t> costs; // microseconds, each repeated 40 times
        int steps;
    } cases[] = {
        {"fast frames show every step", {4000}, 1},
        {"a vsync'd frame that waits out its refresh", {16667}, 1},
        {"just over a step", {19000}, 2},
        {"back when the machine is quiet again", {19000, 9000}, 1},
        {"three steps for a frame over two", {40000}, 3},
        {"not back while a frame nearly fills a step", {19000, 15000}, 2},
        {"a slow machine", {60000}, 4},
        {"never fewer than 15 frames a second", {200000}, 4},
    };
    for (const Case& c : cases) {
        DrawCadence cadence(StepSchedule::momentOf(1));
        for (int64_t cost : c.costs)
            for (int i = 0; i < 40; ++i)
                cadence.drawn(cost);
        EXPECT_EQ(cadence.stepsPerFrame(), c.steps) << c.what;
    }
    DrawCadence cadence(StepSchedule::momentOf(1));
    for (int i = 0; i < 40; ++i)
        cadence.drawn(5000);
    cadence.drawn(500000); // one stall
    EXPECT_EQ(cadence.stepsPerFrame(), 1) << "one slow frame changes nothing";
}
