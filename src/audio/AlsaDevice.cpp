#include "audio/AlsaDevice.h"

#include "audio/LibraryChatter.h"
#include "audio/PortAudioCallback.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <chrono>
#include <iostream>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// What the stream's thread shares with the device; it outlives the device when a close is left
// to finish by itself.
struct AlsaDevice::Stream {
    snd_pcm_t* pcm = nullptr;
    PortAudioCallback* callback = nullptr;
    unsigned rate = 44100;
    snd_pcm_uframes_t period = 0;
    std::atomic<bool> stopping{false};
    // Whether the callback may still be reached: Attached, InCallback while a block is being
    // filled, Detached for good.
    enum { Attached, InCallback, Detached };
    std::atomic<int> link{Attached};
    std::atomic<bool> failed{false};
    std::atomic<uint64_t> framesPulled{0};
    std::shared_ptr<LibraryChatter> quiet;
    std::thread thread;

    ~Stream() {
        if (pcm)
            snd_pcm_close(pcm);
    }

    // Fills and writes one period at a time until told to stop or the device fails.
    void run() {
        // Where the system allows it (a real-time limit, or root), the stream's thread runs
        // before the game's others, as the audio libraries' own threads do; else as it is.
        sched_param priority{};
        priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        std::vector<float> block(2 * period);
        while (!stopping.load()) {
            int ready = snd_pcm_wait(pcm, 100);
            if (stopping.load())
                break;
            if (ready < 0 && snd_pcm_recover(pcm, ready, 1) < 0)
                break;
            snd_pcm_sframes_t room = snd_pcm_avail_update(pcm);
            if (room < 0) {
                if (snd_pcm_recover(pcm, static_cast<int>(room), 1) < 0)
                    break;
                continue;
            }
            if (static_cast<snd_pcm_uframes_t>(room) < period)
                continue;
            // The frames queued before this block are played first.
            snd_pcm_sframes_t queued = 0;
            if (snd_pcm_delay(pcm, &queued) < 0 || queued < 0)
                queued = 0;
            framesPulled.fetch_add(period);
            int expected = Attached;
            if (link.compare_exchange_strong(expected, InCallback)) {
                callback->getAudio(nullptr, block.data(), static_cast<int>(period),
                                   static_cast<double>(queued) / rate);
                link.store(Attached);
            } else {
                std::fill(block.begin(), block.end(), 0.0f);
            }
            snd_pcm_sframes_t written = snd_pcm_writei(pcm, block.data(), period);
            if (written < 0 && snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0)
                break;
        }
        if (!stopping.load())
            failed.store(true);
    }

    // From here on the callback is not reached; waits for a block that is being filled, which
    // never waits on anything.
    void detach() {
        int expected = Attached;
        while (!link.compare_exchange_weak(expected, Detached)) {
            if (expected == Detached)
                return;
            expected = Attached;
            std::this_thread::yield();
        }
    }
};

AlsaDevice::~AlsaDevice() {
    stop();
}

uint64_t AlsaDevice::getFramesPulled() const {
    return stream ? stream->framesPulled.load() : 0;
}

bool AlsaDevice::start(bool tell) {
    if (started)
        return false;
    auto opened = std::make_shared<Stream>();
    opened->quiet = std::make_shared<LibraryChatter>();
    LibraryChatter::quietAlsa();
    auto refuse = [tell](const char* line) {
        if (tell)
            std::cout << line << std::endl;
        return false;
    };
    if (snd_pcm_open(&opened->pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        opened->pcm = nullptr;
        return refuse("PortAudioDevice Error: Could not open stream.");
    }
    snd_pcm_t* pcm = opened->pcm;
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = static_cast<unsigned>(sampleRate);
    unsigned buffer = bufferMicroseconds;
    unsigned period = periodMicroseconds;
    bool set = snd_pcm_hw_params_any(pcm, hw) >= 0 &&
               snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
               snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_FLOAT) >= 0 &&
               snd_pcm_hw_params_set_channels(pcm, hw, 2) >= 0;
    if (set && snd_pcm_hw_params_test_rate(pcm, hw, rate, 0) < 0) {
        // The program always asks for 44100, hence the fixed wording.
        if (tell)
            std::cout << "44100Hz samplerate not supported, using 48000Hz." << std::endl;
        rate = 48000;
        if (snd_pcm_hw_params_test_rate(pcm, hw, rate, 0) < 0 && tell)
            std::cout << "48000Hz not supported either?" << std::endl;
    }
    set = set && snd_pcm_hw_params_set_rate(pcm, hw, rate, 0) >= 0 &&
          snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer, nullptr) >= 0 &&
          snd_pcm_hw_params_set_period_time_near(pcm, hw, &period, nullptr) >= 0 &&
          snd_pcm_hw_params(pcm, hw) >= 0;
    snd_pcm_uframes_t periodFrames = 0;
    snd_pcm_uframes_t bufferFrames = 0;
    if (!set || snd_pcm_hw_params_get_period_size(hw, &periodFrames, nullptr) < 0 ||
        snd_pcm_hw_params_get_buffer_size(hw, &bufferFrames) < 0 || periodFrames == 0)
        return refuse("PortAudioDevice Error: Could not open stream.");
    if (snd_pcm_prepare(pcm) < 0)
        return refuse("PortAudioDevice Error: Could not start stream.");

    sampleRate = rate;
    latency = static_cast<double>(bufferFrames) / rate;
    opened->rate = rate;
    opened->period = periodFrames;
    opened->callback = callback;
    Stream* running = opened.get();
    opened->thread = std::thread([running] { running->run(); });
    stream = opened;
    started = true;
    watch.start(nowSeconds(), sampleRate);
    return true;
}

bool AlsaDevice::isStalled() {
    if (!started)
        return false;
    // A device that reported its server gone is stalled at once; the watch catches the rest.
    return stream->failed.load() || watch.stalled(nowSeconds(), stream->framesPulled.load());
}

void AlsaDevice::stop() {
    if (started)
        close(2000);
}

void AlsaDevice::abandon(int waitMilliseconds) {
    if (started)
        close(waitMilliseconds);
}

void AlsaDevice::close(int waitMilliseconds) {
    started = false;
    std::shared_ptr<Stream> closing = std::move(stream);
    closing->detach();
    closing->stopping.store(true);
    // The stream's thread sees the stop within one wait (0.1 s) unless the library hangs; the
    // caller then goes on, and the last holder closes the device.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread closer([closing, done]() mutable {
        closing->thread.join();
        snd_pcm_drop(closing->pcm);
        done->set_value();
        closing.reset();
    });
    if (finished.wait_for(std::chrono::milliseconds(waitMilliseconds)) == std::future_status::ready)
        closer.join();
    else
        closer.detach();
}
