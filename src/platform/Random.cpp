#include "platform/Random.h"

#include <ctime>

Random::Random() : counter(static_cast<int32_t>(time(nullptr))) {}

Random& Random::getGlobal() {
    static Random instance; // thread-safe initialisation
    return instance;
}

float Random::nextNoise() {
    // Unsigned arithmetic gives the 32-bit wrap-around without signed overflow.
    uint32_t c = static_cast<uint32_t>(counter) + 1u;
    counter = static_cast<int32_t>(c);
    uint32_t n = (c << 13) ^ c;
    uint32_t m = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
    return static_cast<float>(1.0 + m * (-1.0 / 1073741824.0));
}

float Random::nextUnit() {
    return (nextNoise() + 1.0f) * 0.5f;
}
