#include "audio/HeardClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

int64_t HeardClock::nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void HeardClock::mixedNow(int64_t endFrame) {
    publish({endFrame, 0, endFrame, 0.0});
}

void HeardClock::mixed(int64_t firstFrame, int64_t endFrame, int64_t heardAtMicros,
                       double streamRate) {
    publish({firstFrame, heardAtMicros, endFrame, streamRate});
}

void HeardClock::publish(const Anchor& anchor) {
    uint32_t s = sequence.load(std::memory_order_relaxed);
    sequence.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    frame.store(anchor.frame, std::memory_order_relaxed);
    micros.store(anchor.micros, std::memory_order_relaxed);
    end.store(anchor.end, std::memory_order_relaxed);
    rate.store(anchor.rate, std::memory_order_relaxed);
    sequence.store(s + 2, std::memory_order_release);
}

HeardClock::Anchor HeardClock::read() const {
    while (true) {
        uint32_t before = sequence.load(std::memory_order_acquire);
        Anchor anchor{frame.load(std::memory_order_relaxed), micros.load(std::memory_order_relaxed),
                      end.load(std::memory_order_relaxed), rate.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1) == 0 && sequence.load(std::memory_order_relaxed) == before)
            return anchor;
    }
}

int64_t HeardClock::project(const Anchor& anchor, int64_t now) {
    if (anchor.rate <= 0.0)
        return anchor.end;
    // Whole frames from the anchor: the position is counted, not summed, so it cannot drift.
    double elapsed = static_cast<double>(now - anchor.micros) * 1e-6;
    return anchor.frame + static_cast<int64_t>(std::floor(elapsed * anchor.rate));
}

int64_t HeardClock::heardBy(int64_t now) {
    Anchor anchor = read();
    heard = std::max(heard, std::min(project(anchor, now), anchor.end));
    heardAll = heard >= anchor.end;
    return heard;
}

int64_t HeardClock::projectedTo(int64_t now) const {
    return std::max(heard, project(read(), now));
}
