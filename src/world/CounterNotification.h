#pragma once

#include <string>

// Told by GameCounter when a counter reaches a multiple of a registered threshold.
class CounterNotification {
  public:
    virtual ~CounterNotification() {}
    virtual void countReached(const std::string& name, int count) = 0;
};
