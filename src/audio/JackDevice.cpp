#include "audio/JackDevice.h"

#include "audio/LibraryChatter.h"
#include "audio/PortAudioCallback.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <iostream>
#include <jack/jack.h>
#include <mutex>
#include <thread>

namespace {

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void dropMessage(const char*) {}

// libjack's process-wide state is set up with a process's first client and torn down with its
// last; a client opened before a dead server's client was closed (on another thread) was seen
// to crash the close inside libjack. Opening and closing are done one at a time, and a new
// client is opened only once the old one is closed (see start).
std::mutex& openAndClose() {
    // Never destroyed: a close left hanging at the program's end may still hold it.
    static auto* lock = new std::mutex;
    return *lock;
}

// Takes openAndClose() within about the time given, polled: a timed mutex's clock-based lock is
// not seen by ThreadSanitizer, which then reports each of its unlocks as a fault.
bool takeWithin(std::unique_lock<std::mutex>& hold, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!hold.try_lock()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// What libjack's threads share with the device; it outlives the device when a close is left to
// finish by itself.
struct JackDevice::Client {
    // The callback is given at most this many frames at a time, so that a server with longer
    // periods needs no other buffer.
    static constexpr jack_nframes_t chunk = 1024;

    jack_client_t* handle = nullptr;
    jack_port_t* ports[2] = {nullptr, nullptr};
    PortAudioCallback* callback = nullptr;
    double rate = 44100.0;
    // Whether the callback may still be reached: Attached, InCallback while a block is being
    // filled, Detached for good.
    enum { Attached, InCallback, Detached };
    std::atomic<int> link{Attached};
    std::atomic<bool> gone{false};
    std::atomic<uint64_t> framesPulled{0};
    // From the cycle's start until what it writes is played, as the server last told it.
    std::atomic<jack_nframes_t> latencyFrames{0};
    float block[2 * chunk] = {};
    std::shared_ptr<LibraryChatter> quiet;

    ~Client() {
        if (handle) {
            std::lock_guard<std::mutex> hold(openAndClose());
            closeHandle();
        }
    }

    // With openAndClose() held.
    void closeHandle() {
        if (handle)
            jack_client_close(handle);
        handle = nullptr;
    }

    static int process(jack_nframes_t frames, void* self) {
        static_cast<Client*>(self)->fill(frames);
        return 0;
    }

    // libjack's thread: the server is gone or threw the client out.
    static void shutdown(jack_status_t, const char*, void* self) {
        static_cast<Client*>(self)->gone.store(true);
    }

    jack_nframes_t playbackLatency() const {
        jack_latency_range_t range{0, 0};
        jack_port_get_latency_range(ports[0], JackPlaybackLatency, &range);
        return range.max;
    }

    void fill(jack_nframes_t frames) {
        auto* left = static_cast<float*>(jack_port_get_buffer(ports[0], frames));
        auto* right = static_cast<float*>(jack_port_get_buffer(ports[1], frames));
        framesPulled.fetch_add(frames);
        jack_nframes_t latency = playbackLatency();
        latencyFrames.store(latency);
        int expected = Attached;
        if (!callback || !link.compare_exchange_strong(expected, InCallback)) {
            std::memset(left, 0, sizeof(float) * frames);
            std::memset(right, 0, sizeof(float) * frames);
            return;
        }
        // What this cycle writes is played its ports' playback latency after the cycle began;
        // the cycle began a little before this callback.
        double sinceStart = 0.0;
        jack_nframes_t cycleFrame = 0;
        jack_time_t cycleStart = 0;
        jack_time_t nextCycle = 0;
        float period = 0.0f;
        if (jack_get_cycle_times(handle, &cycleFrame, &cycleStart, &nextCycle, &period) == 0) {
            jack_time_t now = jack_get_time();
            if (now > cycleStart)
                sinceStart = static_cast<double>(now - cycleStart) * 1e-6;
        }
        double delay = static_cast<double>(latency) / rate - sinceStart;
        for (jack_nframes_t done = 0; done < frames; done += chunk) {
            jack_nframes_t count = std::min(chunk, frames - done);
            callback->getAudio(nullptr, block, static_cast<int>(count),
                               std::max(0.0, delay + static_cast<double>(done) / rate));
            for (jack_nframes_t i = 0; i < count; ++i) {
                left[done + i] = block[2 * i];
                right[done + i] = block[2 * i + 1];
            }
        }
        link.store(Attached);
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

JackDevice::~JackDevice() {
    stop();
}

double JackDevice::getLatency() const {
    return client ? static_cast<double>(client->latencyFrames.load()) / sampleRate : 0.0;
}

uint64_t JackDevice::getFramesPulled() const {
    return client ? client->framesPulled.load() : 0;
}

bool JackDevice::start(bool tell) {
    if (started)
        return false;
    auto opened = std::make_shared<Client>();
    opened->quiet = std::make_shared<LibraryChatter>();
    if (!LibraryChatter::wanted()) {
        jack_set_error_function(dropMessage);
        jack_set_info_function(dropMessage);
    }
    answered = false;
    // A close that a frozen server holds keeps the device from opening another client, until
    // the server answers again.
    if (pendingClose.valid()) {
        if (pendingClose.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
            return false;
        pendingClose = std::future<void>();
    }
    std::unique_lock<std::mutex> hold(openAndClose(), std::defer_lock);
    if (!takeWithin(hold, std::chrono::seconds(5)))
        return false;
    // A retry waits for the player's server to come back rather than starting one.
    jack_options_t options = startedBefore ? JackNoStartServer : JackNullOption;
    opened->handle = jack_client_open("QuorlinsWar", options, nullptr);
    answered = opened->handle != nullptr;
    if (!answered)
        return false;
    auto refuse = [tell, &opened](const char* line) {
        if (tell)
            std::cout << line << std::endl;
        opened->closeHandle();
        return false;
    };
    jack_client_t* handle = opened->handle;
    unsigned rate = jack_get_sample_rate(handle);
    if (rate != 44100) {
        // The program always asks for 44100, hence the fixed wording.
        if (tell)
            std::cout << "44100Hz samplerate not supported, using 48000Hz." << std::endl;
        if (rate != 48000) {
            if (tell)
                std::cout << "48000Hz not supported either?" << std::endl;
            return refuse("PortAudioDevice Error: Could not open stream.");
        }
    }
    const char* names[2] = {"left", "right"};
    for (int i = 0; i < 2; ++i) {
        opened->ports[i] =
            jack_port_register(handle, names[i], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (!opened->ports[i])
            return refuse("PortAudioDevice Error: Could not open stream.");
    }
    opened->rate = rate;
    opened->callback = callback;
    jack_set_process_callback(handle, &Client::process, opened.get());
    jack_on_info_shutdown(handle, &Client::shutdown, opened.get());
    if (jack_activate(handle) != 0)
        return refuse("PortAudioDevice Error: Could not start stream.");
    // Heard where the system plays, as other players' clients are.
    if (const char** playback = jack_get_ports(handle, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                               JackPortIsPhysical | JackPortIsInput)) {
        for (int i = 0; i < 2 && playback[i]; ++i)
            jack_connect(handle, jack_port_name(opened->ports[i]), playback[i]);
        // libjack hands the list out as const; its own free takes it back.
        jack_free(static_cast<void*>(const_cast<char**>(playback)));
    }
    sampleRate = rate;
    opened->latencyFrames.store(opened->playbackLatency());
    client = opened;
    started = true;
    startedBefore = true;
    watch.start(nowSeconds(), sampleRate);
    return true;
}

bool JackDevice::isStalled() {
    if (!started)
        return false;
    // A client the server let go of is stalled at once; the watch catches a server that froze.
    return client->gone.load() || watch.stalled(nowSeconds(), client->framesPulled.load());
}

void JackDevice::stop() {
    if (started)
        close(2000);
}

void JackDevice::abandon(int waitMilliseconds) {
    if (started)
        close(waitMilliseconds);
}

void JackDevice::close(int waitMilliseconds) {
    started = false;
    std::shared_ptr<Client> closing = std::move(client);
    closing->detach();
    // A frozen server can hold the close for good; the caller then goes on, and the client is
    // left to close by itself.
    auto done = std::make_shared<std::promise<void>>();
    pendingClose = done->get_future();
    std::thread closer([closing, done]() mutable {
        {
            std::lock_guard<std::mutex> hold(openAndClose());
            closing->closeHandle();
        }
        done->set_value();
        closing.reset();
    });
    if (pendingClose.wait_for(std::chrono::milliseconds(waitMilliseconds)) ==
        std::future_status::ready) {
        closer.join();
        pendingClose = std::future<void>();
    } else {
        closer.detach();
    }
}
