#pragma once

#include "world/Box.h"

#include <cstddef>
#include <vector>

class GameObject;
class Location;

// The frame step shared by both places: every moving object takes its step, then slides back
// along whichever axis ran it into another object's box.
class Collisions {
  public:
    // For each object in list order (the length is read afresh at every step) that is not
    // static and is not frozen: note its box, call its move(location), then resolve. frozen is
    // an object that stays put this frame (the hospital's escaped player); null for none.
    static void moveObjects(const std::vector<GameObject*>& objects, Location* location,
                            const GameObject* frozen = nullptr);

    // Pushes objects[index], whose box was before its step, out of every other object in list
    // order (the size noted before the step is used throughout): the horizontal part of the step
    // is undone if that frees it, else the vertical part, else both. Each correction is applied
    // with setPosition at once, and later obstacles are tested against the corrected position.
    // Nothing else is pushed. Against an obstacle it already overlapped before the step, any
    // position that reaches no deeper into it on either axis counts as free, so an object that
    // finds something on top of it can always step out.
    static void resolve(const std::vector<GameObject*>& objects, std::size_t index,
                        const Box& before);
};
