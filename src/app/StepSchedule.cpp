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
    frameAfter = 1;
    anyShown = false;
}

int StepSchedule::due(int64_t now) {
    int64_t steps = owed(now - origin, taken);
    if (steps > MaxStepsPerDraw) {
        // A stall: these steps are taken now and the schedule goes on from here, as if the
        // last of them were its first.
        origin = now;
        taken = 1;
        frameAfter = 1;
        anyShown = false;
        return MaxStepsPerDraw;
    }
    taken += steps;
    return static_cast<int>(steps);
}

int64_t StepSchedule::nextDue() const {
    return origin + momentOf(taken);
}

int64_t StepSchedule::lastDue() const {
    return origin + momentOf(taken > 0 ? taken - 1 : 0);
}

void StepSchedule::shown(int64_t now, int stepsPerFrame, int64_t delay) {
    // The steps whose frame would have been shown by now, taken or not: the next frame's step
    // is one of those still ahead.
    const int64_t reached = taken + owed(now - delay - origin, taken);
    frameAfter = taken + stepsPerFrame > reached + 1 ? taken + stepsPerFrame : reached + 1;
    anyShown = true;
    lastShown = now;
    spacing = momentOf(stepsPerFrame);
}

int64_t StepSchedule::showAt(int64_t delay) const {
    const int64_t own = lastDue() + delay;
    if (!anyShown)
        return own;
    const int64_t soonest = lastShown + spacing * MinSpacing / 20;
    return own > soonest ? own : soonest;
}
