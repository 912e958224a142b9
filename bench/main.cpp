// The performance suite of the game. Runs every benchmark once, in a fixed order, then prints
// one table that sets each figure against its reference from this same run.
//
//   quorlin_bench [--quick] [Google Benchmark options]
//
// --quick runs fewer frames and blocks, for checking that the suite works rather than for
// figures. It needs an X display (scripts/bench.sh starts Xvfb when there is none) and oggdec.

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "CollectingReporter.h"
#include "DataFolder.h"
#include "ResultTable.h"

#include "app/StepSchedule.h"
#include "platform/HeapTuning.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

namespace {

// The real loop's rows, for the game binary measured ("game") or the one beside it ("compare").
void addLoopRows(ResultTable& table, const CollectingReporter& results, const std::string& build,
                 const std::string& label) {
    const std::string loop = "Loop/real_game";
    auto get = [&](const std::string& counter) { return results.get(loop, counter); };
    for (const char* size : {"1280", "1920"}) {
        const std::string game = build + "_" + size + "_";
        const std::string window = std::string(size) == "1280" ? "1280x800" : "1920x1080";
        const std::string goalMs = std::string(size) == "1280" ? "12" : "21";
        const double median = get(game + "median_ms");
        const double floor = get(std::string("floor_") + size + "_cpu_ms");
        table.addInfo(label + "real loop " + window + ": frames per second", get(game + "fps"),
                      1000.0 / median, "", "1000 / median interval");
        table.addMinRatio(label + "real loop " + window + ": frame interval p1 vs median",
                          get(game + "p1_ms"), median, "ms", "median", 0.8);
        table.addInfo(label + "real loop " + window + ": frame interval p99 vs median",
                      get(game + "p99_ms"), median, "ms", "median");
        table.addRatio(label + "real loop " + window + ": frame interval std dev",
                       get(game + "sd_ms"), 3.0, "ms", "budget", 1.0);
        table.addRatio(label + "real loop " + window + ": CPU per frame shown",
                       get(game + "cpu_ms"), std::stod(goalMs), "ms", "budget", 1.0);
        table.addInfo(label + "real loop " + window + ": CPU per frame shown vs the floor",
                      get(game + "cpu_ms"), floor, "ms", "one opaque full-screen quad");
    }
    const double steps = get(build + "_steps");
    table.addInfo(label + "game speed 1280x800: steps per second of wall time", steps,
                  get(build + "_1280_fps"), "", "frames shown per second");
    table.addMinRatio(label + "game speed with every core busy", get(build + "_steps_load"), steps,
                      "", "at rest", 0.95);
    table.addMinRatio(label + "game speed 1920x1080, llvmpipe on 2 threads",
                      get(build + "_steps_lp2"), steps, "", "at rest", 0.95);
}

void addRows(ResultTable& table, const CollectingReporter& results) {
    const double stepMs = 1000.0 / StepSchedule::StepsPerSecond;
    for (const char* place : {"hospital", "future"}) {
        std::string name = std::string("Frame/") + place;
        double median = results.get(name, "median_ms");
        table.addRatio(std::string("frame, ") + place + " active: median", median, stepMs, "ms",
                       "one step", 1.10);
        table.addRatio(std::string("frame, ") + place + " active: median vs bare layers", median,
                       results.get(name, "bare_median_ms"), "ms", "bare layers", 1.5);
    }
    table.addRatio("simulation: both places' move(), mean per frame",
                   results.get("Simulation/both_places", "mean_us"), 15.0, "us", "budget", 1.0);

    // A recording takes a digest every 30 steps: its cost is held against 1 % of a step.
    table.addRatio("replay recording: one state digest, hashed and written, mean",
                   results.get("Replay/digest", "mean_us"), stepMs * 10, "us", "1 % of a step",
                   1.0);
    table.addInfo("replay recording: one state digest, worst",
                  results.get("Replay/digest", "max_us"), stepMs * 10, "us", "1 % of a step");

    const std::string audio = "Audio/block_512";
    table.addRatio("audio block of 512 frames: worst case (own cost)", results.get(audio, "max_us"),
                   results.get(audio, "block_us"), "us", "of sound", 0.01);
    table.addInfo("audio block of 512 frames: worst raw time", results.get(audio, "raw_max_us"),
                  results.get(audio, "block_us"), "us", "of sound");
    table.addCount("audio blocks: heap allocations", results.get(audio, "allocations"), 0,
                   "operator new on the audio thread");
    double cues = results.get(audio, "cues_fired");
    table.addCount("audio blocks: locks beyond the cue queue's", results.get(audio, "locks") - cues,
                   0,
                   "locks taken less " + std::to_string(static_cast<int>(cues)) + " cue reports");

    const std::string decode = "Decode/whole_song";
    table.addRatio("decoding: CPU per second of song (fillBuffer)",
                   results.get(decode, "player_ms_per_s"), results.get(decode, "oggdec_ms_per_s"),
                   "ms", "oggdec", 1.1);
    table.addInfo("decoding: plain ov_read_float, same file", results.get(decode, "plain_ms_per_s"),
                  results.get(decode, "oggdec_ms_per_s"), "ms", "oggdec");

    const std::string startup = "Startup/whole_game";
    double decodeMs = results.get(startup, "decode_ms");
    table.addRatio("start-up: construction + textures (wall)", results.get(startup, "startup_ms"),
                   results.get(startup, "decode_upload_ms"), "ms", "decode + upload once", 1.3);
    table.addInfo("start-up: construction + textures (wall)", results.get(startup, "startup_ms"),
                  decodeMs, "ms", "image decode");
    table.addInfo("start-up: of which padding + upload", results.get(startup, "image_upload_ms"),
                  decodeMs, "ms", "image decode");
    table.addInfo("start-up: of which fonts", results.get(startup, "font_ms"), decodeMs, "ms",
                  "image decode");
    double textures = results.get(startup, "texture_kb") / 1024.0;
    double distinct = textures - results.get(startup, "repeated_texture_kb") / 1024.0;
    table.addInfo("start-up: textures of images loaded before",
                  results.get(startup, "repeated_texture_kb") / 1024.0, textures, "MiB",
                  "padded textures");
    double peak = results.get(startup, "peak_rss_kb") / 1024.0;
    table.addRatio(results.get(startup, "peak_reset") == 1
                       ? "start-up: peak resident memory (window open on)"
                       : "start-up: peak resident memory (whole process)",
                   peak, textures, "MiB", "padded textures", 1.5);
    table.addInfo("start-up: of which file-backed (libraries)",
                  results.get(startup, "file_rss_kb") / 1024.0, textures, "MiB", "padded textures");
    table.addRatio("start-up: resident growth over the open window",
                   peak - results.get(startup, "window_rss_kb") / 1024.0, distinct, "MiB",
                   "distinct padded textures", 1.2);
    table.addInfo("opening the window alone: peak resident",
                  results.get(startup, "window_peak_rss_kb") / 1024.0, textures, "MiB",
                  "padded textures");

    addLoopRows(table, results, "game", "");
    if (!std::isnan(results.get("Loop/real_game", "compare_steps")))
        addLoopRows(table, results, "compare", "(compared build) ");

    const std::string listing = "Listing/20000_entries";
    double bare = results.get(listing, "bare_ms");
    table.addRatio("folder of 20,000 entries: the game's walk (count, then each by index)",
                   results.get(listing, "walk_ms"), bare, "ms", "one bare listing", 1.5);
    table.addRatio("folder of 20,000 definitions: item factory and its interactions",
                   results.get(listing, "factory_ms"), 1000.0, "ms", "a second", 1.0);
}

} // namespace

