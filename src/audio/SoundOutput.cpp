#include "audio/SoundOutput.h"

#include "audio/AlsaDevice.h"
#include "audio/HeardClock.h"
#include "audio/JackDevice.h"
#include "audio/Music.h"
#include "audio/PortAudioDevice.h"
#include "audio/SoundEffects.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// The silent clock catches a long frame (the first one loads every texture) up over the next
// passes rather than at once, so that the decoder keeps ahead.
const int64_t maxSilentFramesPerPass = 4096;
const int silentBlock = 512;

} // namespace

SoundOutput::SoundOutput() : shared(std::make_shared<Shared>()) {}

SoundOutput::~SoundOutput() {
    quit();
}

void SoundOutput::start(Music* music, bool sound, bool musicHeard, const std::string& api) {
    if (started)
        return;
    if (api == "ALSA") {
        start(music, sound, musicHeard, std::make_unique<AlsaDevice>());
    } else if (api == "JACK") {
        auto jack = std::make_unique<JackDevice>();
        const JackDevice* tried = jack.get();
        start(music, sound, musicHeard, std::move(jack));
        if (sound && !isStreaming() && !tried->foundServer()) {
            // No JACK server to be reached: the system's default device, as where JACK is
            // missing.
            shared->device = std::make_unique<AlsaDevice>();
            startDevice(true);
        }
    } else {
        auto portAudio = std::make_unique<PortAudioDevice>();
        portAudio->setAPI(api);
        start(music, sound, musicHeard, std::move(portAudio));
    }
}

void SoundOutput::start(Music* music, bool sound, bool musicHeard,
                        std::unique_ptr<OutputDevice> device) {
    if (started)
        return;
    started = true;
    shared->music = music;
    shared->musicHeard = musicHeard;
    shared->device = std::move(device);
    startDevice(sound);
}

void SoundOutput::startDevice(bool sound) {
    OutputDevice& output = *shared->device;
    output.setCallback(shared.get());
    output.setNumChannels(0, 2);
    output.setSamplerate(44100.0);
    if (sound && output.start()) {
        shared->rate.store(output.getSamplerate());
        shared->streaming.store(true, std::memory_order_release);
    }
}

bool SoundOutput::isStreaming() const {
    return shared->streaming.load(std::memory_order_acquire);
}

void SoundOutput::pause(bool paused) {
    if (paused == pausedHere)
        return;
    pausedHere = paused;
    shared->paused.store(paused, std::memory_order_release);
    // The silent clock starts again from where it stood.
    silentStarted = false;
}

void SoundOutput::pass() {
    if (!started || shared->closed.load())
        return;
    Music* music = shared->music;
    int64_t now = HeardClock::nowMicros();
    OutputDevice& device = *shared->device;
    // After the game itself stood still, the passes before tell nothing of the stream's pace.
    if (now - lastPass > 1000000)
        historyCount = 0;
    lastPass = now;

    if (isStreaming() && music) {
        history[historyNext] = {now, music->getHeardClock().heardBy(now)};
        historyNext = (historyNext + 1) % historyLength;
        historyCount = std::min(historyCount + 1, historyLength);
    }

    if (isStreaming() && !retrying && device.isStalled()) {
        std::cout << "The sound device is not being served; the game goes on without sound."
                  << std::endl;
        // From here on the stream's thread no longer mixes; its library is left to stop by
        // itself, so that a server that no longer answers cannot hold the frame.
        shared->streaming.store(false, std::memory_order_release);
        device.abandon(0);
        goSilent(music ? undisturbedPosition(now) : 0, now);
        startRetrying();
    }

    if (!isStreaming()) {
        if (!pausedHere)
            pullSilently(now, maxSilentFramesPerPass);
        if (retrying && shared->reopened.load(std::memory_order_acquire)) {
            retrier.join();
            retrying = false;
            // The new stream plays silence until it has asked for its first block; the song
            // then moves over to it at the story's position.
        }
        // A device takes its first buffer whether or not a server plays it (a frozen one does
        // not): only a stream asked for more than any buffer holds is served.
        if (!retrying && device.isStarted()) {
            if (device.isStalled()) {
                device.abandon(0);
                startRetrying();
            } else if (static_cast<double>(device.getFramesPulled()) >
                       servedSeconds * device.getSamplerate()) {
                // What the new stream plays first is heard a buffer later, so that much of the
                // song is passed over unheard and the story does not wait; the story still
                // hears it on the silent clock's time, not at once.
                pullSilently(now + static_cast<int64_t>(device.getLatency() * 1e6), 16384, true);
                shared->rate.store(device.getSamplerate());
                shared->streaming.store(true, std::memory_order_release);
                std::cout << "The sound device is back; the music goes on." << std::endl;
            }
        }
    }
}

