// What recording a replay adds to the game: a digest of the whole state, hashed and written with
// a flush, every 30 frames. Taken on the real game after its loading frame, a frame drawn between
// two digests (untimed) so the state moves on.

#include "Benchmarks.h"
#include "RecordingDrawer.h"
#include "Samples.h"

#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "app/ReplayRecorder.h"
#include "app/StateDigest.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void digestBenchmark(benchmark::State& state) {
    Random::getGlobal().setCounter(11);
    GamePlay game(nullptr);
    FrameStep steps(game);
    RecordingDrawer drawer;
    steps.advance(&drawer);
    std::string path = "/tmp/quorlin-bench-" + std::to_string(getpid()) + ".qwr";
    ReplayRecorder recorder(path);
    recorder.begin(game.getStartSeed(), "0000000000000000");

    Samples digests;
    digests.reserve(state.max_iterations);
    std::size_t entries = 0;
    for (auto _ : state) {
        drawer.clear();
        steps.advance(&drawer);
        Clock::time_point start = Clock::now();
        StateDigest digest = StateDigest::of(game);
        recorder.digest(game.getFrame(), digest);
        Clock::time_point end = Clock::now();
        entries = digest.getEntries().size();
        double seconds = std::chrono::duration<double>(end - start).count();
        digests.add(seconds * 1e6);
        state.SetIterationTime(seconds);
    }
    std::remove(path.c_str());
    state.counters["mean_us"] = digests.mean();
    state.counters["max_us"] = digests.max();
    state.counters["entries"] = static_cast<double>(entries);
}

} // namespace

void registerReplayBenchmark(int digests) {
    benchmark::RegisterBenchmark("Replay/digest", digestBenchmark)
        ->Iterations(digests)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}
