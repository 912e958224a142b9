#pragma once

#include "ServerProcess.h"
#include "TempDir.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A private desktop sound server with a null sink (no sound hardware needed), for the real game
// to play into through ALSA as it does on a player's desktop. Everything it uses lies in its own
// temporary folder: the runtime folder, the server's HOME and the game's HOME, whose ~/.asoundrc
// makes ALSA's default device lead to this server and no other. The machine's ALSA set-up is not
// touched. One server of a kind runs at a time on the machine (a lock file per kind).
class SoundServer {
  public:
    virtual ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // "PulseAudio", "PipeWire" or "JACK"; a server of that kind, not yet started.
    static std::unique_ptr<SoundServer> create(const std::string& kind);

    // Starts the server and waits (up to twenty seconds) until its null sink is the default.
    // False when a program is missing or the server did not come up (see getLog).
    virtual bool start() = 0;
    virtual std::string kind() const = 0;
    // The game's audio interface (-aa) that reaches this server.
    virtual std::string audioInterface() const { return "ALSA"; }

    // The environment for the game: its HOME (with the ALSA configuration) and what leads a
    // client to this server. libjack is kept from starting a JACK server of its own while
    // PortAudio looks for JACK, as on a desktop without jackd (with jackd installed, as here,
    // each attempt to start one costs seconds on a busy machine).
    std::map<std::string, std::string> clientEnvironment() const { return environment; }
    const std::string& gameHome() const { return home; }

    // Records what reaches the null sink: a WAV file of 32-bit float stereo at 44100 Hz.
    virtual bool startRecording(const std::string& path) = 0;
    // Seconds from a frame's reaching the recorder to its being played. The sinks' monitors
    // record what was played; JACK's recorder hears a cycle's output as it is mixed, which the
    // driver plays its playback latency later.
    virtual double playbackLatency() const { return 0.0; }
    // Seconds the recording's timing may be off by beyond what the file's growth tells: JACK's
    // listener hears a cycle's output in that cycle or the next, by its place in the graph.
    virtual double recordingUncertainty() const { return 0.0; }
    // The steady clock's second at which the frame `frame` of the finished recording reached
    // the recorder, where the recorder knows it (JACK's listener takes each cycle's start from
    // the server); negative where only the file's growth tells.
    virtual double recordedFrameAt(long frame) const {
        (void)frame;
        return -1.0;
    }
    // Ends the recording and waits until the file is complete.
    virtual void stopRecording() { recorder.stop(); }

    // True when the server is serving a stream of the game, reached by the expected route.
    virtual bool servesTheGame() = 0;

    // Freezes (SIGSTOP) and thaws the process that serves the streams.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Kills the server's processes (SIGKILL), as a crash does; start() brings it back.
    virtual void kill() = 0;

    std::string getLog() const;

  protected:
    explicit SoundServer(const std::string& lockPath);

    // Runs a command of the server's own tools (pactl, wpctl) in the server's environment.
    std::string run(const std::string& command) const;
    // Polls `ready` up to twenty seconds; false at once when one of `watched` ends.
    bool waitFor(const std::vector<ServerProcess*>& watched, const std::function<bool()>& ready);
    std::vector<std::string> serverEnvironment() const;

    TempDir dir;
    std::string runtime;
    std::string home;
    std::map<std::string, std::string> server;
    std::map<std::string, std::string> environment;
    std::vector<std::string> logFiles;
    ServerProcess recorder;

  private:
    int lockFile = -1;
};
