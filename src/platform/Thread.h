#pragma once

#include <string>

struct SDL_Thread;

// Base of threads whose subclasses supply run(). A subclass must make run() return before the
// destructor waits for it.
class Thread {
  public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    virtual ~Thread();
    virtual bool run() = 0;

    // False when the system would not give a thread (a limit on processes); nothing is
    // printed, the caller says what it does without one. startError() then tells why.
    bool startThread(Thread* target);
    const std::string& startError() const { return error; }
    bool isStarted() const { return handle != nullptr; }

    static int threadMethod(void* target);

  private:
    SDL_Thread* handle = nullptr;
    std::string error;
};
