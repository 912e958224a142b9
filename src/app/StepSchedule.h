#pragma once

#include <cstdint>

// When the game's steps are due: StepsPerSecond steps a second of wall time, from an origin,
// the same on every machine. A machine that falls behind takes the steps it owes before one
// draw, but at most MaxStepsPerDraw: after a longer stall the schedule starts again from that
// moment and the game runs late rather than racing to catch up. Times in microseconds.
class StepSchedule {
  public:
    // The step the game's per-step speeds, waits and countdowns were made for: the pace of
    // the old loop on a fast machine.
    static constexpr int StepsPerSecond = 60;
    static constexpr int MaxStepsPerDraw = 6;

    // Starts the schedule at that moment: its first step is due at once.
    void start(int64_t now);
    // The steps due at that moment, counted as taken (at most MaxStepsPerDraw).
    int due(int64_t now);
    // The moment the next step is due.
    int64_t nextDue() const;

    // Steps due at `elapsed` after the origin when `taken` are taken: those whose moment
    // (k / StepsPerSecond for step k) has come, beyond the taken ones. Not capped.
    static int64_t owed(int64_t elapsed, int64_t taken);
    // The moment of step k after the origin.
    static int64_t momentOf(int64_t k);

  private:
    int64_t origin = 0;
    int64_t taken = 0;
};
