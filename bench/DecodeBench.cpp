// The song decoder's CPU time per second of song, through the player's own path (fillBuffer:
// seek to the read position, then ov_read_float into a quarter-second buffer) over the whole
// song, against the reference decoder of the Vorbis tools (oggdec) decoding the same file in a
// child process. A plain sequential ov_read_float decode of the file is measured too, to tell
// the library's share from the player's.

#include "Benchmarks.h"
#include "DataFolder.h"
#include "Samples.h"

#include "audio/Music.h"
#include "platform/FilePath.h"

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

double threadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The length of the first logical stream (the part the player plays) in frames, and its rate.
bool songLength(const std::string& path, long& frames, long& rate) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    frames = static_cast<long>(ov_pcm_total(&file, 0));
    vorbis_info* info = ov_info(&file, 0);
    rate = info ? info->rate : 44100;
    ov_clear(&file);
    return frames > 0;
}

// CPU seconds of a plain front-to-back decode of the first stream.
double plainDecode(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return 0.0;
    double start = threadCpuSeconds();
    int stream = 0;
    float** pcm = nullptr;
    while (ov_read_float(&file, &pcm, Music::BUFFER_FRAMES, &stream) > 0 && stream == 0)
        benchmark::DoNotOptimize(pcm);
    double seconds = threadCpuSeconds() - start;
    ov_clear(&file);
    return seconds;
}

// CPU seconds (user and system) of oggdec decoding the file to nowhere; negative on failure.
double oggdecCpuSeconds(const std::string& path) {
    const char* argv[] = {"oggdec", "--quiet", "--output", "/dev/null", path.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "oggdec", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0)
        return -1.0;
    int status = 0;
    rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

void decodeBenchmark(benchmark::State& state, int runs) {
    DataFolder data(true);
    const std::string path =
        FilePath::getDataFilesDir().getChild("sounds").getChild("music.ogg").getPath();
    long frames = 0;
    long rate = 0;
    if (!songLength(path, frames, rate)) {
        state.SkipWithError("the song could not be opened");
        return;
    }
    const double songSeconds = static_cast<double>(frames) / rate;
    // Enough buffers to cover the song once; the player loops to its start at the end.
    const long fills = (frames + Music::BUFFER_FRAMES - 1) / Music::BUFFER_FRAMES;
    const double decodedSeconds = static_cast<double>(fills) * Music::BUFFER_FRAMES / rate;

    Samples player, plain, oggdec;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            Music music(nullptr);
            // The decoding thread's first pass refills all three buffers; after it, with no one
            // playing them, the thread only sleeps and this thread may use the decoder.
            for (int i = 0; i < 5000 && !music.allBuffersFilled(); ++i)
                SDL_Delay(1);
            double start = threadCpuSeconds();
            for (long i = 0; i < fills; ++i)
                music.fillBuffer(0);
            player.add((threadCpuSeconds() - start) / decodedSeconds * 1000.0);
            plain.add(plainDecode(path) / songSeconds * 1000.0);
            double reference = oggdecCpuSeconds(path);
            if (reference < 0) {
                state.SkipWithError("oggdec (vorbis-tools) did not run");
                return;
            }
            oggdec.add(reference / songSeconds * 1000.0);
        }
    }
    state.counters["player_ms_per_s"] = player.median();
    state.counters["plain_ms_per_s"] = plain.median();
    state.counters["oggdec_ms_per_s"] = oggdec.median();
    state.counters["song_s"] = songSeconds;
}

} // namespace

void registerDecodeBenchmark(int runs) {
    benchmark::RegisterBenchmark("Decode/whole_song", decodeBenchmark, runs)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
}
