#pragma once

#include "GameWindow.h"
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

    // Ends the server at once, the way a crash or a killed session does: its clients lose their
    // connections.
    void killServer() { server.signal(SIGKILL); }

    // The DISPLAY value, empty when there is no Xvfb or it did not start.
    const std::string& display() const { return name; }

    // The id of the game's window of that process on this server, once it shows (for at most a
    // minute, while the process runs; findGameWindow); empty when none shows.
    std::string findWindow(pid_t pid) const { return findGameWindow(pid, name, 60); }

  private:
    ServerProcess server;
    std::string name;
};