int64_t SoundOutput::undisturbedPosition(int64_t now) const {
    // A failing stream is often still asked for blocks, only fewer and fewer: the heard clock
    // then falls behind before the watch gives up. The story goes on from the last moment it
    // kept pace, which is the one that puts it furthest on by now.
    double rate = shared->rate.load();
    int64_t best = shared->music->getHeardClock().projectedTo(now);
    for (int i = 0; i < historyCount; ++i) {
        const Sample& sample = history[i];
        best = std::max(
            best, sample.frame +
                      static_cast<int64_t>(static_cast<double>(now - sample.micros) * rate / 1e6));
    }
    return best;
}

void SoundOutput::goSilent(int64_t fromFrame, int64_t nowMicros) {
    silentStarted = true;
    silentFrame = fromFrame;
    silentMicros = nowMicros;
}

void SoundOutput::pullSilently(int64_t now, int64_t maxFrames, bool ahead) {
    Music* music = shared->music;
    if (!music)
        return;
    if (!silentStarted) {
        goSilent(music->getSongFrames(), now);
        return;
    }
    // Counted from one instant in whole frames, so the silent clock keeps exact time.
    int64_t target = silentFrame + (now - silentMicros) * 44100 / 1000000;
    int64_t due = std::min(target - music->getSongFrames(), maxFrames);
    static float scratch[2 * silentBlock];
    while (due > 0) {
        int frames = static_cast<int>(std::min<int64_t>(due, silentBlock));
        std::memset(scratch, 0, sizeof scratch);
        if (ahead) {
            // Each block on the silent clock's own line, so that the heard position runs on
            // at its pace through all of them.
            int64_t first = music->getSongFrames();
            music->audioBlock(scratch, frames,
                              silentMicros + (first - silentFrame) * 1000000 / 44100, 44100.0);
        } else {
            music->audioBlock(scratch, frames);
        }
        due -= frames;
    }
}

void SoundOutput::startRetrying() {
    shared->reopened.store(false);
    retrying = true;
    retrier = std::thread([keep = shared] {
        while (true) {
            {
                std::unique_lock<std::mutex> hold(keep->retryLock);
                keep->retryWake.wait_for(hold, std::chrono::duration<double>(retrySeconds),
                                         [&keep] { return keep->quitting; });
                if (keep->quitting)
                    return;
            }
            // Quietly: a server that stays away costs nothing visible.
            if (keep->device->start(false))
                break;
        }
        keep->reopened.store(true, std::memory_order_release);
    });
}

void SoundOutput::quit() {
    if (!started || shared->closed.load())
        return;
    {
        std::lock_guard<std::mutex> hold(shared->retryLock);
        shared->quitting = true;
    }
    shared->retryWake.notify_all();
    // No block reaches the song after this, whatever stream a hanging retry still opens.
    shared->closed.store(true);
    while (shared->mixing.load() != 0)
        std::this_thread::yield();
    bool deviceHere = true;
    if (retrying) {
        // A retry inside the library may hang on a dead server: it then keeps what it uses.
        if (shared->reopened.load()) {
            retrier.join();
        } else {
            retrier.detach();
            deviceHere = false;
        }
        retrying = false;
    }
    // A quit does not wait for the sound still queued.
    if (deviceHere && shared->device && shared->device->isStarted())
        shared->device->abandon(100);
}

void SoundOutput::Shared::getAudio(float* in, float* out, int frames, double outputDelay) {
    (void)in;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    mixing.fetch_add(1);
    if (!closed.load() && streaming.load(std::memory_order_acquire) &&
        !paused.load(std::memory_order_acquire) && music) {
        int64_t heardAt =
            HeardClock::nowMicros() + static_cast<int64_t>(std::llround(outputDelay * 1e6));
        music->audioBlock(out, frames, heardAt, rate.load(std::memory_order_relaxed));
        if (!musicHeard)
            std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
        else if (effects)
            effects->mix(out, frames, HeardClock::nowMicros());
    }
    mixing.fetch_sub(1);
}
