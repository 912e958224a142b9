#include "GameWindow.h" // first: it clears Xlib's macros

#include "Display.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include "platform/ScreenResolution.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

bool haveDisplay() {
    const char* display = getenv("DISPLAY");
    return display && *display && ScreenResolution::getScreenWidth() > 0;
}

std::string findGameWindow(ChildProcess& game) {
    std::string found;
    for (int i = 0; i < 300 && found.empty() && game.running(); ++i) {
        found = commandOutput("xdotool search --all --onlyvisible --pid " +
                              std::to_string(game.getPid()) +
                              " --name \"^Quorlin's War$\" 2>/dev/null");
        if (found.empty())
            usleep(100000);
    }
    return found;
}

bool awaitDrawnScene(ChildProcess& game) {
    const char* display = getenv("DISPLAY");
    GameWindow window(display ? display : "");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (game.running() && std::chrono::steady_clock::now() < deadline) {
        if (window.find(game.getPid()) && window.coloursShown() >= 16)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