int main(int argc, char** argv) {
    // As the game does: the start-up child and the references run under the same allocator.
    HeapTuning::returnLargeBuffers();
    if (argc > 1 && std::strcmp(argv[1], "--startup-child") == 0)
        return runStartupChild();
    if (argc > 3 && std::strcmp(argv[1], "--floor-child") == 0)
        return runFloorChild(std::atoi(argv[2]), std::atoi(argv[3]));

    bool quick = false;
    // Plain text unless asked otherwise: the output is mostly read from logs.
    char plain[] = "--benchmark_color=false";
    std::vector<char*> arguments = {argv[0], plain};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    // One scratch copy of the data folder with the real song for the whole run; benchmarks that
    // need other cues make their own.
    DataFolder data(true);
    std::string renderer;
    try {
        renderer = BenchWindow::renderer();
    } catch (const std::exception& error) {
        std::cerr << "quorlin_bench: " << error.what() << std::endl;
        return 1;
    }

    registerFrameBenchmarks(quick ? 60 : 600);
    registerSimulationBenchmark(quick ? 2000 : 30000);
    registerAudioBenchmark(quick ? 1800 : 2600, quick ? 2 : 3);
    registerDecodeBenchmark(quick ? 1 : 3);
    registerStartupBenchmark(quick ? 1 : 5);
    registerReplayBenchmark(quick ? 200 : 2000);
    registerListingBenchmark(quick ? 1 : 5);
    registerLoopBenchmark(quick ? 150 : 600);

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    ResultTable table;
    addRows(table, reporter);
    std::cout << "\nRenderer: " << renderer << "; " << std::thread::hardware_concurrency()
              << " cores" << (quick ? "; quick run, figures are rough" : "") << "\n\n";
    table.print(std::cout);
    std::cout << "\n" << table.missed() << " goals missed\n";
    return 0;
}
