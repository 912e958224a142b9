#include "ServerProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

bool ServerProcess::start(const std::vector<std::string>& words, const std::string& outputPath,
                          const std::vector<std::string>& environment, int closeInChild) {
    if (pid > 0 || words.empty())
        return false;
    // Everything the child needs is made before fork: after it only async-signal-safe calls.
    std::vector<std::string> strings = words;
    std::vector<char*> argv;
    for (std::string& word : strings)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries = environment;
    for (char** entry = environ; *entry; ++entry)
        entries.push_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // the server goes when the test goes
        if (getppid() != parent)
            _exit(127);
        if (closeInChild >= 0)
            close(closeInChild);
        int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid > 0;
}

void ServerProcess::stop() {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

void ServerProcess::signal(int number) {
    if (pid > 0)
        kill(pid, number);
}

bool ServerProcess::hasEnded() {
    if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != pid)
        return false;
    pid = -1;
    return true;
}
