#include "audio/StreamWatch.h"

void StreamWatch::start(double now, double rate) {
    sampleRate = rate;
    startTime = now;
    lastProgress = now;
    lastFrames = 0;
    gaveUp = false;
}

bool StreamWatch::stalled(double now, uint64_t frames) {
    if (gaveUp)
        return true;
    if (frames != lastFrames) {
        lastFrames = frames;
        lastProgress = now;
    }
    double behind = (now - startTime) - static_cast<double>(frames) / sampleRate;
    gaveUp = now - lastProgress > idleLimit || behind > lagLimit;
    return gaveUp;
}
