#pragma once

#include "SoundServer.h"

#include <csignal>

// PulseAudio with a null sink, reached through ALSA's pulse plugin (libasound2-plugins), as on
// a desktop that runs PulseAudio.
class PulseServer : public SoundServer {
  public:
    PulseServer();
    ~PulseServer() override;

    bool start() override;
    std::string kind() const override { return "PulseAudio"; }
    bool startRecording(const std::string& path) override;
    bool servesTheGame() override;
    void pause() override { daemon.signal(SIGSTOP); }
    void resume() override { daemon.signal(SIGCONT); }
    void kill() override;

  private:
    bool sinkIsDefault();

    ServerProcess daemon;
};
