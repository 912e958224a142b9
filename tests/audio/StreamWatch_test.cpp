#include "audio/StreamWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const double rate = 44100.0;

// Frames a stream has pulled t seconds after its start.
using Pulls = std::function<double(double t)>;

double realTime(double t) {
    return 2205 + t * rate; // a first buffer at the start, then as fast as it plays
}

// The first moment the watch calls it a stall, polled once a frame (30 ms) for 12 s; -1 for none.
double firstStall(const Pulls& pulls) {
    StreamWatch watch;
    watch.start(100.0, rate);
    for (double t = 0.0; t < 12.0; t += 0.03)
        if (watch.stalled(100.0 + t, static_cast<uint64_t>(pulls(t))))
            return t;
    return -1.0;
}

} // namespace

TEST(StreamWatch, TellsAStreamNobodyServesFromASlowOrAnEarlyOne) {
    struct Case {
        const char* name;
        Pulls pulls;
        double stallAt; // -1: never
    } cases[] = {
        {"served from the start", realTime, -1},
        // PulseAudio's null sink took up to 1.6 s to start serving a new stream.
        {"served after a slow start", [](double t) { return t < 1.6 ? 2205 : realTime(t - 1.6); },
         -1},
        {"a large first buffer", [](double t) { return 3 * rate + t * rate; }, -1},
        {"served in bursts of 0.4 s", [](double t) { return realTime(std::floor(t / 0.4) * 0.4); },
         -1},
        // No block asked for: given the start-up grace, then 1.5 s without a block is enough.
        {"never served", [](double) { return 2205; }, 3.0},
        {"nothing at all", [](double) { return 0; }, 3.0},
        // Frozen: the song is a second behind before the stream has been idle for 1.5 s.
        {"served, then frozen at 5 s", [](double t) { return realTime(std::min(t, 5.0)); }, 6.0},
        {"frozen during the grace", [](double t) { return realTime(std::min(t, 0.5)); }, 3.0},
        // Blocks keep coming, but the song falls behind: more than 1 s after the grace.
        {"served at half speed", [](double t) { return 2205 + t * rate / 2; }, 5.0},
        {"served at 90 %", [](double t) { return 2205 + t * rate * 0.9; }, -1},
    };
    for (const Case& c : cases) {
        double at = firstStall(c.pulls);
        if (c.stallAt < 0)
            EXPECT_EQ(at, -1.0) << c.name;
        else
            EXPECT_NEAR(at, c.stallAt, 0.07) << c.name;
    }
}

TEST(StreamWatch, AStallIsFinalAndAStartBeginsAgain) {
    StreamWatch watch;
    watch.start(0.0, rate);
    EXPECT_FALSE(watch.stalled(1.0, 0));
    EXPECT_FALSE(watch.stalled(2.0, 2205));
    EXPECT_FALSE(watch.stalled(3.2, 2205));
    EXPECT_TRUE(watch.stalled(4.0, 2205));
    EXPECT_TRUE(watch.stalled(4.1, 200000)) << "blocks coming back do not undo the fall-back";
    watch.start(10.0, 48000.0);
    for (double t = 11.0; t < 14.0; t += 1.0)
        EXPECT_FALSE(watch.stalled(t, static_cast<uint64_t>((t - 10.0) * 48000)));
    EXPECT_FALSE(watch.stalled(14.0, 4 * 48000));
    EXPECT_FALSE(watch.stalled(15.0, 5 * 48000)) << "the lag is counted at the stream's own rate";
}

// The game itself stopped (SIGSTOP, a suspend) from 5 s to 10 s: the stream asked for nothing
// either, yet it is served again once the game goes on; a stream that stays silent after the
// game went on is still a stall.
TEST(StreamWatch, TheGameStoppedIsNoStall) {
    struct Case {
        const char* name;
        Pulls pulls;
        double stallAt; // -1: never
    } cases[] = {
        {"served again", [](double t) { return realTime(t < 5.0 ? t : t - 5.0); }, -1},
        {"served again after a short silence",
         [](double t) { return realTime(t < 5.0 ? t : 5.0 + std::max(0.0, t - 10.5)); }, -1},
        // A second behind the clock once the game goes on.
        {"not served after it", [](double t) { return realTime(std::min(t, 5.0)); }, 11.05},
    };
    for (const Case& c : cases) {
        StreamWatch watch;
        watch.start(100.0, rate);
        double at = -1.0;
        for (double t = 0.0; t < 16.0 && at < 0; t += 0.03) {
            if (t > 5.0 && t < 10.0)
                continue;
            if (watch.stalled(100.0 + t, static_cast<uint64_t>(c.pulls(t))))
                at = t;
        }
        if (c.stallAt < 0)
            EXPECT_EQ(at, -1.0) << c.name;
        else
            EXPECT_NEAR(at, c.stallAt, 0.07) << c.name;
    }
}
