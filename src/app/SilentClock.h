#pragma once

#include <cstdint>

// Keeps the song's clock running when no audio stream pulls it (sound off, or no device): the
// main loop asks how many frames of the song are due by now and pulls them into a silent buffer,
// so the cues still fire on time and the view still sways. A stall (the first frame loads every
// texture) is caught up over the next frames rather than at once, so the decoder keeps ahead.
class SilentClock {
  public:
    explicit SilentClock(double sampleRate = 44100.0, int maxFramesPerCall = 4096)
        : sampleRate(sampleRate), maxFramesPerCall(maxFramesPerCall) {}

    // The first call starts the clock and returns 0.
    int framesDue(uint32_t nowMilliseconds);

  private:
    double sampleRate;
    int maxFramesPerCall;
    bool started = false;
    uint32_t lastMilliseconds = 0;
    uint64_t elapsedMilliseconds = 0;
    uint64_t framesGiven = 0;
};
