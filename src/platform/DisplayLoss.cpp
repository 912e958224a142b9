#include "platform/DisplayLoss.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

std::mutex farewellLock;
std::map<int, std::function<void()>>& farewells() {
    static std::map<int, std::function<void()>> all;
    return all;
}
int nextId = 1;

// Xlib ends the program itself when this returns, so it never does.
int onConnectionLost(Display*) {
    static bool ending = false;
    if (ending)
        _exit(1); // a farewell that met the display again
    ending = true;
    const char* name = std::getenv("DISPLAY");
    std::cout << "Lost the connection to the display " << (name ? name : "") << "; the game ends."
              << std::endl;
    std::map<int, std::function<void()>> all;
    {
        std::lock_guard<std::mutex> guard(farewellLock);
        all.swap(farewells());
    }
    for (auto& entry : all)
        entry.second();
    std::cout.flush();
    // Not exit(): the window system's and the audio library's own ends would talk to a server
    // that is gone, or wait for threads that wait for it.
    _exit(1);
}

} // namespace

void DisplayLoss::install() {
    XSetIOErrorHandler(onConnectionLost);
}

int DisplayLoss::addFarewell(std::function<void()> farewell) {
    std::lock_guard<std::mutex> guard(farewellLock);
    int id = nextId++;
    farewells()[id] = std::move(farewell);
    return id;
}

void DisplayLoss::removeFarewell(int id) {
    std::lock_guard<std::mutex> guard(farewellLock);
    farewells().erase(id);
}
