#pragma once

#include "ServerProcess.h"
#include "TempDir.h"

#include <jack/jack.h>
#include <portaudio.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

// A private JACK server on the dummy driver (no sound hardware needed), started with its own
// name so that it meets no other server. The tests' servers run one at a time on the machine
// (the lock below), so their names need no process id: JACK's registry has room for eight
// servers and frees an entry only for a server of the same name whose process is gone, so a
// server that was killed (as the tests of a dying server do) would otherwise keep its entry for
// good, and after eight of them no JACK server starts on the machine at all. PortAudio reaches it
// through JACK_DEFAULT_SERVER, which the test sets; JACK_NO_START_SERVER keeps libjack from
// starting a default server of its own.
class JackServer {
  public:
    JackServer(const std::string& name, int rate) : name(name), rate(rate) {
        // JACK servers started side by side by parallel test programs trip over each other's
        // start-up (their clients then fail to connect), so one runs at a time on the machine.
        lockFile = open("/tmp/quorlin-jack-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFile >= 0)
            flock(lockFile, LOCK_EX);
        jackd = findOnPath("jackd");
        if (!jackd.empty())
            spawn();
    }

    ~JackServer() {
        stopServer();
        if (lockFile >= 0)
            close(lockFile); // releases the lock
    }

    void stopServer() {
        closeAnchor();
        server.stop();
    }

    // Ends the server as a crash does (SIGKILL); waitUntilReady() starts it again.
    void kill() {
        closeAnchor();
        server.signal(SIGKILL);
        server.stop();
    }

    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    const std::string& getName() const { return name; }

    // Waits until PortAudio, pointed at this server by JACK_DEFAULT_SERVER, lists the JACK
    // interface. A server that gives up during start-up (seen on a loaded machine) is started
    // again, twice at most. False when jackd is missing or never came up (see getLog).
    //
    // Once the server answers, a client of our own stays connected until the server is stopped.
    // libjack sets up its process-wide state (the server's shared memory, a message thread) with
    // the first client and tears it down with the last. Without the anchor every PortAudio
    // start and stop in a test would do both, and under AddressSanitizer on a loaded machine a
    // thread of a client being closed was seen to read that state after it was gone (a SEGV
    // inside libjack, about one run of the whole suite in eight).
    bool waitUntilReady() {
        for (int attempt = 0; attempt < 3 && !jackd.empty(); ++attempt) {
            if (!server.isRunning() && !spawn())
                return false;
            if (awaitInterface())
                return true;
            if (server.isRunning())
                return false; // running, but never reachable: starting another would not help
        }
        return false;
    }

    std::string getLog() const { return earlierLogs + readFile(logDir.file("jackd.log")); }

  private:
    // Polls for up to twenty seconds. False at once when the server ends.
    bool awaitInterface() {
        for (int i = 0; i < 200; ++i) {
            if (server.hasEnded()) {
                closeAnchor();
                earlierLogs += readFile(logDir.file("jackd.log")) + "(jackd ended)\n";
                return false;
            }
            if (!anchor)
                anchor = jack_client_open("quorlin-test-anchor",
                                          jack_options_t(JackNoStartServer | JackServerName),
                                          nullptr, name.c_str());
            if (anchor && Pa_Initialize() == paNoError) {
                bool found = Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0;
                Pa_Terminate();
                if (found)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    void closeAnchor() {
        if (anchor)
            jack_client_close(anchor);
        anchor = nullptr;
    }

    // Starts jackd on the dummy driver; its output goes to the log. False when fork fails.
    bool spawn() {
        // -t: a client that is slow to answer a cycle (a loaded machine, a sanitizer build) is
        // given ten seconds before the server drops it, instead of half a second.
        // Without a session bus the device reservation fails, which jackd takes as fatal.
        return server.start({jackd, "-n", name, "--no-realtime", "-t", "10000", "-d", "dummy", "-r",
                             std::to_string(rate), "-p", "512"},
                            logDir.file("jackd.log"), {"JACK_NO_AUDIO_RESERVATION=1"});
    }

    std::string name;
    int rate;
    std::string jackd;
    std::string earlierLogs;
    TempDir logDir;
    ServerProcess server;
    int lockFile = -1;
    jack_client_t* anchor = nullptr;
};
