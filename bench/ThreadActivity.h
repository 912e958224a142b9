#pragma once

// Counts the heap allocations (operator new in every form) and the lock acquisitions (semaphore
// waits, mutex, read-write lock and spin lock calls) made by the calling thread between begin()
// and end(). The program replaces the global operator new and those C library calls with
// counting versions that hand on to the real ones, so calls made inside libraries are seen too.
class ThreadActivity {
  public:
    static void begin();
    static void end();
    static long allocations();
    static long locks();
};
