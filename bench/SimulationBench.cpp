// Both places' frame update, as the playing state runs it every frame whichever is active, with
// textures "loaded" into the recording drawer (the objects need their image sizes).

#include "Benchmarks.h"
#include "RecordingDrawer.h"
#include "Samples.h"

#include "future/FutureLocation.h"
#include "hospital/PresentLocation.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void simulationBenchmark(benchmark::State& state) {
    Random::getGlobal().setCounter(7);
    FutureLocation future;
    PresentLocation present;
    RecordingDrawer drawer;
    present.loadTextures(&drawer);
    future.loadTextures(&drawer);

    Samples frames;
    frames.reserve(state.max_iterations);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        present.move();
        future.move();
        Clock::time_point end = Clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        frames.add(seconds * 1e6);
        state.SetIterationTime(seconds);
    }
    state.counters["mean_us"] = frames.mean();
    state.counters["median_us"] = frames.median();
    state.counters["p99_us"] = frames.quantile(0.99);
    state.counters["max_us"] = frames.max();
}

} // namespace

void registerSimulationBenchmark(int frames) {
    benchmark::RegisterBenchmark("Simulation/both_places", simulationBenchmark)
        ->Iterations(frames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}
