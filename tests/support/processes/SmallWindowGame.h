#pragma once

#include "ChildProcess.h"
#include "TempDir.h"
#include "XServer.h"

#include <memory>
#include <string>

// The game (that binary) in a small window, 640 x 400 without sound, on an X server of its own,
// with a home of its own and no XDG_CONFIG_HOME, so that no player's settings reach it: the start
// of the tests that look at one thing the running game does on any screen.
class SmallWindowGame {
  public:
    explicit SmallWindowGame(const std::string& binary);

    // False when there is no X server of its own, and then no game either.
    bool started() const { return game != nullptr; }
    const std::string& display() const { return server.display(); }
    ChildProcess& process() { return *game; }

  private:
    XServer server;
    TempDir home;
    std::unique_ptr<ChildProcess> game;
};
