#pragma once

#include <atomic>
#include <cstdint>

// Where the listener is in the song: the mixer hands blocks to the device well before they are
// played (a desktop sound server keeps 100 ms or more queued), so the story follows this clock
// rather than the mixer's.
//
// The mixing thread tells, for each block, which song frame it begins with and when (steady
// clock, microseconds) that frame reaches the listener; a block mixed with nobody to hear it
// later (no stream: the silent clock) counts as heard once mixed. The main thread asks where
// the listener is now: between two blocks the position runs on at the stream's rate, never
// beyond what was mixed and never backwards.
class HeardClock {
  public:
    // Mixing thread. `endFrame` is the frame after the block.
    void mixedNow(int64_t endFrame);
    void mixed(int64_t firstFrame, int64_t endFrame, int64_t heardAtMicros, double rate);

    // Main thread: the frame being heard at `nowMicros`.
    int64_t heardBy(int64_t nowMicros);
    // Main thread: where the last block's timing puts the listener at `nowMicros`, as if the
    // song had gone on being heard (the silent clock takes over from there when a stream is
    // lost); never behind what heardBy last gave.
    int64_t projectedTo(int64_t nowMicros) const;
    // Main thread: the last position heardBy gave, and whether it was all that was mixed.
    int64_t lastHeard() const { return heard; }
    bool caughtUp() const { return heardAll; }

    static int64_t nowMicros();

  private:
    struct Anchor {
        int64_t frame = 0;
        int64_t micros = 0;
        int64_t end = 0;
        double rate = 0.0; // 0: heard once mixed
    };
    void publish(const Anchor& anchor);
    Anchor read() const;
    static int64_t project(const Anchor& anchor, int64_t nowMicros);

    // A sequence lock: odd while the mixer writes.
    std::atomic<uint32_t> sequence{0};
    std::atomic<int64_t> frame{0};
    std::atomic<int64_t> micros{0};
    std::atomic<int64_t> end{0};
    std::atomic<double> rate{0.0};
    int64_t heard = 0;
    bool heardAll = true;
};
