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

// Frames: each is drawn once its step is taken and shown a steady delay after that step's
// moment. One shown a little late is followed by the next step's frame as usual; one so late
// that the next frame's moment to be shown has gone lets that frame go (its step is still
// taken) instead of drawing it at once; every second step with two steps to a frame; a stall
// or a new start shows the first step again.
TEST(StepSchedule, AFrameThatCameLateIsNotFollowedAtOnceByAnother) {
    struct Pass {
        const char* what;
        int64_t now;
        int due;
        bool frameDue;
        int64_t shownAt; // when a frame is due: when it was shown
        int stepsPerFrame;
    } passes[] = {
        {"the first step and its frame", 0, 1, true, 8000, 1},
        {"early: nothing, sleep until step 1", 8000, 0, false, 0, 1},
        {"step 1 on time", 16667, 1, true, 24667, 1},
        // Shown 10 ms late: after step 3's moment, but not after the moment its frame is
        // shown.
        {"step 2 on time", 33334, 1, true, 33334 + 8000 + 10000, 1},
        // Shown 20 ms late: after the moment step 4's frame is shown.
        {"step 3 is drawn as usual after a little lateness", 51334, 1, true, 50000 + 8000 + 20000,
         1},
        {"step 4, whose frame went by, is taken undrawn", 78000, 1, false, 0, 1},
        {"step 5 shown at its moment", 83334, 1, true, 91334, 2},
        {"two steps to a frame: step 6 undrawn", 100000, 1, false, 0, 2},
        {"step 7 drawn", 116667, 1, true, 124667, 2},
        {"a pass that woke a step late takes both and draws", 150001, 2, true, 158001, 2},
        {"after a stall the first step is drawn again", 1000000, 6, true, 1008000, 1},
        {"the schedule goes on from the stall", 1016667, 1, true, 1024667, 1},
    };
    StepSchedule schedule;
    schedule.start(0);
    for (const Pass& p : passes) {
        EXPECT_EQ(schedule.due(p.now), p.due) << p.what;
        EXPECT_EQ(schedule.frameDue(), p.frameDue) << p.what;
        if (schedule.frameDue())
            schedule.shown(p.shownAt, p.stepsPerFrame, 8000);
    }
    schedule.start(2000000);
    EXPECT_FALSE(schedule.frameDue()) << "nothing taken after a new start";
    EXPECT_EQ(schedule.due(2000000), 1);
    EXPECT_TRUE(schedule.frameDue()) << "a new start shows its first step";
    EXPECT_EQ(schedule.lastDue(), 2000000);
}

// A frame is shown its delay after its step's moment; after one shown late, the next ones come
// no sooner than 17/20 of a frame's time after the last, and are back on their moments within a
// few frames.
TEST(StepSchedule, AfterAFrameShownLateTheNextAreSpacedOutBackOntoTheirMoments) {
    const int64_t delay = 8000, soonest = 16667 * 17 / 20;
    struct Frame {
        const char* what;
        int64_t step; // its moment
        int stepsPerFrame;
        int64_t showAt;
        int64_t shown;
    } frames[] = {
        {"the first", 0, 1, delay, delay},
        {"on its moment", 16667, 1, 16667 + delay, 30000}, // shown 5.3 ms late
        {"the next is spaced out", 33334, 1, 30000 + soonest, 30000 + soonest},
        {"and the next", 50000, 1, 30000 + 2 * soonest, 30000 + 2 * soonest},
        {"back on its moment", 66667, 1, 66667 + delay, 66667 + delay},
        {"two steps to a frame: a frame's time is two steps", 100000, 2, 100000 + delay, 120000},
        {"spaced out by two steps' worth", 133334, 2, 120000 + 33334 * 17 / 20, 0},
    };
    StepSchedule schedule;
    schedule.start(0);
    for (const Frame& f : frames) {
        while (schedule.lastDue() < f.step)
            schedule.due(schedule.nextDue());
        ASSERT_EQ(schedule.lastDue(), f.step) << f.what;
        EXPECT_EQ(schedule.showAt(delay), f.showAt) << f.what;
        schedule.shown(f.shown, f.stepsPerFrame, delay);
    }
    schedule.start(1000000);
    schedule.due(1000000);
    EXPECT_EQ(schedule.showAt(delay), 1000000 + delay) << "a new start is not held to the last";
}

// A machine whose frames take longer than a step shows every second (third...) step steadily;
// the cadence follows the cost both ways, but not on a frame or two, back down only after it
// has held a few seconds, and stays within bounds.
TEST(DrawCadence, FollowsWhatAFrameCosts) {
    struct Case {
        const char* what;
        std::vector<int64_t> costs; // microseconds, each repeated 40 times
        int steps;
    } cases[] = {
        {"fast frames show every step", {4000}, 1},
        {"a vsync'd frame that waits out its refresh", {16667}, 1},
        {"just over a step", {19000}, 2},
        {"not back at once when the machine is quiet again", {19000, 9000}, 2},
        {"back once the cadence has held a while", {19000, 9000, 9000, 9000, 9000}, 1},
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

// A frame is shown about the longest a recent frame took after its step's moment, never so
// late that the next frame's step would be missed; the delay grows at once and eases down, a
// quarter of a millisecond a frame, so no frame comes much sooner after its step than the last.
TEST(DrawCadence, ShowsFramesAtTheDelayOfTheLongestRecentOne) {
    struct Case {
        const char* what;
        std::vector<std::pair<int64_t, int>> costs; // microseconds, how many frames in a row
        int64_t delay;
    } cases[] = {
        {"nothing drawn yet", {}, 0},
        {"steady frames", {{8000, 40}}, 8000},
        {"one dearer frame among them", {{8000, 20}, {12000, 1}, {8000, 10}}, 12000},
        {"forgotten half a second on, and eased down from there",
         {{8000, 20}, {12000, 1}, {8000, DrawCadence::RecentFrames}},
         12000 - DrawCadence::DelayEasing},
        {"eased down all the way", {{8000, 20}, {12000, 1}, {8000, 60}}, 8000},
        {"a stall, held inside the step", {{5000, 40}, {500000, 1}}, 16667 - 16667 / 8},
        {"two steps to a frame: inside the two", {{30000, 60}}, 30000},
        {"a slow machine", {{90000, 60}}, 4 * 16667 - 16667 / 8},
        {"every step again, down to the frames' own cost", {{30000, 60}, {9000, 200}}, 9000},
    };
    for (const Case& c : cases) {
        DrawCadence cadence(StepSchedule::momentOf(1));
        for (const auto& [cost, count] : c.costs)
            for (int i = 0; i < count; ++i)
                cadence.drawn(cost);
        EXPECT_EQ(cadence.presentDelay(), c.delay) << c.what;
    }
    // Back to every step, the delay is within one step at once.
    DrawCadence cadence(StepSchedule::momentOf(1));
    for (int i = 0; i < 60; ++i)
        cadence.drawn(30000);
    ASSERT_EQ(cadence.stepsPerFrame(), 2);
    for (int i = 0; i < 500 && cadence.stepsPerFrame() == 2; ++i)
        cadence.drawn(9000);
    EXPECT_EQ(cadence.stepsPerFrame(), 1);
    EXPECT_LE(cadence.presentDelay(), 16667 - 16667 / 8);
}
