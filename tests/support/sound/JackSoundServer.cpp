#include "JackSoundServer.h"

#include "ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unistd.h>
#include <vector>

namespace {

void writeHeader(FILE* file, long frames) {
    auto word = [&](uint32_t value) { fwrite(&value, 4, 1, file); };
    auto half = [&](uint16_t value) { fwrite(&value, 2, 1, file); };
    uint32_t data = static_cast<uint32_t>(frames * 8);
    fwrite("RIFF", 1, 4, file);
    word(36 + data);
    fwrite("WAVEfmt ", 1, 8, file);
    word(16);
    half(3); // IEEE float
    half(2);
    word(44100);
    word(44100 * 8);
    half(8);
    half(32);
    fwrite("data", 1, 4, file);
    word(data);
}

} // namespace

JackSoundServer::JackSoundServer()
    : SoundServer("/tmp/quorlin-jack-tests.lock"), name("quorlin-test") {
    environment = {{"HOME", home},
                   {"XDG_RUNTIME_DIR", runtime},
                   {"JACK_DEFAULT_SERVER", name},
                   {"JACK_NO_START_SERVER", "1"},
                   {"XDG_CONFIG_HOME", ChildProcess::unset()}};
    ring = jack_ringbuffer_create(44100 * 8 * 16);
    cycleRing = jack_ringbuffer_create(sizeof(Cycle) * 4096);
}

JackSoundServer::~JackSoundServer() {
    stopRecording();
    closeClient();
    jackd.stop();
    jack_ringbuffer_free(ring);
    jack_ringbuffer_free(cycleRing);
}

