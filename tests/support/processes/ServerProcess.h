#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A server a test starts for itself (Xvfb, jackd). Unlike ChildProcess, it ends with the test
// even when the test dies, and it is asked to stop (SIGTERM) before it is killed, so that it
// can clear what it leaves behind (jackd's shared memory, Xvfb's lock file).
class ServerProcess {
  public:
    ServerProcess() = default;
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Runs words[0] (a path) with the rest as its arguments. Standard output and error go to
    // outputPath; `environment` entries ("NAME=value") come before the test's own; closeInChild
    // (a descriptor, or -1) is closed in the server. False when it is running already or fork
    // fails.
    bool start(const std::vector<std::string>& words, const std::string& outputPath,
               const std::vector<std::string>& environment = {}, int closeInChild = -1);

    // SIGTERM (and SIGCONT, for a server a test has paused), then up to five seconds to end,
    // then SIGKILL.
    void stop();

    // Sends a signal to the running server (SIGSTOP, SIGCONT); nothing when it is not running.
    void signal(int number);

    // True, once, when the server has ended by itself; it is then no longer running.
    bool hasEnded();

    bool isRunning() const { return pid > 0; }

  private:
    pid_t pid = -1;
};
