#include "app/DrawCadence.h"

#include <algorithm>

void DrawCadence::drawn(int64_t cost, int64_t begunLate) {
    recent[next] = begunLate + cost;
    next = (next + 1) % RecentFrames;
    // A stall (a page fault, another program) counts as no more than a slow frame.
    const int64_t bound = 2 * step * (steps + 1);
    average += ((cost < bound ? cost : bound) - average) / 16;
    // Slower when a frame takes clearly longer than the steps it shows; faster again when it
    // would clearly fit in fewer.
    held += step * steps;
    if (steps < MaxStepsPerFrame && average * 20 > step * steps * 21) {
        ++steps;
        held = 0;
    } else if (steps > 1 && average * 4 < step * (steps - 1) * 3 && held >= HoldBeforeDown) {
        --steps;
        held = 0;
    }

    // An eighth of a step is left for the swap itself before the next frame's step; a new
    // cadence brings its own bound at once.
    const int64_t longest = *std::max_element(recent, recent + RecentFrames);
    const int64_t most = step * steps - step / 8;
    delay = std::min(std::max(std::min(longest, most), delay - DelayEasing), most);
}
