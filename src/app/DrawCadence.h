#pragma once

#include <cstdint>

// How many steps go between two frames shown. A machine that draws a frame in less than a step
// shows every step; one that cannot shows every second (or third...) step, steadily, rather
// than one step here and two there, which would make the motion on screen uneven. The cost of
// a frame (begin to the end of endDrawing, in microseconds) is averaged over about 16 frames,
// and the cadence changes only well past a boundary, so it does not flap.
//
// It also says how long after its step's moment a frame is shown: about the longest a frame
// took of late. Shown at a steady delay after steps at a steady pace, frames reach the display
// evenly, though one costs twice what the next does; a frame shown as soon as drawn would
// carry every difference in cost onto the display. The delay stays well inside the frame's
// slot, so the next frame's step is not missed waiting.
class DrawCadence {
  public:
    static constexpr int MaxStepsPerFrame = 4;
    // The frames whose cost the delay covers: about half a second's.
    static constexpr int RecentFrames = 32;

    explicit DrawCadence(int64_t stepMicroseconds) : step(stepMicroseconds) {}

    void drawn(int64_t cost);
    int stepsPerFrame() const { return steps; }
    int64_t averageCost() const { return average; }
    // How long after its step's moment a frame is shown, in microseconds.
    int64_t presentDelay() const;

  private:
    int64_t step;
    int64_t average = 0;
    int steps = 1;
    int64_t recent[RecentFrames] = {};
    int next = 0;
};
