#pragma once

#include <cstdint>

// The process-wide random source. Every random value in the game is a nextUnit() draw scaled by
// its caller, so a run replays exactly from its seed and the order of the draws.
class Random {
  public:
    static Random& getGlobal();

    float nextNoise();
    float nextUnit();

    // Tests and replays seed the counter; the game seeds it on first use from $QUORLINSWAR_SEED,
    // else from the clock.
    void setCounter(int32_t value) { counter = value; }
    int32_t getCounter() const { return counter; }

    // A seed written as a whole decimal number within 32 bits; anything else gives otherwise.
    static int32_t parseSeed(const char* given, int32_t otherwise);

  private:
    Random();
    int32_t counter;
};
