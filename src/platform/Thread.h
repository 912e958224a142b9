#pragma once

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

    void startThread(Thread* target);
    bool isStarted() const { return handle != nullptr; }

    static int threadMethod(void* target);

  private:
    SDL_Thread* handle = nullptr;
};
