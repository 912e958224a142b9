#pragma once

#include "audio/OutputDevice.h"
#include "audio/StreamWatch.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <portaudio.h>
#include <string>

class LibraryChatter;
class PortAudioCallback;

// One callback-driven output stream of 32-bit float samples. The settings take effect at the
// next start(). The library is initialised exactly while the stream runs.
class PortAudioDevice final : public OutputDevice {
  public:
    PortAudioDevice() = default;
    ~PortAudioDevice() override;
    PortAudioDevice(const PortAudioDevice&) = delete;
    PortAudioDevice& operator=(const PortAudioDevice&) = delete;

    void setCallback(PortAudioCallback* callback) override;
    void setNumChannels(int inputs, int outputs) override;
    void setSamplerate(double rate) override;
    // "DirectSound", "MME", "ASIO", "OSS", "ALSA" and "JACK" pick that interface (exact,
    // case-sensitive); anything else, the empty name included, picks CoreAudio.
    void setAPI(const std::string& name);

    // True when the stream runs. False, with one line printed (none when `tell` is false), when
    // it cannot be opened; false without effect when it already runs. An interface that this
    // machine or library build does not offer, or that has no output device, gives way to the
    // library's default output device.
    bool start(bool tell = true) override;
    // Stops and closes the stream and releases the library; nothing when not started. After it
    // returns the callback is not called again. A sound server that has stopped answering can
    // hold the library's stop for seconds or for ever: a stream that asked for no block in the
    // last 100 ms is aborted and given a quarter of a second, a served one is stopped and given
    // two seconds; then the stop is left to finish by itself (the next start() waits for it).
    void stop() override;
    // Like stop(), but the stream is aborted whatever its state and waited for at most
    // `waitMilliseconds`: for a quit, and for a stream whose server is gone (0: the caller's
    // frame does not wait at all).
    void abandon(int waitMilliseconds) override;

    // True when the running stream is no longer being served (see StreamWatch); the caller then
    // stops it and goes on without it. Main thread, once per frame.
    bool isStalled() override;

    bool isStarted() const override { return started; }
    // Frames the running stream has asked for; safe from any thread.
    uint64_t getFramesPulled() const override { return link ? link->framesPulled.load() : 0; }
    // The rate in use: 48000 after start() found 44100 refused.
    double getSamplerate() const override { return sampleRate; }
    double getLatency() const override { return link ? link->latency : minimumLatency; }
    PaHostApiTypeId getAPI() const { return hostApi; }

    // The stream callback; `userData` is the PortAudioCallback. Always asks for more. The
    // block's delay is the library's timing of it, or `fallbackDelay` without one.
    static int portAudioCallback(const void* input, void* output, unsigned long frameCount,
                                 const PaStreamCallbackTimeInfo* timeInfo,
                                 PaStreamCallbackFlags statusFlags, void* userData,
                                 double fallbackDelay = 0.0);

    // The lowest latency a stream asks for. PipeWire's ALSA plugin on a busy machine lost
    // frames every second or so with 40 ms, none with 100 ms; PulseAudio kept 40 ms fed.
    static constexpr double minimumLatency = 0.100;

  private:
    // What the stream's thread shares with the device. It outlives the device when a stop is
    // left to finish by itself.
    struct Link {
        enum { Attached, InCallback, Detached };
        std::atomic<int> state{Attached};
        std::atomic<uint64_t> framesPulled{0};
        std::atomic<int64_t> lastPullMicroseconds{0};
        PortAudioCallback* callback = nullptr;
        int outputChannels = 0;
        // The stream's output latency, for a block whose own timing the library leaves out.
        double latency = 0.0;
    };

    void chooseDevices(PaDeviceIndex& input, PaDeviceIndex& output) const;
    bool openAndStart(bool tell);
    void close(bool drain, int waitMilliseconds);
    // From here on the stream's thread no longer reaches the callback; waits for a block that
    // is being filled.
    void detach();
    static int streamCallback(const void* input, void* output, unsigned long frameCount,
                              const PaStreamCallbackTimeInfo* timeInfo,
                              PaStreamCallbackFlags statusFlags, void* userData);

    PaStream* stream = nullptr;
    std::shared_ptr<Link> link;
    std::future<void> pendingStop;
    // Keeps the libraries quiet from the start until the stream's stop has finished.
    std::shared_ptr<LibraryChatter> quiet;
    StreamWatch watch;
    PortAudioCallback* callback = nullptr;
    int numInputChannels = 0;
    int numOutputChannels = 2;
    double sampleRate = 44100.0;
    PaHostApiTypeId hostApi = paCoreAudio;
    bool started = false;
};
