#pragma once

#include "SoundServer.h"

#include <csignal>

#include <string>

// PipeWire with WirePlumber and a null sink, reached through PipeWire's own ALSA plugin, as on
// Debian 12's GNOME desktop. The plugin's package (pipewire-alsa) would make PipeWire the ALSA
// default of the whole machine, so it is not installed: its files are unpacked once into the
// build folder and the game's ~/.asoundrc names the plugin there. No PulseAudio server is
// reachable from the game, so the pulse plugin cannot take the route instead.
class PipeWireServer : public SoundServer {
  public:
    PipeWireServer();
    ~PipeWireServer() override;

    bool start() override;
    std::string kind() const override { return "PipeWire"; }
    bool startRecording(const std::string& path) override;
    bool servesTheGame() override;
    void pause() override { pipewire.signal(SIGSTOP); }
    void resume() override { pipewire.signal(SIGCONT); }
    void kill() override;

    // The folder holding libasound_module_pcm_pipewire.so, unpacking the package of the
    // installed PipeWire's version first when needed; empty (with `why`) when that fails.
    static std::string alsaPluginFolder(std::string& why);

  private:
    bool sinkIsDefault();

    ServerProcess bus;
    ServerProcess pipewire;
    ServerProcess wireplumber;
};
