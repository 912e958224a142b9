// The real program's loop, measured from outside. The game runs in a window of its own with a
// swap counter preloaded (swaplog/SwapLog.cpp), which times every frame it shows by the wall
// clock and by the CPU time of the whole process, every thread (the software renderer's too).
// From that: frames per second, the distribution of the intervals between frames, and the CPU
// per frame shown, in a 1280 x 800 and a 1920 x 1080 window. The floor is this program drawing
// one opaque full-screen picture a frame through the same drawer into a window of the same size,
// measured the same way in the same run. The game speed comes from a recording (-rec): its
// digests count the simulation steps, read as they are written; at rest, with every core kept
// busy, and with the software renderer on two threads.
//
// QW_BENCH_GAME names another game binary to measure; QW_BENCH_COMPARE a second one measured
// beside it in the same run (a build from before a change), interleaved run by run.

#include "Benchmarks.h"
#include "Samples.h"

#include "drawing/OpenGLDrawer.h"

#include "TempDir.h"

#include <SDL/SDL.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Environment = std::map<std::string, std::string>;

struct Size {
    int width, height;
};
const Size Sizes[] = {{1280, 800}, {1920, 1080}};

// Frames left out at the start: the loading frame, the software renderer compiling its first
// pipelines, the first swaps.
const int SkippedFrames = 150;

std::string gameBinary() {
    const char* chosen = std::getenv("QW_BENCH_GAME");
    return chosen && *chosen ? chosen : QW_GAME_BINARY;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Starts the program with the environment changed as given; 0 when it cannot.
pid_t spawn(const std::vector<std::string>& arguments, const Environment& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        if (changes.count(text.substr(0, text.find('='))) == 0)
            entries.push_back(text);
    }
    for (const auto& change : changes)
        entries.push_back(change.first + "=" + change.second);
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : entries)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The game's own lines would only crowd the benchmark's report.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

