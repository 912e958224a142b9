// The start-up of a game: the playing state's construction (both places and the music player,
// which opens the song, decodes its first buffers and starts its thread) and its first frame
// (every texture loaded behind the white screen), in a fresh process each time, against
// decoding every embedded image once with the image loader and making it a texture. The fresh
// process also gives the peak resident memory, set against the texture memory the game asked
// for.

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "Samples.h"
#include "TallyingDrawer.h"

#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "drawing/ImageCatalogue.h"
#include "drawing/ImageLoader.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* ResultPrefix = "startup-result";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A field of /proc/self/status in kB ("RssAnon", "RssFile").
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == field + ":" && status >> value)
            return value;
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Sets the kernel's peak resident figure (VmHWM) back to the present one, so that the peak read
// later belongs to what happens after. Opening the window can peak higher than the game ever
// does (it does when another OpenGL client is on the display), and that is not the game's.
bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

long peakResidentKb() {
    long peak = statusKb("VmHWM");
    if (peak >= 0)
        return peak;
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double decodeEveryEmbeddedImage() {
    Clock::time_point start = Clock::now();
    ImageLoader loader;
    for (const ImageCatalogue::Entry& entry : ImageCatalogue::entries()) {
        ImageLoader::ImageData image = loader.loadImage(entry.data, entry.size);
        benchmark::DoNotOptimize(image.pixels);
        delete[] image.pixels;
    }
    return millisecondsSince(start);
}

// The least a start-up can do: each distinct image decoded once and uploaded once, here into
// this process's own window. The textures are given back afterwards.
double decodeAndUploadEveryEmbeddedImage() {
    TallyingDrawer* drawer = BenchWindow::drawer();
    std::vector<unsigned> handles;
    Clock::time_point start = Clock::now();
    ImageLoader loader;
    for (const ImageCatalogue::Entry& entry : ImageCatalogue::entries()) {
        ImageLoader::ImageData image = loader.loadImage(entry.data, entry.size);
        handles.push_back(drawer->loadImage(image.pixels, image.width, image.height));
    }
    // The upload is finished only when the driver has the pixels.
    drawer->beginDrawing();
    drawer->endDrawing();
    const double ms = millisecondsSince(start);
    for (unsigned handle : handles)
        drawer->releaseImage(handle);
    return ms;
}

// Runs this program as a start-up child and returns the figures it printed.
std::map<std::string, double> startChild() {
    std::map<std::string, double> figures;
    int out[2];
    if (pipe(out) != 0)
        return figures;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {"quorlin_bench", "--startup-child", nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr,
                              const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return figures;
    }
    std::string output;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(ResultPrefix, 0) != 0)
            continue;
        std::istringstream words(line.substr(std::string(ResultPrefix).size()));
        std::string word;
        while (words >> word) {
            size_t equals = word.find('=');
            if (equals != std::string::npos)
                figures[word.substr(0, equals)] = std::stod(word.substr(equals + 1));
        }
    }
    return figures;
}

void startupBenchmark(benchmark::State& state, int runs) {
    std::map<std::string, Samples> children;
    Samples decode;
    Samples decodeUpload;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            std::map<std::string, double> figures = startChild();
            if (figures.count("startup_ms") == 0) {
                state.SkipWithError("the start-up child printed no figures");
                return;
            }
            for (const auto& figure : figures)
                children[figure.first].add(figure.second);
            decode.add(decodeEveryEmbeddedImage());
            decodeUpload.add(decodeAndUploadEveryEmbeddedImage());
        }
    }
    for (const auto& figure : children)
        state.counters[figure.first] = figure.second.median();
    state.counters["decode_ms"] = decode.median();
    state.counters["decode_upload_ms"] = decodeUpload.median();
    state.counters["images"] = static_cast<double>(ImageCatalogue::entries().size());
}

} // namespace

int runStartupChild() {
    TallyingDrawer* drawer = BenchWindow::drawer();
    // The software renderer compiles its pipeline for the first fill and the first textured
    // quad; that is the driver's start-up, not the game's, so it happens before the clock runs.
    drawer->beginDrawing();
    drawer->fillRect(0, 0, 1280, 800, 255, 255, 255, 255);
    drawer->drawImage(OpenGLDrawer::lineImage, 0, 0);
    drawer->endDrawing();
    const std::size_t windowBytes = drawer->getTextureBytes();
    const long windowPeakKb = peakResidentKb();
    const bool peakReset = resetPeakResident();
    const long windowKb = residentKb();

    Clock::time_point start = Clock::now();
    GamePlay* game = new GamePlay(nullptr);
    const double constructMs = millisecondsSince(start);
    Clock::time_point frame = Clock::now();
    FrameStep* steps = new FrameStep(*game);
    steps->advance(drawer);
    const double texturesMs = millisecondsSince(frame);
    const double startupMs = millisecondsSince(start);
    const long peakKb = peakResidentKb();
    struct mallinfo2 heap = mallinfo2();

    std::printf(
        "%s startup_ms=%.3f construct_ms=%.3f textures_ms=%.3f image_upload_ms=%.3f "
        "font_ms=%.3f window_rss_kb=%ld window_peak_rss_kb=%ld peak_reset=%d "
        "peak_rss_kb=%ld anon_rss_kb=%ld file_rss_kb=%ld "
        "heap_in_use_kb=%zu heap_free_kb=%zu heap_mmapped_kb=%zu texture_kb=%.1f image_kb=%.1f "
        "window_texture_kb=%.1f textures=%zu repeated_textures=%zu "
        "repeated_texture_kb=%.1f\n",
        ResultPrefix, startupMs, constructMs, texturesMs, drawer->getImageSeconds() * 1000.0,
        drawer->getFontSeconds() * 1000.0, windowKb, windowPeakKb, peakReset ? 1 : 0, peakKb,
        statusKb("RssAnon"), statusKb("RssFile"), heap.uordblks / 1024, heap.fordblks / 1024,
        heap.hblkhd / 1024, drawer->getTextureBytes() / 1024.0, drawer->getImageBytes() / 1024.0,
        windowBytes / 1024.0, drawer->getTextureCount(), drawer->getRepeatedCount(),
        drawer->getRepeatedBytes() / 1024.0);
    std::fflush(stdout);
    // The figures are out; the player's orderly shutdown (a 600 ms wait) has nothing to add.
    std::_Exit(0);
}

void registerStartupBenchmark(int runs) {
    benchmark::RegisterBenchmark("Startup/whole_game", startupBenchmark, runs)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
}
