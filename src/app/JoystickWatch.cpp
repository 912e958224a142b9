#include "app/JoystickWatch.h"

#include "app/EventDispatcher.h"

#include <SDL/SDL.h>
#include <cstring>
#include <dirent.h>
#include <iostream>

namespace {

// The kernel's joystick device nodes (/dev/input/js*); a pad that goes away takes its node.
int joystickNodes() {
    int count = 0;
    if (DIR* folder = opendir("/dev/input")) {
        while (dirent* entry = readdir(folder))
            count += std::strncmp(entry->d_name, "js", 2) == 0;
        closedir(folder);
    }
    return count;
}

} // namespace

void JoystickWatch::look() {
    // The first look is the subsystem SDL_Init started; later ones start it again.
    if (looked) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }
    looked = true;
    if (SDL_NumJoysticks() <= 0)
        return;
    joystick = SDL_JoystickOpen(0);
    if (!joystick)
        return;
    SDL_JoystickEventState(SDL_ENABLE);
    nodesWhenOpened = joystickNodes();
    const char* name = SDL_JoystickName(0);
    std::cout << "Joystick: " << (name && *name ? name : "(no name)") << std::endl;
}

void JoystickWatch::watch(uint32_t now, EventDispatcher& dispatcher, GameState* state) {
    if (looked && now - lastLook < LookInterval)
        return;
    lastLook = now;
    if (!joystick) {
        look();
        return;
    }
    if (nodesWhenOpened > 0 && joystickNodes() < nodesWhenOpened) {
        std::cout << "Joystick: gone" << std::endl;
        dispatcher.releaseJoystick(state);
        close();
    }
}

void JoystickWatch::close() {
    if (joystick)
        SDL_JoystickClose(joystick);
    joystick = nullptr;
}
