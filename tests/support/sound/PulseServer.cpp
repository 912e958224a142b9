#include "PulseServer.h"

#include "ChildProcess.h"

#include <csignal>

PulseServer::PulseServer() : SoundServer("/tmp/quorlin-pulse-tests.lock") {
    std::string socket = runtime + "/native";
    server = {{"HOME", dir.makeDir("server-home")},
              {"XDG_RUNTIME_DIR", runtime},
              {"PULSE_SERVER", "unix:" + socket}};
    environment = {{"HOME", home},
                   {"XDG_RUNTIME_DIR", runtime},
                   {"PULSE_SERVER", "unix:" + socket},
                   {"XDG_CONFIG_HOME", ChildProcess::unset()},
                   {"JACK_NO_START_SERVER", "1"}};
    // What Debian's pulseaudio package does while a server runs, here for this HOME only.
    dir.write("game-home/.asoundrc", "pcm.!default { type pulse }\nctl.!default { type pulse }\n");
    dir.write("default.pa", "load-module module-null-sink sink_name=quorlin format=float32le "
                            "rate=44100 channels=2\n"
                            "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                                socket +
                                "\n"
                                "set-default-sink quorlin\n");
}

PulseServer::~PulseServer() {
    recorder.stop();
    daemon.stop();
}

void PulseServer::kill() {
    daemon.signal(SIGKILL);
    daemon.stop();
    recorder.stop();
}

bool PulseServer::start() {
    std::string pulseaudio = findOnPath("pulseaudio");
    if (pulseaudio.empty())
        return false;
    logFiles.push_back(dir.file("pulseaudio.log"));
    // -n: only the modules of our own script; root gets a warning, not a refusal.
    if (!daemon.start({pulseaudio, "-n", "-F", dir.file("default.pa"), "--daemonize=no",
                       "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr"},
                      logFiles.back(), serverEnvironment()))
        return false;
    return waitFor({&daemon}, [this] { return sinkIsDefault(); });
}

bool PulseServer::sinkIsDefault() {
    return run("pactl info").find("Default Sink: quorlin\n") != std::string::npos;
}

bool PulseServer::startRecording(const std::string& path) {
    std::string parecord = findOnPath("parecord");
    logFiles.push_back(dir.file("parecord.log"));
    return !parecord.empty() &&
           recorder.start({parecord, "--device=quorlin.monitor", "--rate=44100", "--channels=2",
                           "--format=float32le", "--file-format=wav", "--latency-msec=10", path},
                          logFiles.back(), serverEnvironment());
}

bool PulseServer::servesTheGame() {
    return run("pactl list sink-inputs").find("ALSA plug-in [QuorlinsWar]") != std::string::npos;
}
