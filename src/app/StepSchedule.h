#pragma once

#include <cstdint>

// When the game's steps are due: StepsPerSecond steps a second of wall time, from an origin,
// the same on every machine. A machine that falls behind takes the steps it owes before one
// draw, but at most MaxStepsPerDraw: after a longer stall the schedule starts again from that
// moment and the game runs late rather than racing to catch up. Times in microseconds.
//
// It also keeps the frames' slots. A frame is drawn once the step it shows is taken, and shown
// a steady delay after that step's moment. A frame shown so late that the next one's moment to
// be shown has already gone lets that one go and the first still ahead take its place, so a
// late frame is not followed at once by another (two frames shown back to back look like a
// stumble); the steps in between are taken all the same, and the game keeps its speed. After a
// frame shown a little late (a wake-up the machine was slow to give), the next ones are shown
// no sooner than most of a frame's time after the last, back on their moments within a few
// frames, rather than one short interval at once.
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
    // The moment of the last step taken.
    int64_t lastDue() const;

    // The moment the frame of the last step taken is to be shown, each frame being shown `delay`
    // after its step's moment: then, or MinSpacing of a frame's time after the last frame
    // shown if that is later.
    int64_t showAt(int64_t delay) const;
    // How close to the last one a frame may be shown, in twentieths of the time between frames.
    static constexpr int64_t MinSpacing = 17;

    // Whether the step the next frame shows has been taken.
    bool frameDue() const { return taken >= frameAfter; }
    // A frame was shown at that moment, after the steps taken so far, each frame being shown
    // `delay` after its step's moment. The next one shows the step stepsPerFrame further on, or
    // the first that can still be shown at its own moment plus the delay.
    void shown(int64_t now, int stepsPerFrame, int64_t delay);

    // Steps due at `elapsed` after the origin when `taken` are taken: those whose moment
    // (k / StepsPerSecond for step k) has come, beyond the taken ones. Not capped.
    static int64_t owed(int64_t elapsed, int64_t taken);
    // The moment of step k after the origin.
    static int64_t momentOf(int64_t k);

  private:
    int64_t origin = 0;
    int64_t taken = 0;
    int64_t frameAfter = 1; // the count of steps taken at which the next frame is due
    bool anyShown = false;  // since the start
    int64_t lastShown = 0;  // when the last frame was shown
    int64_t spacing = 0;    // the time between frames then
};
