#include "Display.h"

#include "ChildProcess.h"
#include "GameWindow.h"

#include "platform/ScreenResolution.h"

#include <chrono>
#include <cstdlib>
#include <thread>

bool haveDisplay() {
    const char* display = getenv("DISPLAY");
    return display && *display && ScreenResolution::getScreenWidth() > 0;
}

std::string findGameWindow(ChildProcess& game) {
    return findGameWindow(game.getPid(), "", 30);
}

bool awaitDrawnScene(ChildProcess& game, const std::string& display) {
    GameWindow window(display);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (game.running() && std::chrono::steady_clock::now() < deadline) {
        if (window.find(game.getPid()) && window.coloursShown() >= 16)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