bool JackSoundServer::start() {
    std::string program = findOnPath("jackd");
    if (program.empty())
        return false;
    logFiles.push_back(dir.file("jackd.log"));
    // -t: a client slow to answer a cycle on a loaded machine is given ten seconds. Without a
    // session bus the device reservation fails, which jackd takes as fatal.
    if (!jackd.start({program, "-n", name, "--no-realtime", "-t", "10000", "-d", "dummy", "-r",
                      "44100", "-p", "512"},
                     logFiles.back(), {"JACK_NO_AUDIO_RESERVATION=1"}))
        return false;
    bool up = waitFor({&jackd}, [this] {
        client = jack_client_open("quorlin-test-listener",
                                  jack_options_t(JackNoStartServer | JackServerName), nullptr,
                                  name.c_str());
        return client != nullptr;
    });
    if (!up)
        return false;
    for (int i = 0; i < 2; ++i)
        inputs[i] = jack_port_register(client, ("in_" + std::to_string(i)).c_str(),
                                       JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, &JackSoundServer::process, this);
    if (jack_activate(client) != 0) {
        closeClient();
        return false;
    }
    jack_latency_range_t range{0, 0};
    if (jack_port_t* playback = jack_port_by_name(client, "system:playback_1"))
        jack_port_get_latency_range(playback, JackPlaybackLatency, &range);
    latency = range.max / 44100.0;
    connecting = true;
    connector = std::thread([this] {
        while (connecting.load()) {
            connectNewPorts();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    return true;
}

void JackSoundServer::closeClient() {
    connecting = false;
    if (connector.joinable())
        connector.join();
    if (client)
        jack_client_close(client);
    client = nullptr;
    connected.clear();
}

void JackSoundServer::kill() {
    stopRecording();
    closeClient();
    jackd.signal(SIGKILL);
    jackd.stop();
}

int JackSoundServer::process(jack_nframes_t frames, void* self) {
    JackSoundServer& server = *static_cast<JackSoundServer*>(self);
    if (!server.recording.load(std::memory_order_acquire))
        return 0;
    // A server that stood still (a client it waited for was stopped) played nothing meanwhile:
    // the file is kept to the steady clock with silence, as a sink's monitor would be.
    double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // The cycle began a little before its callback, by the server's own clock.
    jack_nframes_t cycleFrame = 0;
    jack_time_t cycleStart = 0;
    jack_time_t nextCycle = 0;
    float period = 0.0f;
    if (jack_get_cycle_times(server.client, &cycleFrame, &cycleStart, &nextCycle, &period) == 0) {
        jack_time_t jackNow = jack_get_time();
        if (jackNow > cycleStart)
            now -= static_cast<double>(jackNow - cycleStart) * 1e-6;
    }
    if (server.firstCycleAt < 0)
        server.firstCycleAt = now;
    long due = static_cast<long>((now - server.firstCycleAt) * 44100.0);
    if (due - server.framesRecorded > 4 * static_cast<long>(frames)) {
        const float silence[2] = {0.0f, 0.0f};
        for (; server.framesRecorded < due - static_cast<long>(frames); ++server.framesRecorded)
            if (jack_ringbuffer_write_space(server.ring) >= sizeof silence)
                jack_ringbuffer_write(server.ring, reinterpret_cast<const char*>(silence),
                                      sizeof silence);
    }
    Cycle cycle{server.framesRecorded, now};
    if (jack_ringbuffer_write_space(server.cycleRing) >= sizeof cycle)
        jack_ringbuffer_write(server.cycleRing, reinterpret_cast<const char*>(&cycle),
                              sizeof cycle);
    server.framesRecorded += frames;
    const float* left = static_cast<const float*>(jack_port_get_buffer(server.inputs[0], frames));
    const float* right = static_cast<const float*>(jack_port_get_buffer(server.inputs[1], frames));
    for (jack_nframes_t i = 0; i < frames; ++i) {
        float frame[2] = {left[i], right[i]};
        if (jack_ringbuffer_write_space(server.ring) >= sizeof frame)
            jack_ringbuffer_write(server.ring, reinterpret_cast<const char*>(frame), sizeof frame);
    }
    return 0;
}

void JackSoundServer::connectNewPorts() {
    std::lock_guard<std::mutex> hold(portLock);
    if (!client)
        return;
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    for (int i = 0; ports && ports[i]; ++i) {
        std::string port = ports[i];
        if (port.rfind("system:", 0) == 0 || port.rfind("quorlin-test-", 0) == 0 ||
            connected.count(port))
            continue;
        // The game's ports come left then right.
        jack_port_t* input = inputs[connected.size() % 2];
        if (jack_connect(client, port.c_str(), jack_port_name(input)) == 0)
            connected.insert(port);
    }
    if (ports)
        jack_free(ports);
}

bool JackSoundServer::startRecording(const std::string& path) {
    stopRecording();
    if (!client)
        return false;
    file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    writeHeader(file, 0);
    fflush(file);
    framesWritten = 0;
    jack_ringbuffer_reset(ring);
    jack_ringbuffer_reset(cycleRing);
    cycles.clear();
    firstCycleAt = -1;
    framesRecorded = 0;
    recording.store(true, std::memory_order_release);
    writer = std::thread([this] {
        std::vector<char> block(44100 * 8);
        while (recording.load() || jack_ringbuffer_read_space(ring) >= 8) {
            Cycle cycle{};
            while (jack_ringbuffer_read(cycleRing, reinterpret_cast<char*>(&cycle), sizeof cycle) ==
                   sizeof cycle)
                cycles.push_back(cycle);
            size_t ready = jack_ringbuffer_read_space(ring) / 8 * 8;
            size_t got = jack_ringbuffer_read(ring, block.data(), std::min(ready, block.size()));
            if (got > 0) {
                fwrite(block.data(), 1, got, file);
                fflush(file);
                framesWritten += static_cast<long>(got / 8);
            } else if (!recording.load()) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    return true;
}

void JackSoundServer::stopRecording() {
    recording.store(false, std::memory_order_release);
    if (writer.joinable())
        writer.join();
    if (file) {
        fseek(file, 0, SEEK_SET);
        writeHeader(file, framesWritten);
        fclose(file);
    }
    file = nullptr;
}

double JackSoundServer::recordedFrameAt(long frame) const {
    auto after = std::upper_bound(cycles.begin(), cycles.end(), frame,
                                  [](long wanted, const Cycle& c) { return wanted < c.frame; });
    if (after == cycles.begin())
        return -1.0;
    const Cycle& cycle = *(after - 1);
    return cycle.at + static_cast<double>(frame - cycle.frame) / 44100.0;
}

bool JackSoundServer::servesTheGame() {
    std::lock_guard<std::mutex> hold(portLock);
    for (const std::string& port : connected)
        if (port.rfind("QuorlinsWar", 0) == 0 || port.rfind("PortAudio", 0) == 0)
            return true;
    return false;
}
