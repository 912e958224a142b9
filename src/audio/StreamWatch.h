#pragma once

#include <cstdint>

// Tells when a running output stream is no longer being served by its sound server: no block
// asked for in `idleLimit` seconds, or the frames asked for fallen more than `lagLimit` seconds
// behind the time since the stream started. The game then goes on without the stream, on the
// silent clock, so that the story keeps its time.
class StreamWatch {
  public:
    explicit StreamWatch(double sampleRate = 44100.0, double idleLimit = 1.5, double lagLimit = 1.0)
        : sampleRate(sampleRate), idleLimit(idleLimit), lagLimit(lagLimit) {}

    // The stream started at `now` (seconds on any steady clock), with no frame pulled yet.
    void start(double now, double rate);
    // `frames`: every frame pulled since the start. Once stalled, stays stalled.
    bool stalled(double now, uint64_t frames);

  private:
    double sampleRate;
    double idleLimit;
    double lagLimit;
    double startTime = 0.0;
    double lastProgress = 0.0;
    uint64_t lastFrames = 0;
    bool gaveUp = false;
};
