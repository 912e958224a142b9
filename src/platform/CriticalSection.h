#pragma once

struct SDL_semaphore;

// A lock built on a counting semaphore of one.
class CriticalSection {
  public:
    CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    ~CriticalSection();

    bool lock();
    void unlock();

  private:
    SDL_semaphore* semaphore;
};
