#include "platform/Random.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

int32_t Random::parseSeed(const char* given, int32_t otherwise) {
    if (!given || !*given)
        return otherwise;
    char* end = nullptr;
    errno = 0;
    long long value = strtoll(given, &end, 10);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return otherwise;
    return static_cast<int32_t>(value);
}

// $QUORLINSWAR_SEED replays one game exactly: the same ward, the same future, the same wandering.
Random::Random()
    : counter(parseSeed(getenv("QUORLINSWAR_SEED"), static_cast<int32_t>(time(nullptr)))) {}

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
