#pragma once

#include "SoundServer.h"

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// A private JACK server on its dummy driver (no sound hardware needed), reached as the game's
// JACK client (-aa JACK), as on a desktop that runs jackd. A client of the test's
// own connects every output port the game registers, so that it hears what the game plays, and
// records it in the WAV form of the other servers' recorders.
class JackSoundServer : public SoundServer {
  public:
    JackSoundServer();
    ~JackSoundServer() override;

    bool start() override;
    std::string kind() const override { return "JACK"; }
    std::string audioInterface() const override { return "JACK"; }
    bool startRecording(const std::string& path) override;
    void stopRecording() override;
    bool servesTheGame() override;
    double playbackLatency() const override { return latency; }
    double recordingUncertainty() const override { return 512 / 44100.0; } // one period
    double recordedFrameAt(long frame) const override;
    void pause() override { jackd.signal(SIGSTOP); }
    void resume() override { jackd.signal(SIGCONT); }
    void kill() override;

  private:
    static int process(jack_nframes_t frames, void* self);
    void connectNewPorts();
    void closeClient();

    std::string name;
    ServerProcess jackd;
    jack_client_t* client = nullptr;
    jack_port_t* inputs[2] = {nullptr, nullptr};
    std::set<std::string> connected;
    std::mutex portLock;
    std::thread connector;
    std::atomic<bool> connecting{false};

    // Recording: the process callback copies interleaved frames into the ring; the writer
    // thread empties it into the file every few milliseconds, so the file grows as it is heard.
    jack_ringbuffer_t* ring = nullptr;
    std::atomic<bool> recording{false};
    std::thread writer;
    FILE* file = nullptr;
    long framesWritten = 0;
    double firstCycleAt = -1; // the steady clock's seconds; the process thread's own
    long framesRecorded = 0;  // the process thread's own
    double latency = 0;
    // Where each cycle's frames begin in the file and when the cycle began (the steady clock's
    // seconds): the driver's cycles come late on a busy machine, so a frame's time is taken
    // from its own cycle rather than counted from the first. Handed from the process thread to
    // the writer through a ring of their own.
    struct Cycle {
        long frame;
        double at;
    };
    jack_ringbuffer_t* cycleRing = nullptr;
    std::vector<Cycle> cycles; // the writer's own until the recording stops
};
