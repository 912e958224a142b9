#include "Display.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include "platform/ScreenResolution.h"

#include <cstdlib>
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
