#pragma once

#include "ServerProcess.h"
#include "TempDir.h"

#include <csignal>
#include <poll.h>
#include <string>
#include <unistd.h>

// A private X server (Xvfb, Mesa's software OpenGL) for one start of the game, so that what its
// window shows is the game's own picture and no other test's window lies over it. Xvfb picks a
// free display number itself (-displayfd) and writes it once it is ready.
class XServer {
  public:
    // screen: Xvfb's WIDTHxHEIGHTxDEPTH.
    explicit XServer(const std::string& screen = "1920x1200x24") {
        std::string xvfb = findOnPath("Xvfb");
        int ready[2];
        if (xvfb.empty() || pipe(ready) != 0)
            return;
        std::string fd = std::to_string(ready[1]);
        server.start(
            {xvfb, "-displayfd", fd, "-noreset", "-nolisten", "tcp", "-screen", "0", screen},
            "/dev/null", {}, ready[0]);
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

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The DISPLAY value, empty when there is no Xvfb or it did not start.
    const std::string& display() const { return name; }

    // The id of the first visible window of that process, once it shows (looked for every
    // 0.1 s for at most a minute, while the process is there); empty when none shows. Polled,
    // not xdotool's own --sync wait: one search that meets a window going away (as the game sets
    // its video mode) ends in an X error at once, and would end the wait with it.
    std::string findWindow(pid_t pid) const {
        std::string window;
        for (int i = 0; i < 600 && window.empty() && kill(pid, 0) == 0; ++i) {
            window = commandOutput("DISPLAY=" + name + " xdotool search --onlyvisible --pid " +
                                   std::to_string(pid) + " 2>/dev/null | head -n 1");
            while (!window.empty() && (window.back() == '\n' || window.back() == ' '))
                window.pop_back();
            if (window.empty())
                usleep(100000);
        }
        return window;
    }

  private:
    ServerProcess server;
    std::string name;
};
