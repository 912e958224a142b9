#include "SoundServer.h"

#include "JackSoundServer.h"
#include "PipeWireServer.h"
#include "PulseServer.h"

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

SoundServer::SoundServer(const std::string& lockPath) {
    lockFile = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lockFile >= 0)
        flock(lockFile, LOCK_EX);
    runtime = dir.makeDir("run");
    chmod(runtime.c_str(), 0700); // both servers refuse a runtime folder others can enter
    home = dir.makeDir("game-home");
}

SoundServer::~SoundServer() {
    if (lockFile >= 0)
        close(lockFile); // releases the lock
}

std::unique_ptr<SoundServer> SoundServer::create(const std::string& kind) {
    if (kind == "PulseAudio")
        return std::make_unique<PulseServer>();
    if (kind == "PipeWire")
        return std::make_unique<PipeWireServer>();
    if (kind == "JACK")
        return std::make_unique<JackSoundServer>();
    return nullptr;
}

std::string SoundServer::getLog() const {
    std::string log;
    for (const std::string& file : logFiles)
        log += "--- " + file + "\n" + readFile(file);
    return log;
}

std::vector<std::string> SoundServer::serverEnvironment() const {
    std::vector<std::string> entries;
    for (const auto& [name, value] : server)
        entries.push_back(name + "=" + value);
    return entries;
}

std::string SoundServer::run(const std::string& command) const {
    std::string prefix = "env";
    for (const auto& [name, value] : server)
        prefix += " '" + name + "=" + value + "'";
    return commandOutput(prefix + " " + command + " 2>&1");
}

bool SoundServer::waitFor(const std::vector<ServerProcess*>& watched,
                          const std::function<bool()>& ready) {
    for (int i = 0; i < 200; ++i) {
        for (ServerProcess* process : watched)
            if (process->hasEnded())
                return false;
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