// Asks the program to end, and makes it after a few seconds.
void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool exited(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

struct Frames {
    bool measured = false;
    Samples intervals; // ms
    double perSecond = 0.0;
    double cpuPerFrame = 0.0; // ms
};

// The swap counter's lines ("wall_ns cpu_ns", one per frame shown).
Frames readLog(const std::string& path) {
    Frames frames;
    std::ifstream in(path);
    long long wall = 0, cpu = 0, firstWall = -1, firstCpu = 0, lastWall = 0, lastCpu = 0;
    long count = 0;
    while (in >> wall >> cpu) {
        if (firstWall < 0) {
            firstWall = wall;
            firstCpu = cpu;
        } else {
            frames.intervals.add((wall - lastWall) / 1e6);
        }
        lastWall = wall;
        lastCpu = cpu;
        ++count;
    }
    if (count < 10)
        return frames;
    frames.measured = true;
    frames.perSecond = (count - 1) / ((lastWall - firstWall) / 1e9);
    frames.cpuPerFrame = (lastCpu - firstCpu) / 1e6 / (count - 1);
    return frames;
}

// Runs the program with the swap counter until it has shown that many frames.
Frames measureFrames(const std::vector<std::string>& arguments, int frames) {
    TempDir home;
    const std::string log = home.file("swaps");
    Environment changes = {{"HOME", home.path()},
                           {"LD_PRELOAD", QW_SWAPLOG_LIBRARY},
                           {"QW_SWAP_LOG", log},
                           {"QW_SWAP_SKIP", std::to_string(SkippedFrames)},
                           {"QW_SWAP_FRAMES", std::to_string(frames)}};
    pid_t pid = spawn(arguments, changes);
    if (pid == 0)
        return {};
    const Clock::time_point start = Clock::now();
    bool ended = false;
    while (access(log.c_str(), R_OK) != 0 && secondsSince(start) < 120.0) {
        if (exited(pid)) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended)
        stop(pid);
    return readLog(log);
}

std::vector<std::string> gameWindow(const std::string& binary, Size size,
                                    const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments = {
        binary, "-win", "-w", std::to_string(size.width), "-h", std::to_string(size.height), "-ns"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The number of the last digest in a recording: the steps taken when it was written.
long lastDigest(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    long steps = -1;
    while (std::getline(in, line))
        if (line.rfind("d ", 0) == 0)
            steps = std::strtol(line.c_str() + 2, nullptr, 10);
    return steps;
}

// Waits for the next digest after the one seen: its steps and the moment it appeared.
bool nextDigest(const std::string& path, long after, long& steps, Clock::time_point& when,
                pid_t pid) {
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < 60.0 && !exited(pid)) {
        steps = lastDigest(path);
        if (steps > after) {
            when = Clock::now();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Keeps every core busy while it lives, as other programs on a loaded machine would.
class Load {
  public:
    explicit Load(bool on) {
        for (unsigned i = 0; on && i < std::thread::hardware_concurrency(); ++i)
            threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!done.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~Load() {
        done = true;
        for (std::thread& thread : threads)
            thread.join();
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

  private:
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
};

// Steps per second of wall time: the game records; the steps between two digests some seconds
// apart, timed as each digest appears.
double stepsPerSecond(const std::string& binary, Size size, const Environment& extra, bool load,
                      double seconds) {
    TempDir home;
    const std::string recording = home.file("steps.rec");
    Environment changes = extra;
    changes["HOME"] = home.path();
    pid_t pid = spawn(gameWindow(binary, size, {"-rec", recording}), changes);
    if (pid == 0)
        return NAN;
    double result = NAN;
    long first = 0, last = 0;
    Clock::time_point from, to;
    // The first digests come while loading; the count starts a few after.
    if (nextDigest(recording, 90, first, from, pid)) {
        Load busy(load);
        if (nextDigest(recording, first, first, from, pid)) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            if (nextDigest(recording, lastDigest(recording), last, to, pid))
                result = (last - first) / std::chrono::duration<double>(to - from).count();
        }
    }
    stop(pid);
    return result;
}

void addFrames(benchmark::State& state, const std::string& prefix, const Frames& frames) {
    if (!frames.measured) {
        state.counters[prefix + "missing"] = 1;
        return;
    }
    state.counters[prefix + "fps"] = frames.perSecond;
    state.counters[prefix + "median_ms"] = frames.intervals.median();
    state.counters[prefix + "p1_ms"] = frames.intervals.quantile(0.01);
    state.counters[prefix + "p99_ms"] = frames.intervals.quantile(0.99);
    state.counters[prefix + "sd_ms"] = frames.intervals.deviation();
    state.counters[prefix + "cpu_ms"] = frames.cpuPerFrame;
}

void loopBenchmark(benchmark::State& state, int frames) {
    const std::string binary = gameBinary();
    const char* compare = std::getenv("QW_BENCH_COMPARE");
    const bool comparing = compare && *compare;
    for (auto _ : state) {
        for (Size size : Sizes) {
            const std::string suffix = "_" + std::to_string(size.width);
            addFrames(state, "game" + suffix + "_",
                      measureFrames(gameWindow(binary, size), frames));
            if (comparing)
                addFrames(state, "compare" + suffix + "_",
                          measureFrames(gameWindow(compare, size), frames));
            addFrames(state, "floor" + suffix + "_",
                      measureFrames({"/proc/self/exe", "--floor-child", std::to_string(size.width),
                                     std::to_string(size.height)},
                                    frames));
        }
        const double seconds = frames < 300 ? 2.0 : 6.0;
        const Size small = Sizes[0], large = Sizes[1];
        const std::vector<std::pair<std::string, std::string>> builds =
            comparing ? std::vector<std::pair<std::string, std::string>>{{"game", binary},
                                                                         {"compare", compare}}
                      : std::vector<std::pair<std::string, std::string>>{{"game", binary}};
        for (const auto& build : builds) {
            state.counters[build.first + "_steps"] =
                stepsPerSecond(build.second, small, {}, false, seconds);
            state.counters[build.first + "_steps_load"] =
                stepsPerSecond(build.second, small, {}, true, seconds);
            state.counters[build.first + "_steps_lp2"] =
                stepsPerSecond(build.second, large, {{"LP_NUM_THREADS", "2"}}, false, seconds);
        }
    }
}

} // namespace

int runFloorChild(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    OpenGLDrawer drawer(1280, 800);
    if (!drawer.initialise(static_cast<unsigned short>(width), static_cast<unsigned short>(height),
                           false, 0))
        return 1;
    // An opaque picture of the whole logical screen, not one flat colour, so that sampling it
    // is real work.
    const unsigned w = 1280, h = 800;
    unsigned char* pixels = new unsigned char[w * h * 4];
    for (unsigned i = 0; i < w * h; ++i) {
        pixels[i * 4] = static_cast<unsigned char>(i * 7);
        pixels[i * 4 + 1] = static_cast<unsigned char>(i / w * 3);
        pixels[i * 4 + 2] = static_cast<unsigned char>(i % w);
        pixels[i * 4 + 3] = 255;
    }
    const unsigned picture = drawer.loadImage(pixels, w, h);
    // At the display's usual rate, as a game that waits for the refresh would draw.
    const auto period = std::chrono::microseconds(16667);
    Clock::time_point next = Clock::now();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                return 0; // the bench's SIGTERM, as SDL reports it
        drawer.beginDrawing();
        drawer.drawImage(picture, 0, 0);
        drawer.endDrawing();
        next += period;
        std::this_thread::sleep_until(next);
    }
}

void registerLoopBenchmark(int frames) {
    benchmark::RegisterBenchmark("Loop/real_game", loopBenchmark, frames)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
}
