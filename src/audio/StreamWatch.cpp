#include "audio/StreamWatch.h"

void StreamWatch::start(double now, double rate) {
    sampleRate = rate;
    startTime = now;
    lastProgress = now;
    lastLook = now;
    lastFrames = 0;
    measuring = false;
    baseLag = 0.0;
    gaveUp = false;
}

bool StreamWatch::stalled(double now, uint64_t frames) {
    if (gaveUp)
        return true;
    double away = now - lastLook;
    lastLook = now;
    if (away > idleLimit) {
        // Nobody could be served while the whole game stood still: that time is nobody's lag.
        startTime += away;
        lastProgress = now;
    }
    if (frames != lastFrames) {
        lastFrames = frames;
        lastProgress = now;
    }
    if (now - startTime < startupGrace)
        return false;
    double lag = (now - startTime) - static_cast<double>(frames) / sampleRate;
    if (!measuring) {
        measuring = true;
        baseLag = lag;
    }
    gaveUp = now - lastProgress > idleLimit || lag - baseLag > lagLimit;
    return gaveUp;
}
