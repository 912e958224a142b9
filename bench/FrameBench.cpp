// The frame as the main loop runs it, through the real OpenGL drawer: begin, the playing state's
// frame (both places move, the active one draws), end (the buffer swap, which is also where a
// software renderer finishes its work). Each game frame is followed by a frame of only the
// full-screen layers no drawing of that place can avoid (the fill, the two background halves and
// the two grain halves), so both see the same machine at the same moment.

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "Samples.h"
#include "TallyingDrawer.h"

#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "assets/EmbeddedImages.h"
#include "drawing/ImageLoader.h"
#include "hospital/PresentPlayer.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

const int WarmUpFrames = 20;

unsigned load(Drawer* drawer, const unsigned char* bytes, unsigned size) {
    ImageLoader loader;
    ImageLoader::ImageData image = loader.loadImage(bytes, size);
    return drawer->loadImage(image.pixels, image.width, image.height);
}

// One game for both frame benchmarks: it starts in the future, as the real one does, and the
// hospital benchmark then switches it over.
struct Scene {
    Scene() : drawer(BenchWindow::drawer()) {
        Random::getGlobal().setCounter(7);
        game = std::make_unique<GamePlay>(nullptr);
        steps = std::make_unique<FrameStep>(*game);
        frame(); // the loading frame
        hospitalLeft = load(drawer, Images::hospital_l_jpg, Images::hospital_l_jpgSize);
        hospitalRight = load(drawer, Images::hospital_r_jpg, Images::hospital_r_jpgSize);
        futureLeft = load(drawer, Images::future_l_jpg, Images::future_l_jpgSize);
        futureRight = load(drawer, Images::future_r_jpg, Images::future_r_jpgSize);
        grainLeft = load(drawer, Images::druggrain_l_jpg, Images::druggrain_l_jpgSize);
        grainRight = load(drawer, Images::druggrain_r_jpg, Images::druggrain_r_jpgSize);
    }

    void frame() { steps->advance(drawer); }

    // What every frame of the place draws whatever happens in it, as the place draws it: no
    // music (the envelope stays 0), and the grain as drugged as the player is now (the ward's
    // player starts drugged; at alpha 0 the drawer leaves the grain out).
    void bareFrame(bool hospital) {
        drawer->beginDrawing();
        if (hospital) {
            drawer->fillRect(0, 0, 1280, 800, 255, 255, 255, 255);
            drawer->translate(0, 24);
            drawer->drawImage(hospitalLeft, 0, 0);
            drawer->drawImage(hospitalRight, 640, 0);
            drawer->translate(0, -24);
        } else {
            drawer->fillRect(0, 0, 1280, 800, 247, 255, 242, 255);
            drawer->drawImage(futureLeft, 0, 0);
            drawer->drawImage(futureRight, 640, 0);
        }
        const float grain = hospital ? game->getPresent().getPlayer()->getDrugged() * 0.66f
                                     : game->getFuture().getDruggedVal() * 0.45f;
        drawer->drawImage(grainLeft, 0, 0, 1, 1, 1, 1, 1, grain);
        drawer->drawImage(grainRight, 640, 0, 1, 1, 1, 1, 1, grain);
        drawer->endDrawing();
    }

    TallyingDrawer* drawer;
    std::unique_ptr<GamePlay> game;
    std::unique_ptr<FrameStep> steps;
    unsigned hospitalLeft, hospitalRight, futureLeft, futureRight, grainLeft, grainRight;
};

Scene& scene() {
    static Scene instance;
    return instance;
}

double millisecondsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void frameBenchmark(benchmark::State& state, bool hospital) {
    Scene& s = scene();
    if (hospital && s.game->getActiveLocation() != &s.game->getPresent()) {
        s.game->cue(Cue::Present);
        s.frame(); // the cue is carried out at the start of this frame
    }
    if ((s.game->getActiveLocation() == &s.game->getPresent()) != hospital) {
        state.SkipWithError("the wrong place is active");
        return;
    }
    for (int i = 0; i < WarmUpFrames; ++i) {
        s.frame();
        s.bareFrame(hospital);
    }

    Samples frames, bare;
    frames.reserve(state.max_iterations);
    bare.reserve(state.max_iterations);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        s.frame();
        Clock::time_point middle = Clock::now();
        s.bareFrame(hospital);
        Clock::time_point end = Clock::now();
        frames.add(millisecondsSince(start, middle));
        bare.add(millisecondsSince(middle, end));
        state.SetIterationTime(millisecondsSince(start, middle) / 1000.0);
    }
    state.counters["median_ms"] = frames.median();
    state.counters["p95_ms"] = frames.quantile(0.95);
    state.counters["max_ms"] = frames.max();
    state.counters["bare_median_ms"] = bare.median();
    state.counters["bare_p95_ms"] = bare.quantile(0.95);
}

} // namespace

void registerFrameBenchmarks(int frames) {
    benchmark::RegisterBenchmark("Frame/future", frameBenchmark, false)
        ->Iterations(frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Frame/hospital", frameBenchmark, true)
        ->Iterations(frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
