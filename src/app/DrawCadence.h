#pragma once

#include <cstdint>

// How many steps go between two frames shown. A machine that draws a frame in less than a step
// shows every step; one that cannot shows every second (or third...) step, steadily, rather
// than one step here and two there, which would make the motion on screen uneven. The cost of
// a frame (from its beginning to the end of endDrawing, less any wait for the moment it is to
// be shown, in microseconds) is averaged over about 16 frames,
// and the cadence changes only well past a boundary, so it does not flap. It goes down again
// (more frames) only after it has held for a few seconds: on a loaded machine the cost of a
// frame wanders about the boundary, and frames shown every step for a moment and every second
// step the next are less even than either.
//
// It also says how long after its step's moment a frame is shown: about the longest a frame
// took of late, counted from its step's moment (a frame begun late, after a pass that woke late
// or a frame before that ran over, is ready later). Shown at a steady delay after steps at a steady
// pace, frames reach the display evenly, though one costs twice what the next does; a frame shown
// as soon as drawn would carry every difference in cost onto the display. The delay stays inside
// the frame's slot, so the next frame's step is not missed waiting. It grows at once but shrinks
// slowly (a quarter of a millisecond a frame): a frame shown sooner after its step than the last
// one was comes that much sooner on the display.
class DrawCadence {
  public:
    static constexpr int MaxStepsPerFrame = 4;
    // The frames whose cost the delay covers: about half a second's.
    static constexpr int RecentFrames = 32;
    // How long a cadence holds at least before it goes down, in microseconds.
    static constexpr int64_t HoldBeforeDown = 3000000;
    // How much the delay may shrink from one frame to the next, in microseconds.
    static constexpr int64_t DelayEasing = 250;

    explicit DrawCadence(int64_t stepMicroseconds) : step(stepMicroseconds) {}

    // A frame was drawn at that cost, begun that long after its step's moment.
    void drawn(int64_t cost, int64_t begunLate = 0);
    int stepsPerFrame() const { return steps; }
    int64_t averageCost() const { return average; }
    // How long after its step's moment a frame is shown, in microseconds.
    int64_t presentDelay() const { return delay; }

  private:
    int64_t step;
    int64_t average = 0;
    int steps = 1;
    int64_t held = 0; // how long this cadence has held, in microseconds
    int64_t recent[RecentFrames] = {};
    int next = 0;
    int64_t delay = 0;
};
