#pragma once

#include <jack/jack.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

// A JACK client that listens to every other program's output ports on the server named and keeps
// the loudest sample it heard and how many frames it heard. Ports that appear later are caught
// by calling connectNewPorts now and then.
class JackRecorder {
  public:
    explicit JackRecorder(const std::string& serverName) {
        client = jack_client_open("quorlin-test-recorder",
                                  jack_options_t(JackNoStartServer | JackServerName), nullptr,
                                  serverName.c_str());
        if (!client)
            return;
        for (int i = 0; i < 2; ++i) {
            std::string name = "in_" + std::to_string(i);
            inputs.push_back(jack_port_register(client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                                JackPortIsInput, 0));
        }
        jack_set_process_callback(client, &JackRecorder::process, this);
        if (jack_activate(client) != 0) {
            jack_client_close(client);
            client = nullptr;
        }
    }
    ~JackRecorder() {
        if (client)
            jack_client_close(client);
    }
    JackRecorder(const JackRecorder&) = delete;
    JackRecorder& operator=(const JackRecorder&) = delete;

    bool isOpen() const { return client != nullptr; }

    // Connects the output ports of other clients (not the server's own capture ports) that are
    // not connected yet, alternating between the two inputs. Returns how many are connected.
    int connectNewPorts() {
        if (!client)
            return 0;
        const char** ports =
            jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        for (int i = 0; ports && ports[i]; ++i) {
            std::string port = ports[i];
            if (port.rfind("system:", 0) == 0 || port.rfind("quorlin-test-", 0) == 0 ||
                connected.count(port))
                continue;
            jack_port_t* input = inputs[connected.size() % inputs.size()];
            if (jack_connect(client, port.c_str(), jack_port_name(input)) == 0)
                connected.insert(port);
        }
        if (ports)
            jack_free(ports);
        return static_cast<int>(connected.size());
    }

    float getPeak() const { return peak.load(); }
    // Frames heard while at least one port was connected.
    long getFramesHeard() const { return framesHeard.load(); }

  private:
    static int process(jack_nframes_t frames, void* self) {
        JackRecorder& recorder = *static_cast<JackRecorder*>(self);
        bool heard = false;
        float loudest = recorder.peak.load();
        for (jack_port_t* input : recorder.inputs) {
            if (jack_port_connected(input) == 0)
                continue;
            heard = true;
            const float* samples = static_cast<const float*>(jack_port_get_buffer(input, frames));
            for (jack_nframes_t i = 0; i < frames; ++i) {
                const float level = samples[i] < 0 ? -samples[i] : samples[i];
                if (level > loudest)
                    loudest = level;
            }
        }
        recorder.peak.store(loudest);
        if (heard)
            recorder.framesHeard += frames;
        return 0;
    }

    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> inputs;
    std::set<std::string> connected;
    std::atomic<float> peak{0.0f};
    std::atomic<long> framesHeard{0};
};
