#pragma once

#include "world/Box.h"
#include "world/Direction.h"
#include "world/GameObject.h"

// A watcher that can spot the player (the doctor and the nurses). Its facing direction decides
// where it looks.
class Authority : public GameObject {
  public:
    virtual Direction::Value getDirection() const = 0;

    // A chasing watcher has caught the player when its own box after its step overlaps the
    // player's box as it was at the start of the watcher's move.
    static bool hasCaught(const Box& watcherAfterStep, const Box& playerAtStart) {
        return watcherAfterStep.overlaps(playerAtStart);
    }
};
