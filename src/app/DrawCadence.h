#pragma once

#include <cstdint>

// How many steps go between two frames shown. A machine that draws a frame in less than a step
// shows every step; one that cannot shows every second (or third...) step, steadily, rather
// than one step here and two there, which would make the motion on screen uneven. The cost of
// a frame (begin to the end of endDrawing, in microseconds) is averaged over about 16 frames,
// and the cadence changes only well past a boundary, so it does not flap.
class DrawCadence {
  public:
    static constexpr int MaxStepsPerFrame = 4;

    explicit DrawCadence(int64_t stepMicroseconds) : step(stepMicroseconds) {}

    void drawn(int64_t cost);
    int stepsPerFrame() const { return steps; }
    int64_t averageCost() const { return average; }

  private:
    int64_t step;
    int64_t average = 0;
    int steps = 1;
};
