#pragma once

#include "audio/OutputDevice.h"
#include "audio/StreamWatch.h"

#include <future>
#include <memory>

// A stereo output stream as a JACK client of the game's own, its ports connected to the
// system's playback ports. When the server dies, libjack tells the client so (on a thread of
// its own) and the stream counts as stalled at once; the dead client is closed on a thread of
// its own, and a new start() opens a new client, whatever became of the old one. (PortAudio's
// JACK stream, once its server is gone, can never be stopped: its abort waits for a cycle that
// never comes, and while it is open the library cannot start afresh.)
class JackDevice final : public OutputDevice {
  public:
    JackDevice() = default;
    ~JackDevice() override;
    JackDevice(const JackDevice&) = delete;
    JackDevice& operator=(const JackDevice&) = delete;

    void setCallback(PortAudioCallback* target) override { callback = target; }
    // Output only, two channels: inputs are not offered.
    void setNumChannels(int, int) override {}
    // The server's rate is the stream's; 44100 is asked for.
    void setSamplerate(double rate) override { sampleRate = rate; }

    // True when the client runs. False, with nothing printed, when no JACK server answers: the
    // caller may then offer another device. The first start lets libjack start a server where
    // the player's set-up asks for it; a later one (a retry) only looks for a running server.
    bool start(bool tell = true) override;
    void stop() override;
    void abandon(int waitMilliseconds) override;
    bool isStalled() override;

    bool isStarted() const override { return started; }
    uint64_t getFramesPulled() const override;
    double getSamplerate() const override { return sampleRate; }
    // As the server last told it: the ports' latency settles once they are connected.
    double getLatency() const override;
    // Whether the last start() reached a server (a refusal then printed its line).
    bool foundServer() const { return answered; }

  private:
    struct Client;
    void close(int waitMilliseconds);

    std::shared_ptr<Client> client;
    // The close of the last client, while it is left to finish by itself.
    std::future<void> pendingClose;
    StreamWatch watch;
    PortAudioCallback* callback = nullptr;
    double sampleRate = 44100.0;
    bool started = false;
    bool answered = false;
    bool startedBefore = false;
};
