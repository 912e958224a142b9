#include "app/StepSchedule.h"

int64_t StepSchedule::momentOf(int64_t k) {
    // Whole microseconds, rounded up: a step is never taken before its moment.
    return (k * 1000000 + StepsPerSecond - 1) / StepsPerSecond;
}

int64_t StepSchedule::owed(int64_t elapsed, int64_t taken) {
    if (elapsed < 0)
        return 0;
    int64_t reached = elapsed * StepsPerSecond / 1000000 + 1; // step 0 is due at the origin
    return reached > taken ? reached - taken : 0;
}

void StepSchedule::start(int64_t now) {
    origin = now;
    taken = 0;
}

int StepSchedule::due(int64_t now) {
    int64_t steps = owed(now - origin, taken);
    if (steps > MaxStepsPerDraw) {
        // A stall: these steps are taken now and the schedule goes on from here, as if the
        // last of them were its first.
        origin = now;
        taken = 1;
        return MaxStepsPerDraw;
    }
    taken += steps;
    return static_cast<int>(steps);
}

int64_t StepSchedule::nextDue() const {
    return origin + momentOf(taken);
}
