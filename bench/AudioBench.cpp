// The audio thread's work: one 512-frame block as the application pulls it (zero the block, then
// the playing state hands it to the music player), over the start delay and the first half
// minute of the real song, with every cue name of the game due early, two of them in one
// block (their reports are the main thread's, after each block, and not timed). Before each
// block the benchmark waits, untimed, until the decoder has refilled every buffer, as it would
// have in real time. Heap allocations and lock acquisitions are counted on
// this thread during each block.
//
// The song, the cues and so the work of each block are the same in every pass, so the pass is
// run several times and each block keeps its fastest time: what is left is the block's own cost,
// without the scheduler's and the machine's interruptions, which a desktop without real-time
// priority has anyway and which no code change can remove. The worst block of the raw times is
// reported beside it.

#include "Benchmarks.h"
#include "DataFolder.h"
#include "Samples.h"
#include "ThreadActivity.h"

#include "app/GamePlay.h"
#include "audio/Music.h"
#include "platform/Random.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int BlockFrames = 512;

// The cue names of the game's song in its order, due within the first seconds of music; Drums
// and Vocals at 7.0 and 7.001 fall into the same block.
const char* EarlyCues = "6.0\nSlide\n6.5\nTeaBreak\n7.0\nDrums\n7.001\nVocals\n8.0\nDrums\n"
                        "9.0\nSlide\n10.0\nDrums\n11.0\nVocals\n12.0\nDrums\n13.0\nSlide\n"
                        "14.0\nDrums\n20.0\nEnd\n";

struct Pass {
    std::vector<double> microseconds; // one per block
    long allocations = 0;
    long locks = 0;
    long cuesFired = 0;
};

Pass playPass(int blocks) {
    Pass pass;
    Random::getGlobal().setCounter(7);
    GamePlay game(nullptr);
    Music& music = game.getMusic();
    if (!music.hasSong())
        return pass;
    float block[2 * BlockFrames];
    pass.microseconds.reserve(blocks);
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < 2000 && !music.allBuffersFilled(); ++i)
            SDL_Delay(1);
        ThreadActivity::begin();
        Clock::time_point start = Clock::now();
        std::memset(block, 0, sizeof block);
        game.getAudio(block, BlockFrames);
        Clock::time_point end = Clock::now();
        ThreadActivity::end();
        benchmark::DoNotOptimize(block);
        // The cues are reported on the main thread as they are heard, outside the block.
        music.hear();
        pass.allocations += ThreadActivity::allocations();
        pass.locks += ThreadActivity::locks();
        pass.microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    for (const auto& cue : music.getCues())
        if (cue.first <= music.getSongTime())
            ++pass.cuesFired;
    return pass;
}

void audioBenchmark(benchmark::State& state, int blocks, int passes) {
    DataFolder data(true);
    data.setCues(EarlyCues);
    std::vector<double> fastest(blocks, 1e30);
    Samples raw;
    long allocations = 0;
    long locks = 0;
    long cuesFired = 0;
    for (auto _ : state) {
        double total = 0.0;
        for (int p = 0; p < passes; ++p) {
            Pass pass = playPass(blocks);
            if (pass.microseconds.size() != static_cast<size_t>(blocks)) {
                state.SkipWithError("the song did not open");
                return;
            }
            for (int b = 0; b < blocks; ++b) {
                fastest[b] = std::min(fastest[b], pass.microseconds[b]);
                raw.add(pass.microseconds[b]);
                total += pass.microseconds[b];
            }
            allocations += pass.allocations;
            locks += pass.locks;
            cuesFired += pass.cuesFired;
        }
        state.SetIterationTime(total / 1e6);
    }
    Samples own;
    for (double t : fastest)
        own.add(t);
    size_t worst = std::max_element(fastest.begin(), fastest.end()) - fastest.begin();
    state.counters["max_us"] = own.max();
    state.counters["worst_block"] = static_cast<double>(worst);
    state.counters["median_us"] = own.median();
    state.counters["raw_max_us"] = raw.max();
    state.counters["raw_p999_us"] = raw.quantile(0.999);
    state.counters["block_us"] = BlockFrames * 1e6 / 44100.0;
    state.counters["allocations"] = allocations;
    state.counters["locks"] = locks;
    state.counters["cues_fired"] = cuesFired;
    state.counters["blocks"] = static_cast<double>(blocks) * passes;
}

} // namespace

void registerAudioBenchmark(int blocks, int passes) {
    benchmark::RegisterBenchmark("Audio/block_512", audioBenchmark, blocks, passes)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
