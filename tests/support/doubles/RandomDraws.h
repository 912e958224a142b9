#pragma once

#include "platform/Random.h"

#include <cstdint>
#include <vector>

// The next n draws of the shared random source from a counter, leaving the counter there so
// that the code under test makes the same draws.
inline std::vector<float> drawsAfter(int32_t counter, int n) {
    Random& random = Random::getGlobal();
    random.setCounter(counter);
    std::vector<float> draws;
    for (int i = 0; i < n; ++i)
        draws.push_back(random.nextUnit());
    random.setCounter(counter);
    return draws;
}
