#pragma once

#include "world/Direction.h"

// How the watchers steer around obstacles. A watcher whose position differs from where its
// previous move ended has been pushed back by its location; it then turns aside by a fixed table
// (some cells toss a coin) and holds the new heading for a while before re-aiming.
class Sidestep {
  public:
    static constexpr int TurnDelayFrames = 30;

    // The new direction for a watcher facing current that was pushed back vertically and/or
    // horizontally. Draws one Random::nextUnit only in the cells that toss a coin.
    static Direction::Value turn(Direction::Value current, bool blockedVertically,
                                 bool blockedHorizontally);

    // The watchers' updateDirection: compares (x, y) with the last position, turns direction
    // when blocked, and when it turned and holdTurn is true sets turnDelay to TurnDelayFrames.
    // The nurse holds a turn only while chasing or fetching coffee; the others always do.
    // Returns whether the direction changed.
    static bool updateDirection(float x, float y, float lastX, float lastY,
                                Direction::Value& direction, int& turnDelay, bool holdTurn = true);
};
