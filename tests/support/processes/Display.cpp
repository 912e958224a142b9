#include "Display.h"

#include "ChildProcess.h"
#include "GameWindow.h"

#include "platform/ScreenResolution.h"

#include <cstdlib>

bool haveDisplay() {
    const char* display = getenv("DISPLAY");
    return display && *display && ScreenResolution::getScreenWidth() > 0;
}

std::string findGameWindow(ChildProcess& game) {
    return findGameWindow(game.getPid(), "", 30);
}
