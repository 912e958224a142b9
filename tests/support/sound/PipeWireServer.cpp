#include "PipeWireServer.h"

#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char* sinkConfig = R"(context.objects = [
    { factory = adapter
        args = {
            factory.name   = support.null-audio-sink
            node.name      = "quorlin-sink"
            media.class    = "Audio/Sink"
            audio.position = [ FL FR ]
            object.linger  = true
        }
    }
]
)";

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

PipeWireServer::PipeWireServer() : SoundServer("/tmp/quorlin-pipewire-tests.lock") {
    std::string config = dir.makeDir("config");
    dir.write("config/pipewire/pipewire.conf.d/50-quorlin-sink.conf", sinkConfig);
    server = {{"HOME", dir.makeDir("server-home")},
              {"XDG_RUNTIME_DIR", runtime},
              {"PIPEWIRE_RUNTIME_DIR", runtime},
              {"XDG_CONFIG_HOME", config},
              // WirePlumber will not run without a session bus: one of the server's own.
              {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/bus"}};
    environment = {{"HOME", home},
                   {"XDG_RUNTIME_DIR", runtime},
                   {"PIPEWIRE_RUNTIME_DIR", runtime},
                   {"XDG_CONFIG_HOME", ChildProcess::unset()},
                   {"JACK_NO_START_SERVER", "1"},
                   {"PULSE_SERVER", "unix:" + runtime + "/no-pulseaudio-here"}};
}

PipeWireServer::~PipeWireServer() {
    recorder.stop();
    wireplumber.stop();
    pipewire.stop();
    bus.stop();
}

std::string PipeWireServer::alsaPluginFolder(std::string& why) {
    std::string folder = std::string(QW_BINARY_DIR) + "/pipewire-alsa";
    std::string find = "find " + folder + " -name libasound_module_pcm_pipewire.so 2>/dev/null";
    std::string found = trimmed(commandOutput(find));
    if (!found.empty())
        return found.substr(0, found.rfind('/'));

    commandOutput("mkdir -p " + folder);
    int lock = open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    found = trimmed(commandOutput(find));
    if (found.empty()) {
        std::string version = trimmed(commandOutput("dpkg-query -W -f='${Version}' pipewire"));
        why = commandOutput("cd " + folder + " && apt-get download -q pipewire-alsa=" + version +
                            " 2>&1 && dpkg-deb -x pipewire-alsa_*.deb tree 2>&1");
        found = trimmed(commandOutput(find));
    }
    if (lock >= 0)
        close(lock);
    return found.empty() ? "" : found.substr(0, found.rfind('/'));
}

void PipeWireServer::kill() {
    wireplumber.signal(SIGKILL);
    pipewire.signal(SIGKILL);
    wireplumber.stop();
    pipewire.stop();
    recorder.stop();
}

bool PipeWireServer::start() {
    std::string why;
    std::string plugins = alsaPluginFolder(why);
    std::string dbus = findOnPath("dbus-daemon");
    std::string pw = findOnPath("pipewire");
    std::string wp = findOnPath("wireplumber");
    if (plugins.empty() || dbus.empty() || pw.empty() || wp.empty()) {
        dir.write("missing.log", "plugin: " + plugins + "\n" + why + "dbus-daemon: " + dbus +
                                     "\npipewire: " + pw + "\nwireplumber: " + wp + "\n");
        logFiles.push_back(dir.file("missing.log"));
        return false;
    }
    dir.write("game-home/.asoundrc",
              "pcm_type.pipewire { lib \"" + plugins +
                  "/libasound_module_pcm_pipewire.so\" }\n"
                  "ctl_type.pipewire { lib \"" +
                  plugins +
                  "/libasound_module_ctl_pipewire.so\" }\n"
                  "pcm.!default { type pipewire playback_node \"-1\" capture_node \"-1\" }\n"
                  "ctl.!default { type pipewire }\n");

    // ALSA unloads the plugin when the stream closes, and what the plugin leaves behind then has
    // no library name LeakSanitizer could be told about; preloaded, it stays to the end (as the
    // sanitizer run does for Mesa's driver). It is still ALSA's configuration that routes to it.
    const char* preload = getenv("LD_PRELOAD");
    environment["LD_PRELOAD"] = (preload && *preload ? std::string(preload) + ":" : "") + plugins +
                                "/libasound_module_pcm_pipewire.so";

    for (const char* log : {"dbus.log", "pipewire.log", "wireplumber.log"})
        logFiles.push_back(dir.file(log));
    std::vector<std::string> env = serverEnvironment();
    // After a kill() the session bus still runs.
    if ((!bus.isRunning() && !bus.start({dbus, "--session", "--nofork", "--nopidfile",
                                         "--address=unix:path=" + runtime + "/bus"},
                                        dir.file("dbus.log"), env)) ||
        !pipewire.start({pw}, dir.file("pipewire.log"), env))
        return false;
    // WirePlumber gives up when PipeWire is not there yet.
    if (!waitFor({&bus, &pipewire},
                 [this] { return run("pw-cli info 0").find("core.name") != std::string::npos; }))
        return false;
    if (!wireplumber.start({wp}, dir.file("wireplumber.log"), env))
        return false;
    return waitFor({&bus, &pipewire, &wireplumber}, [this] { return sinkIsDefault(); });
}

bool PipeWireServer::sinkIsDefault() {
    return run("wpctl inspect @DEFAULT_AUDIO_SINK@").find("node.name = \"quorlin-sink\"") !=
           std::string::npos;
}

bool PipeWireServer::startRecording(const std::string& path) {
    std::string pwRecord = findOnPath("pw-record");
    logFiles.push_back(dir.file("pw-record.log"));
    return !pwRecord.empty() && recorder.start({pwRecord, "--target", "quorlin-sink", "-P",
                                                "{ stream.capture.sink = true }", "--rate", "44100",
                                                "--channels", "2", "--format", "f32", path},
                                               logFiles.back(), serverEnvironment());
}

bool PipeWireServer::servesTheGame() {
    return run("pw-cli ls Node").find("PipeWire ALSA [QuorlinsWar]") != std::string::npos;
}
