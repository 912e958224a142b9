#pragma once

#include <cstdint>

// Tells when a running output stream is no longer being served by its sound server: no block
// asked for in `idleLimit` seconds, or the frames asked for falling more than `lagLimit` seconds
// further behind real time. The game then goes on without the stream, on the silent clock, so
// that the story keeps its time.
//
// A sound server may take a while to start serving a new stream (PulseAudio's null sink was seen
// to take up to 1.6 s after the first buffer was filled), so nothing counts as a stall during
// `startupGrace` seconds after the start, and the lag is measured from the end of that grace.
//
// A game that was itself stopped (SIGSTOP, a debugger, a suspend) sees the same silence from
// the stream, but it also sees that it was not asked: a gap of more than `idleLimit` between two
// looks is the game's own pause, and the watch then starts counting again from the later look.
class StreamWatch {
  public:
    explicit StreamWatch(double idleLimit = 1.5, double lagLimit = 1.0, double startupGrace = 3.0)
        : idleLimit(idleLimit), lagLimit(lagLimit), startupGrace(startupGrace) {}

    // The stream started at `now` (seconds on a steady clock) at `rate` frames per second.
    void start(double now, double rate);
    // `frames`: every frame pulled since the start. Once stalled, stays stalled.
    bool stalled(double now, uint64_t frames);

  private:
    double idleLimit;
    double lagLimit;
    double startupGrace;
    double sampleRate = 44100.0;
    double startTime = 0.0;
    double lastProgress = 0.0;
    double lastLook = 0.0;
    uint64_t lastFrames = 0;
    bool measuring = false;
    double baseLag = 0.0;
    bool gaveUp = false;
};
