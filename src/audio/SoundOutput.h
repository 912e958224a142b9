#pragma once

#include "audio/OutputDevice.h"
#include "audio/PortAudioCallback.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Music;
class SoundEffects;

// The game's sound, as the main loop sees it: the song goes to the output stream, or, without
// one, is pulled on the silent clock in real time so that the story keeps its time. The main
// loop calls pass() once a pass, before it draws (where the story asks Music what is heard).
//
// A stream whose server stops serving it is given up (one line), the story goes on from what
// was last heard on the silent clock, and a new stream is tried in the background every few
// seconds; once one plays, the song goes on from the story's position (one line).
class SoundOutput {
  public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Plays `music` (not owned; it must outlive quit()) through the interface `api`: "ALSA"
    // (ALSA's default device, the desktop's sound server) on AlsaDevice, "JACK" on JackDevice
    // (ALSA's default device where no JACK server answers), any other name through PortAudio
    // (see PortAudioDevice::setAPI); or on the silent clock when `sound` is false or no stream
    // opens. With `musicHeard` false the song still runs the story, unheard.
    void start(Music* music, bool sound, bool musicHeard, const std::string& api);
    // The same on a device of the caller's, which it takes over.
    void start(Music* music, bool sound, bool musicHeard, std::unique_ptr<OutputDevice> device);
    // Before start(): the short sounds mixed over the song wherever it is heard (not owned; it
    // must outlive quit()). Like the song, they are silent with `musicHeard` false.
    void setEffects(SoundEffects* effects) { shared->effects = effects; }
    // Main thread, once a pass of the loop.
    void pass();
    // Holds the song where it is (silence out, its clock stopped) until pause(false).
    void pause(bool paused);
    // Ends the stream and the retries at once; the song is not touched after it.
    void quit();

    bool isStreaming() const;

    // How long a lost stream waits before each new try.
    static constexpr double retrySeconds = 2.0;
    // How much a new stream must have asked for before the song moves over to it.
    static constexpr double servedSeconds = 0.4;

  private:
    // What the stream's thread and the retrying thread share with the main thread; either may
    // outlive the SoundOutput when a library call hangs on a dead server.
    struct Shared : PortAudioCallback {
        void getAudio(float* in, float* out, int frames, double outputDelay) override;

        std::unique_ptr<OutputDevice> device;
        Music* music = nullptr;
        SoundEffects* effects = nullptr;
        bool musicHeard = true;
        std::atomic<bool> streaming{false};
        std::atomic<bool> paused{false};
        std::atomic<bool> closed{false};
        std::atomic<int> mixing{0};
        std::atomic<double> rate{44100.0};
        std::mutex retryLock;
        std::condition_variable retryWake;
        bool quitting = false;
        std::atomic<bool> reopened{false};
    };

    // Sets the device up for the song and, with `sound`, starts it; the song goes to it if it
    // runs.
    void startDevice(bool sound);
    int64_t undisturbedPosition(int64_t nowMicros) const;
    void goSilent(int64_t fromFrame, int64_t nowMicros);
    // Mixes unheard what the silent clock has due by `nowMicros`, at most `maxFrames`: heard
    // once mixed, or (`ahead`, for a time still to come) each frame at its time on the clock.
    void pullSilently(int64_t nowMicros, int64_t maxFrames, bool ahead = false);
    void startRetrying();
    void stopRetrying(int waitMilliseconds);

    std::shared_ptr<Shared> shared;
    std::thread retrier;
    bool retrying = false;
    bool started = false;
    bool silentStarted = false;
    int64_t silentFrame = 0;
    int64_t silentMicros = 0;
    bool pausedHere = false;
    // Where the listener was at each of the last passes while streaming.
    struct Sample {
        int64_t micros;
        int64_t frame;
    };
    static constexpr int historyLength = 256;
    Sample history[historyLength] = {};
    int historyNext = 0;
    int historyCount = 0;
    int64_t lastPass = 0;
};
