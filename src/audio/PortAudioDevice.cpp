#include "audio/PortAudioDevice.h"

#include "audio/LibraryChatter.h"
#include "audio/PortAudioCallback.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

namespace {

int64_t nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double nowSeconds() {
    return static_cast<double>(nowMicroseconds()) / 1e6;
}

// A desktop sound server keeps a stream fed only with room for a few of its own periods; the
// device's "high" latency is the one meant for that, with a floor for devices that report less.
PaTime latencyFor(PaDeviceIndex device, bool input) {
    const PaDeviceInfo* info = device != paNoDevice ? Pa_GetDeviceInfo(device) : nullptr;
    PaTime high =
        info ? (input ? info->defaultHighInputLatency : info->defaultHighOutputLatency) : 0.0;
    return std::max(high, PortAudioDevice::minimumLatency);
}

} // namespace

PortAudioDevice::~PortAudioDevice() {
    stop();
}

void PortAudioDevice::setCallback(PortAudioCallback* target) {
    callback = target;
}

void PortAudioDevice::setNumChannels(int inputs, int outputs) {
    numInputChannels = inputs;
    numOutputChannels = outputs;
}

void PortAudioDevice::setSamplerate(double rate) {
    sampleRate = rate;
}

void PortAudioDevice::setAPI(const std::string& name) {
    static const struct {
        const char* name;
        PaHostApiTypeId id;
    } apis[] = {
        {"DirectSound", paDirectSound},
        {"MME", paMME},
        {"ASIO", paASIO},
        {"OSS", paOSS},
        {"ALSA", paALSA},
        {"JACK", paJACK},
    };
    hostApi = paCoreAudio;
    for (const auto& api : apis)
        if (name == api.name)
            hostApi = api.id;
}

void PortAudioDevice::chooseDevices(PaDeviceIndex& input, PaDeviceIndex& output) const {
    bool wantInput = numInputChannels >= 1;
    bool wantOutput = numOutputChannels >= 1;
    // The lookup fails for an interface missing from the library build or from this machine;
    // the info is then absent and must not be read.
    PaHostApiIndex index = Pa_HostApiTypeIdToHostApiIndex(hostApi);
    const PaHostApiInfo* info = index >= 0 ? Pa_GetHostApiInfo(index) : nullptr;
    if (info && (!wantInput || info->defaultInputDevice != paNoDevice) &&
        (!wantOutput || info->defaultOutputDevice != paNoDevice)) {
        input = info->defaultInputDevice;
        output = info->defaultOutputDevice;
        return;
    }
    // Both from the library's default interface: devices of two interfaces cannot share a stream.
    input = Pa_GetDefaultInputDevice();
    output = Pa_GetDefaultOutputDevice();
}

bool PortAudioDevice::start(bool tell) {
    if (started)
        return false;
    // A stop left to finish by itself still holds the library.
    if (pendingStop.valid()) {
        if (pendingStop.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            if (tell)
                std::cout << "PortAudioDevice Error: Could not initialise." << std::endl;
            return false;
        }
        pendingStop = std::future<void>();
    }
    quiet = std::make_shared<LibraryChatter>();
    bool running = openAndStart(tell);
    if (!running)
        quiet.reset();
    return running;
}

bool PortAudioDevice::openAndStart(bool tell) {
    // PortAudio looks for a JACK server whatever interface is chosen, and libjack then starts
    // one of its own where jackd is installed: a server that can take the sound card from the
    // interface the player chose, and seconds of start-up. Only a chosen JACK may start one, and
    // a player's own setting of the variable wins.
    if (hostApi != paJACK)
        setenv("JACK_NO_START_SERVER", "1", 0);
    if (Pa_Initialize() != paNoError) {
        if (tell)
            std::cout << "PortAudioDevice Error: Could not initialise." << std::endl;
        return false;
    }
    LibraryChatter::quietAlsa();

    PaDeviceIndex inputDevice = paNoDevice;
    PaDeviceIndex outputDevice = paNoDevice;
    chooseDevices(inputDevice, outputDevice);
    bool wantInput = numInputChannels >= 1;
    bool wantOutput = numOutputChannels >= 1;

    PaStreamParameters output = {outputDevice, numOutputChannels, paFloat32,
                                 latencyFor(outputDevice, false), nullptr};
    PaStreamParameters input = {inputDevice, numInputChannels, paFloat32,
                                latencyFor(inputDevice, true), nullptr};

    bool devicesFound =
        (!wantInput || inputDevice != paNoDevice) && (!wantOutput || outputDevice != paNoDevice);
    PaError error = paInvalidDevice;
    if (devicesFound) {
        if (wantOutput &&
            Pa_IsFormatSupported(nullptr, &output, sampleRate) == paInvalidSampleRate) {
            // The program always asks for 44100, hence the fixed wording.
            if (tell)
                std::cout << "44100Hz samplerate not supported, using 48000Hz." << std::endl;
            sampleRate = 48000.0;
            if (Pa_IsFormatSupported(nullptr, &output, sampleRate) == paInvalidSampleRate && tell)
                std::cout << "48000Hz not supported either?" << std::endl;
        }
        link = std::make_shared<Link>();
        link->callback = callback;
        link->outputChannels = wantOutput ? numOutputChannels : 0;
        error = Pa_OpenStream(&stream, wantInput ? &input : nullptr, wantOutput ? &output : nullptr,
                              sampleRate, paFramesPerBufferUnspecified, paNoFlag,
                              &PortAudioDevice::streamCallback, link.get());
    }
    if (error != paNoError) {
        if (tell)
            std::cout << "PortAudioDevice Error: Could not open stream." << std::endl;
        stream = nullptr;
        link.reset();
        Pa_Terminate();
        return false;
    }
    // Known once the stream is open, and set before it starts: the callback reads it unguarded.
    const PaStreamInfo* info = Pa_GetStreamInfo(stream);
    if (info)
        link->latency = info->outputLatency;
    if (Pa_StartStream(stream) != paNoError) {
        if (tell)
            std::cout << "PortAudioDevice Error: Could not start stream." << std::endl;
        Pa_CloseStream(stream);
        stream = nullptr;
        link.reset();
        Pa_Terminate();
        return false;
    }
    started = true;
    watch.start(nowSeconds(), info && info->sampleRate > 0 ? info->sampleRate : sampleRate);
    return true;
}

