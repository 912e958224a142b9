#include "platform/Thread.h"

#include <SDL/SDL.h>
#include <SDL/SDL_thread.h>

Thread::~Thread() {
    if (handle)
        SDL_WaitThread(handle, nullptr);
}

bool Thread::startThread(Thread* target) {
    if (handle)
        return true;
    handle = SDL_CreateThread(&Thread::threadMethod, target);
    if (!handle)
        error = SDL_GetError();
    return handle != nullptr;
}

int Thread::threadMethod(void* target) {
    return static_cast<Thread*>(target)->run() ? 1 : 0;
}
