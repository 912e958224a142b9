#pragma once

#include "TempDir.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A private X server (Xvfb, Mesa's software OpenGL) for one start of the game, so that what its
// window shows is the game's own picture and no other test's window lies over it. Xvfb picks a
// free display number itself (-displayfd) and writes it once it is ready.
class XServer {
  public:
    XServer() {
        std::string xvfb = findOnPath("Xvfb");
        int ready[2];
        if (xvfb.empty() || pipe(ready) != 0)
            return;
        std::string fd = std::to_string(ready[1]);
        pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            // Only async-signal-safe calls from here on. The server goes when the test goes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(127);
            close(ready[0]);
            int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, 1);
                dup2(quiet, 2);
            }
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
                  "-screen", "0", "1920x1200x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        pollfd wait = {ready[0], POLLIN, 0};
        char c;
        while (poll(&wait, 1, 20000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty())
            name = ":" + number;
    }

    ~XServer() {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The DISPLAY value, empty when there is no Xvfb or it did not start.
    const std::string& display() const { return name; }

  private:
    pid_t pid = -1;
    std::string name;
};
