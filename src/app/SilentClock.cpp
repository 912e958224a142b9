#include "app/SilentClock.h"

int SilentClock::framesDue(uint32_t nowMilliseconds) {
    if (!started) {
        started = true;
        lastMilliseconds = nowMilliseconds;
        return 0;
    }
    elapsedMilliseconds += static_cast<uint32_t>(nowMilliseconds - lastMilliseconds);
    lastMilliseconds = nowMilliseconds;
    uint64_t total =
        static_cast<uint64_t>(static_cast<double>(elapsedMilliseconds) * sampleRate / 1000.0);
    uint64_t due = total > framesGiven ? total - framesGiven : 0;
    if (due > static_cast<uint64_t>(maxFramesPerCall))
        due = static_cast<uint64_t>(maxFramesPerCall);
    framesGiven += due;
    return static_cast<int>(due);
}
