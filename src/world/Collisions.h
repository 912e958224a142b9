#pragma once

#include "world/Box.h"

#include <cstddef>
#include <functional>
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
    // rounding is the one object that also rounds corners (the player); null for none.
    static void moveObjects(const std::vector<GameObject*>& objects, Location* location,
                            const GameObject* frozen = nullptr,
                            const GameObject* rounding = nullptr);
    // The same where roundsCorners says which objects round corners.
    static void moveObjects(const std::vector<GameObject*>& objects, Location* location,
                            const GameObject* frozen,
                            const std::function<bool(const GameObject&)>& roundsCorners);

    // Whether object (one of objects) could stand at box: clear of every other object, or, of
    // one it already overlaps, no deeper in.
    static bool fits(const std::vector<GameObject*>& objects, const GameObject* object,
                     const Box& box);

    // How far off a corner a blocked walker may be and still be eased round it.
    static constexpr float CornerSlack = 20.0f;

    // Pushes objects[index], whose box was before its step, out of every other object in list
    // order (the size noted before the step is used throughout): the horizontal part of the step
    // is undone if that frees it, else the vertical part, else both. Each correction is applied
    // with setPosition at once, and later obstacles are tested against the corrected position.
    // Nothing else is pushed. Against an obstacle it already overlapped before the step, any
    // position that reaches no deeper into it on either axis counts as free, so an object that
    // finds something on top of it can always step out.
    // With roundsCorners, a step undone along one axis by obstacles that the walker overlaps by
    // at most CornerSlack across that axis is turned into a step along their edge (as long as
    // the step, never further than they need), on the side that needs less, if that is free:
    // walking into the corner of a bed or the desk eases round it instead of stopping dead.
    static void resolve(const std::vector<GameObject*>& objects, std::size_t index,
                        const Box& before, bool roundsCorners = false);
};
