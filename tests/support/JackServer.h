#pragma once

#include "TempDir.h"

#include <jack/jack.h>
#include <portaudio.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A private JACK server on the dummy driver (no sound hardware needed), started with its own
// name so that it meets no other server. PortAudio reaches it through JACK_DEFAULT_SERVER, which
// the test sets; JACK_NO_START_SERVER keeps libjack from starting a default server of its own.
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
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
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
            if (pid <= 0 && !spawn())
                return false;
            if (awaitInterface())
                return true;
            if (pid > 0)
                return false; // running, but never reachable: starting another would not help
        }
        return false;
    }

    std::string getLog() const { return earlierLogs + readFile(logDir.file("jackd.log")); }

  private:
    // Polls for up to twenty seconds. False at once when the server ends.
    bool awaitInterface() {
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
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
        std::string log = logDir.file("jackd.log");
        // -t: a client that is slow to answer a cycle (a loaded machine, a sanitizer build) is
        // given ten seconds before the server drops it, instead of half a second.
        std::vector<std::string> words = {jackd, "-n",    name, "--no-realtime",      "-t", "10000",
                                          "-d",  "dummy", "-r", std::to_string(rate), "-p", "512"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // Without a session bus the device reservation fails, which jackd takes as fatal.
        std::vector<std::string> environment = {"JACK_NO_AUDIO_RESERVATION=1"};
        for (char** entry = environ; *entry; ++entry)
            environment.push_back(*entry);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            // Only async-signal-safe calls from here on. The server goes when the test goes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(127);
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return pid > 0;
    }

    std::string name;
    int rate;
    std::string jackd;
    std::string earlierLogs;
    TempDir logDir;
    pid_t pid = -1;
    int lockFile = -1;
    jack_client_t* anchor = nullptr;
};
