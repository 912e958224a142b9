// A swap counter to preload into the game (LD_PRELOAD): every SDL_GL_SwapBuffers is timed, by
// the wall clock and by the CPU time of the whole process (every thread, the software
// renderer's included), and once enough frames are seen their times go to a file. It measures
// the real program from outside, whatever its loop does between swaps.
//
//   QW_SWAP_LOG=file   where the times go: one line per frame, "wall_ns cpu_ns"
//   QW_SWAP_SKIP=n     frames left out first (start-up, loading); 60 unless set
//   QW_SWAP_FRAMES=n   frames kept; 600 unless set
//
// The file is written once, whole (a temporary file renamed), when the last frame is in; the
// program then goes on as before.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

struct Frame {
    long long wall, cpu;
};

long long nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

struct Log {
    std::string path;
    long skip = 0, wanted = 0, seen = 0;
    std::vector<Frame> frames;
    bool done = false;

    Log() {
        const char* file = std::getenv("QW_SWAP_LOG");
        path = file ? file : "";
        skip = setting("QW_SWAP_SKIP", 60);
        wanted = setting("QW_SWAP_FRAMES", 600);
        frames.reserve(static_cast<size_t>(wanted > 0 ? wanted : 0));
        done = path.empty() || wanted <= 0;
    }

    void swapped() {
        if (done || seen++ < skip)
            return;
        frames.push_back({nanoseconds(CLOCK_MONOTONIC), nanoseconds(CLOCK_PROCESS_CPUTIME_ID)});
        if (static_cast<long>(frames.size()) < wanted)
            return;
        done = true;
        const std::string part = path + ".part";
        FILE* out = std::fopen(part.c_str(), "w");
        if (!out)
            return;
        for (const Frame& frame : frames)
            std::fprintf(out, "%lld %lld\n", frame.wall, frame.cpu);
        if (std::fclose(out) == 0)
            std::rename(part.c_str(), path.c_str());
    }
};

Log& log() {
    static Log instance;
    return instance;
}

} // namespace

// The game calls it through SDL 1.2 (or sdl12-compat); the real one is found next in line.
extern "C" void SDL_GL_SwapBuffers(void) {
    using Swap = void (*)();
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    if (real)
        real();
    log().swapped();
}