bool PortAudioDevice::isStalled() {
    return started && watch.stalled(nowSeconds(), link->framesPulled.load());
}

void PortAudioDevice::detach() {
    int expected = Link::Attached;
    while (!link->state.compare_exchange_weak(expected, Link::Detached)) {
        if (expected == Link::Detached)
            return;
        // A block is being filled; that never waits on anything, so this is short.
        expected = Link::Attached;
        std::this_thread::yield();
    }
}

void PortAudioDevice::stop() {
    if (!started)
        return;
    bool served = link->framesPulled.load() > 0 &&
                  nowMicroseconds() - link->lastPullMicroseconds.load() < 100000;
    close(served, served ? 2000 : 250);
}

void PortAudioDevice::abandon(int waitMilliseconds) {
    if (started)
        close(false, waitMilliseconds);
}

void PortAudioDevice::close(bool drain, int waitMilliseconds) {
    detach();
    started = false;

    // The library's stop runs on a thread of its own, so that a sound server that no longer
    // answers cannot hold the game's quit. An abort does not wait for buffers nobody plays.
    std::promise<void> finished;
    pendingStop = finished.get_future();
    std::thread closer([stream = stream, keep = link, hush = std::move(quiet), drain,
                        finished = std::move(finished)]() mutable {
        if (drain)
            Pa_StopStream(stream);
        else
            Pa_AbortStream(stream);
        Pa_CloseStream(stream);
        Pa_Terminate();
        finished.set_value();
    });
    stream = nullptr;
    link.reset();
    if (pendingStop.wait_for(std::chrono::milliseconds(waitMilliseconds)) ==
        std::future_status::ready) {
        closer.join();
        pendingStop = std::future<void>();
    } else {
        closer.detach();
    }
}

int PortAudioDevice::streamCallback(const void* input, void* output, unsigned long frameCount,
                                    const PaStreamCallbackTimeInfo* timeInfo,
                                    PaStreamCallbackFlags statusFlags, void* userData) {
    Link* link = static_cast<Link*>(userData);
    link->framesPulled.fetch_add(frameCount);
    link->lastPullMicroseconds.store(nowMicroseconds());
    int expected = Link::Attached;
    if (!link->state.compare_exchange_strong(expected, Link::InCallback)) {
        if (output)
            std::memset(output, 0, sizeof(float) * frameCount * link->outputChannels);
        return paContinue;
    }
    int result = portAudioCallback(input, output, frameCount, timeInfo, statusFlags, link->callback,
                                   link->latency);
    link->state.store(Link::Attached);
    return result;
}

int PortAudioDevice::portAudioCallback(const void* input, void* output, unsigned long frameCount,
                                       const PaStreamCallbackTimeInfo* timeInfo,
                                       PaStreamCallbackFlags statusFlags, void* userData,
                                       double fallbackDelay) {
    (void)statusFlags;
    // The time from now until the block's first frame is played, on the stream's own clock;
    // some back ends leave it out (zero) or give nonsense while they start.
    double delay = fallbackDelay;
    if (timeInfo && timeInfo->outputBufferDacTime > 0.0) {
        double told = timeInfo->outputBufferDacTime - timeInfo->currentTime;
        if (told >= 0.0 && told < 2.0)
            delay = told;
    }
    if (userData)
        static_cast<PortAudioCallback*>(userData)->getAudio(
            const_cast<float*>(static_cast<const float*>(input)), static_cast<float*>(output),
            static_cast<int>(frameCount), delay);
    return paContinue;
}
