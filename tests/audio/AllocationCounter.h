#pragma once

// Counts the heap operations (allocations and frees) made on the calling thread while it
// exists. The counting replaces the global operator new and delete of the audio test program and,
// outside sanitizer builds, malloc, calloc, realloc and free as well.
class AllocationCounter {
  public:
    AllocationCounter();
    long count() const;

  private:
    long startCount;
};
