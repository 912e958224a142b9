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

// $QUORLINSWAR_SEED lays out the same ward and the same future on every start.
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

int Random::nextIndex(std::size_t count, float shrink) {
    const int i = static_cast<int>(nextUnit() * static_cast<float>(count) * shrink);
    if (i < 0 || count == 0)
        return 0;
    if (i >= static_cast<int>(count))
        return static_cast<int>(count) - 1;
    return i;
}
