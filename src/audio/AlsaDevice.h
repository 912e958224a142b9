#pragma once

#include "audio/OutputDevice.h"
#include "audio/StreamWatch.h"

#include <atomic>
#include <future>
#include <memory>

class LibraryChatter;

// A stereo output stream on ALSA's default device, which on a desktop leads to its sound
// server (PulseAudio's or PipeWire's ALSA plugin). The stream's thread is the game's own: when
// the server dies the device reports errors, the thread ends, and the stream counts as stalled
// at once; a new start() opens a new device, whatever became of the old one. (PortAudio's ALSA
// thread, on a server that died, spins on the errors for ever and its stop never returns, so
// no stream could be opened again.)
class AlsaDevice final : public OutputDevice {
  public:
    AlsaDevice() = default;
    ~AlsaDevice() override;
    AlsaDevice(const AlsaDevice&) = delete;
    AlsaDevice& operator=(const AlsaDevice&) = delete;

    void setCallback(PortAudioCallback* target) override { callback = target; }
    // Output only: inputs are not offered.
    void setNumChannels(int, int) override {}
    void setSamplerate(double rate) override { sampleRate = rate; }

    bool start(bool tell = true) override;
    void stop() override;
    void abandon(int waitMilliseconds) override;
    bool isStalled() override;

    bool isStarted() const override { return started; }
    uint64_t getFramesPulled() const override;
    double getSamplerate() const override { return sampleRate; }
    double getLatency() const override { return latency; }

    // The buffer the stream asks for and its period. The story follows what is heard, so a
    // long buffer costs the game nothing but keeps the sound whole on a busy machine (PipeWire's
    // plugin lost frames with 100 ms under a load of 50 on 15 cores).
    static constexpr unsigned bufferMicroseconds = 250000;
    static constexpr unsigned periodMicroseconds = 25000;

  private:
    struct Stream;
    void close(int waitMilliseconds);

    std::shared_ptr<Stream> stream;
    StreamWatch watch;
    PortAudioCallback* callback = nullptr;
    double sampleRate = 44100.0;
    double latency = bufferMicroseconds / 1e6;
    bool started = false;
};
