#include "SmallWindowGame.h"

SmallWindowGame::SmallWindowGame(const std::string& binary) {
    if (server.display().empty())
        return;
    game = std::make_unique<ChildProcess>(
        std::vector<std::string>{binary, "-win", "-w", "640", "-h", "400", "-ns"},
        std::map<std::string, std::string>{{"HOME", home.path()},
                                           {"XDG_CONFIG_HOME", ChildProcess::unset()},
                                           {"DISPLAY", server.display()}});
}
