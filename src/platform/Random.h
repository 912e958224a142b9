#pragma once

#include <cstddef>
#include <cstdint>

// The process-wide random source. Every random value in the game is a nextUnit() draw scaled by
// its caller, so a seed and the order of the draws decide the layout of both places (how a
// game then goes depends on the player and the timing of the frames too).
class Random {
  public:
    static Random& getGlobal();

    float nextNoise();
    float nextUnit();
    // An index below count from one draw: the draw times count times shrink, which keeps a
    // draw of exactly 1 inside; callers keep the shrink their layout was made with. 0 for an
    // empty list.
    int nextIndex(std::size_t count, float shrink = 0.999999f);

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
