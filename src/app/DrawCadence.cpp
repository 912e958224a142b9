#include "app/DrawCadence.h"

void DrawCadence::drawn(int64_t cost) {
    recent[next] = cost;
    next = (next + 1) % RecentFrames;
    // A stall (a page fault, another program) counts as no more than a slow frame.
    const int64_t bound = 2 * step * (steps + 1);
    average += ((cost < bound ? cost : bound) - average) / 16;
    // Slower when a frame takes clearly longer than the steps it shows; faster again when it
    // would clearly fit in fewer.
    if (steps < MaxStepsPerFrame && average * 20 > step * steps * 21)
        ++steps;
    else if (steps > 1 && average * 4 < step * (steps - 1) * 3)
        --steps;
}

int64_t DrawCadence::presentDelay() const {
    int64_t longest = 0;
    for (int64_t cost : recent)
        longest = cost > longest ? cost : longest;
    // An eighth of a step is left for the swap itself before the next frame's step.
    const int64_t bound = step * steps - step / 8;
    return longest < bound ? longest : bound;
}
