#include "platform/Thread.h"

#include <SDL/SDL.h>
#include <SDL/SDL_thread.h>
#include <iostream>

Thread::~Thread() {
    if (handle)
        SDL_WaitThread(handle, nullptr);
}

void Thread::startThread(Thread* target) {
    if (handle)
        return;
    handle = SDL_CreateThread(&Thread::threadMethod, target);
    if (!handle)
        std::cout << "Could not create thread.  Assuming this is a fatal error..." << std::endl;
}

int Thread::threadMethod(void* target) {
    return static_cast<Thread*>(target)->run() ? 1 : 0;
}
