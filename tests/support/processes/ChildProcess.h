#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs a program (the real game, a tool) with extra environment variables, its standard output
// and error going to a file, so tests can check what it prints and how it ends.
class ChildProcess {
  public:
    // Environment entries map to a value, or to "\x01unset" to remove the variable.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    static const char* unset() { return "\x01unset"; }

    // Waits up to the given time; the exit status, or -1 when still running (then the process
    // is left alone), or 128 + signal when a signal ended it.
    int wait(double seconds);
    void signal(int number);
    bool running();
    std::string output() const; // standard output and error so far
    pid_t getPid() const { return pid; }

  private:
    pid_t pid = -1;
    int status = -1;
    bool ended = false;
    std::string outputFile;
};
